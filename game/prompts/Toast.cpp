#include "game/prompts/Toast.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/prompts/HUDMgr.h"

#include <algorithm>

using namespace engine;

void Toast::Reflect(Fields& f)
{
    f("toastBg", toastBg);
    f("toastText", toastText);
}

Toast* Toast::MakeToast(const ToastObj& toastObj)
{
    auto tpl = Resources::Load<Template>("Utilities/Toast");
    if (!tpl) {
        Debug::LogError("没有获取到 Toast 预制体");
        return nullptr;
    }
    GameObject* go = Instantiate(tpl, nullptr);
    Toast* toast = go ? go->GetComponent<Toast>() : nullptr;
    if (!toast) {
        Debug::LogError("Toast 预制体上没有找到 Toast 脚本");
        return nullptr;
    }
    toast->Show(toastObj);
    return toast;
}

Toast* Toast::showToast(const std::string& text, ToastLength length)
{
    ToastObj request;
    request.text = text;
    request.pos = ToastPos::CENTER;
    request.length = length;
    return MakeToast(request);
}

void Toast::Show(const ToastObj& toastObj)
{
    auto* root = GetComponent<RectTransform>();
    Rect r = root ? root->rect() : Rect();
    float W = r.width, H = r.height;
    RectTransform* strip = toastBg ? toastBg->GetComponent<RectTransform>() : nullptr;
    if (strip) {
        if (toastObj.length == ToastLength::LENGTH_LONG) strip->SetSize({W, 80});
        else if (toastObj.length == ToastLength::LENGTH_SHORT) strip->SetSize({W * 0.5f, 80});
    }
    if (toastText) toastText->text = toastObj.text;

    // Positions named LEFT lie right of the centre, and those named RIGHT left of it.
    Vector2 offset;
    ToastPos pos = toastObj.pos;
    // A centred toast would rise over the title of a prompt that is up (a notice about the offer
    // in it): it starts from the bottom instead, clear of the window.
    if (pos == ToastPos::CENTER && HUDMgr::AnyShown()) pos = ToastPos::BOTTOM;
    switch (pos) {
    case ToastPos::CENTER: offset = {0, 0}; break;
    case ToastPos::TOP: offset = {0, 2 * H / 5}; break;
    case ToastPos::TOP_LEFT: offset = {W / 5, 2 * H / 5}; break;
    case ToastPos::LEFT: offset = {W / 5, 0}; break;
    case ToastPos::BOTTOM_LEFT: offset = {W / 5, -2 * H / 5}; break;
    case ToastPos::BOTTOM: offset = {0, -2 * H / 5}; break;
    case ToastPos::BOTTOM_RIGHT: offset = {-W / 5, -2 * H / 5}; break;
    case ToastPos::RIGHT: offset = {-W / 5, 0}; break;
    case ToastPos::TOP_RIGHT: offset = {-W / 5, 2 * H / 5}; break;
    default: offset = {0, -2 * H / 5}; break;
    }
    if (strip) strip->anchoredPosition = offset;
    if (root) root->anchoredPosition = offset;
    // The root is a canvas of its own (a toast is created at the top level), and a root canvas
    // covers the screen wherever its rectangle says; so the strip is what rises.
    StartRoutine(FadeOutAndDestroy(toastObj.duration, strip));
}

Routine Toast::FadeOutAndDestroy(float duration, Ref<RectTransform> bgNode)
{
    auto* group = gameObject()->AddComponent<CanvasGroup>();
    Vector2 start = bgNode ? bgNode->anchoredPosition : Vector2{};
    Vector2 middle = start + Vector2{0, 100};
    Vector2 end = start + Vector2{0, 200};
    const float fadeTime = 0.3f;
    auto place = [&bgNode](Vector2 p) {
        if (bgNode) bgNode->anchoredPosition = p;
    };
    float elapsed = 0.f;
    while (elapsed < duration) {
        place(start + (middle - start) * std::clamp(elapsed / duration, 0.f, 1.f));
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    place(middle);
    elapsed = 0.f;
    while (elapsed < fadeTime) {
        float k = std::clamp(elapsed / fadeTime, 0.f, 1.f);
        group->alpha = 1.f - k;
        place(middle + (end - middle) * k);
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    group->alpha = 0.f;
    place(end);
    Destroy(gameObject());
}
