/*
 * Hands out prompt windows from one shared state: the loaded template, the parent layer, a queue
 * of windows and a map from title to window. A request tries the front of the queue, then the
 * window stored under its title, and only then creates one. AnyShown and Back read the same map to
 * find the windows that are up.
 */
#include "game/prompts/HUDMgr.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

#include <algorithm>
#include <deque>
#include <map>

using namespace engine;

namespace QZR {

namespace {
struct State {
    std::shared_ptr<Template> windowTemplate;
    Ref<GameObject> hudParent;
    std::deque<Ref<HUDWnd>> promptQueue;
    std::map<std::string, Ref<HUDWnd>> PromptWndDict;
};
State& S()
{
    static State s;
    return s;
}
StaticReset g_reset([] { S() = State{}; });
} // namespace

HUDWnd* HUDMgr::ShowHUD(const HUDMessage& message)
{
    State& s = S();
    if (!s.windowTemplate) s.windowTemplate = Resources::Load<Template>("UI/Wnd/HUDWnd");
    if (!s.windowTemplate) {
        Debug::LogError("没有获取到 HUD 预制体");
        return nullptr;
    }
    if (!s.hudParent) {
        auto parentTemplate = Resources::Load<Template>("UI/Wnd/HUDParent");
        if (!parentTemplate) {
            Debug::LogError("没有获取到 HUD Parent");
            return nullptr;
        }
        GameObject* layer = Instantiate(parentTemplate, nullptr);
        if (layer) DontDestroyOnLoad(layer);
        s.hudParent = layer;
    }
    if (!s.hudParent) {
        Debug::LogError("没有获取到 HUD Parent");
        return nullptr;
    }

    if (!s.promptQueue.empty()) {
        HUDWnd* head = s.promptQueue.front().Get();
        // Only the front is looked at, and it counts as free once inactive; a window still fading
        // out is active and is not taken here.
        if (head && !head->gameObject()->activeSelf()) {
            s.promptQueue.pop_front();
            head->ShowWnd(message);
            return head;
        }
    }
    // A window found by title is refilled even while it is up, so a second message with that title
    // replaces the first instead of stacking.
    auto found = s.PromptWndDict.find(message.Title);
    if (found != s.PromptWndDict.end())
        if (HUDWnd* w = found->second.Get()) {
            w->ShowWnd(message);
            return w;
        }

    GameObject* go = Instantiate(s.windowTemplate, s.hudParent->transform());
    HUDWnd* wnd = go ? go->GetComponent<HUDWnd>() : nullptr;
    if (!wnd) {
        Debug::LogError("没有获取到 HUD 预制体");
        if (go) Destroy(go);
        return nullptr;
    }
    wnd->ShowWnd(message);
    s.PromptWndDict[message.Title] = wnd;
    s.promptQueue.push_back(wnd);
    return wnd;
}

namespace {
// Prompt windows that are up, the one in front last.
std::vector<HUDWnd*> WindowsUp()
{
    std::vector<HUDWnd*> up;
    for (auto& [title, ref] : S().PromptWndDict)
        if (HUDWnd* w = ref.Get(); w && w->IsUp()) up.push_back(w);
    // ShowWnd moves its window to the last sibling, so this order puts the latest shown at the
    // end.
    std::sort(up.begin(), up.end(), [](HUDWnd* a, HUDWnd* b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    return up;
}
} // namespace

bool HUDMgr::AnyShown() { return !WindowsUp().empty(); }

bool HUDMgr::Back()
{
    auto up = WindowsUp();
    // Front to back: a notice without buttons refuses the key, which then goes to the window
    // behind it.
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        if ((*it)->Back()) return true;
    return false;
}

} // namespace QZR
