/*
 * Runs a press-against-time bar whose only state is the width of the fill's rectangle. Open finds
 * or builds the window and activates it, Awake sets the goal width and wires the buttons, Update
 * drains the bar, and OnOpen either adds to it or plays the video. Closing by the button leaves
 * the width as it stands.
 */
#include "game/adwidgets/TreasureWnd.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/publishing/ads/AdMgr.h"

using namespace engine;

void TreasureWnd::Reflect(Fields& f)
{
    f("slider", slider);
    f("hander", hander);
    f("open", open);
    f("close", close);
    f("maxWidth", maxWidth);
    f("treasureGO", treasureGO);
}

void TreasureWnd::Open()
{
    // The true argument includes inactive windows; without it a closed window would be missed and
    // a second one built.
    TreasureWnd* wnd = World::Get().FindObjectOfType<TreasureWnd>(true);
    if (!wnd) {
        auto tpl = Resources::Load<Template>(PATH);
        GameObject* go = tpl ? Instantiate(tpl) : nullptr;
        wnd = go ? go->GetComponent<TreasureWnd>() : nullptr;
        if (!wnd) {
            // A template without the window component would otherwise leave a stray object at each
            // try.
            if (go) World::Get().Destroy(go);
            Debug::Log("没有宝箱");
            return;
        }
    }
    wnd->gameObject()->SetActive(true);
    // The chest shows only while the policy allows the treasure offer, at every opening.
    if (wnd->treasureGO) wnd->treasureGO->SetActive(AdMgr::Instance()->CanShowTreasure());
}

void TreasureWnd::Awake()
{
    if (!treasureGO)
        if (Transform* t = transform()->Find("Treasure")) treasureGO = t->gameObject();
    // Without a chest the buttons stay unwired and maxWidth keeps its loaded value.
    if (!treasureGO) {
        Debug::Log("没有宝箱");
        return;
    }
    bool allowed = AdMgr::Instance()->CanShowTreasure();
    Debug::Log(allowed ? "宝箱显示成功" : "宝箱显示失败");
    treasureGO->SetActive(allowed);
    auto* track = slider ? slider->GetComponent<RectTransform>() : nullptr;
    // Replaces any loaded maxWidth: a track 400 wide gives 280. Without a track the goal is 0, so
    // the first press plays the video.
    maxWidth = 0.7f * (track ? track->rect().width : 0.f);
    SetFillWidth(0);
    if (open) open->onClick.Add(this, &TreasureWnd::OnOpen);
    if (close) close->onClick.Add(this, &TreasureWnd::Close);
}

float TreasureWnd::FillWidth() const
{
    auto* rt = hander ? hander->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->sizeDelta.x : 0.f;
}

void TreasureWnd::SetFillWidth(float width)
{
    if (auto* rt = hander ? hander->GetComponent<RectTransform>() : nullptr) rt->sizeDelta.x = width;
}

void TreasureWnd::Update()
{
    // Real time: the chest drains alike behind slow motion and the end screen.
    float width = FillWidth();
    // At 60 frames per second this takes 0.15 a frame, and it stops once the width is no longer
    // above 0.
    if (width > 0) SetFillWidth(width - DRAIN_PER_SECOND * Time::unscaledDeltaTime);
}

void TreasureWnd::OnOpen()
{
    float width = FillWidth();
    // The press that fills the bar only fills it; the video needs one more press before the drain
    // brings the width back under maxWidth.
    if (width < maxWidth) {
        SetFillWidth(width + float(Random::Range(40, 60)));
        return;
    }
    Debug::Log("激励视频");
    AdMgr::Instance()->ShowReward({"treasure", {}});
    gameObject()->SetActive(false);
    SetFillWidth(0);
}
