#include "game/prompts/HUDWnd.h"

#include "engine/content/Fields.h"
#include "engine/core/World.h"

using namespace engine;

namespace QZR {

void HUDWnd::Reflect(Fields& f)
{
    f("fadeSpeed", fadeSpeed);
    f("thisGroup", thisGroup);
    f("titleText", titleText);
    f("contentText", contentText);
    f("confirmText", confirmText);
    f("cancelText", cancelText);
    f("closeBtn", closeBtn);
    f("confirmBtn", confirmBtn);
    f("cancleBtn", cancleBtn);
    f("videoImg", videoImg);
}

CanvasGroup* HUDWnd::ThisGroup()
{
    if (!thisGroup) thisGroup = GetComponent<CanvasGroup>();
    return thisGroup.Get();
}

void HUDWnd::Awake()
{
    thisCanvas = GetComponent<Canvas>();
    // Wired once, when the window is created; the actions behind them change with each message.
    // The × declines, as the cancel button does.
    if (closeBtn) closeBtn->onClick.AddLambda(this, [this] { Cancel(); });
    if (confirmBtn) confirmBtn->onClick.AddLambda(this, [this] {
        if (confirmAction) confirmAction();
    });
    if (cancleBtn) cancleBtn->onClick.AddLambda(this, [this] { Cancel(); });
}

void HUDWnd::Cancel()
{
    CloseWnd();
    if (cancelAction) cancelAction();
}

bool HUDWnd::IsUp() const
{
    return gameObject()->activeInHierarchy() && !isFading && !World::Get().IsRoutineRunning(hideRoutine);
}

bool HUDWnd::Back()
{
    if (!IsUp() || !buttonsShown) return false;
    Cancel();
    return true;
}

void HUDWnd::ShowWnd(const HUDMessage& message)
{
    // Shown from any state: a fade-out under way stops, and a timer of an earlier message on this
    // window no longer closes it.
    StopRoutine(hideRoutine);
    isFading = false;
    CancelInvoke("CloseWnd");
    if (titleText) titleText->text = message.Title;
    if (contentText) contentText->text = message.Content;
    if (confirmText) confirmText->text = message.ConfirmText;
    if (cancelText) cancelText->text = message.CancelText;
    for (auto* b : {closeBtn.Get(), confirmBtn.Get(), cancleBtn.Get()})
        if (b) b->gameObject()->SetActive(message.BtnShow);
    // A × that shows can always be pressed: a control that looks live never does nothing.
    if (closeBtn) closeBtn->interactable = true;
    buttonsShown = message.BtnShow;
    if (videoImg) videoImg->gameObject()->SetActive(message.confirmVideo);
    showAction = message.ShowAction;
    confirmAction = message.ConfirmAction;
    cancelAction = message.CancelAction;
    hideAction = message.HideAction;
    scale = message.Scale;
    closeEnable = message.CloseEnable;
    transform()->SetAsLastSibling();
    float s = float(int(scale)) * 0.5f;
    transform()->SetLocalScale({s, s, s});
    if (CanvasGroup* g = ThisGroup()) g->alpha = 1.f;
    gameObject()->SetActive(true);
    if (showAction) showAction();
    if (!message.BtnShow) Invoke("CloseWnd", 1.5f, [this] { CloseWnd(); });
}

void HUDWnd::CloseWnd()
{
    if (!closeEnable) return;
    // Already closing or closed: the hide action runs once per showing.
    if (isFading || World::Get().IsRoutineRunning(hideRoutine) || !gameObject()->activeSelf()) return;
    hideRoutine = StartRoutine(OnHideAnimation());
}

Routine HUDWnd::OnHideAnimation()
{
    CanvasGroup* group = ThisGroup();
    if (!group) {
        gameObject()->SetActive(false);
        co_return;
    }
    isFading = true;
    // Counted in displayed frames, so it also runs while the game's time scale is 0.
    while (isFading) {
        group->alpha += fadeSpeed * -0.01f;
        co_await NextFrame();
        if (group->alpha <= 0.1f) {
            if (hideAction) hideAction();
            isFading = false;
        }
    }
    co_await NextFrame();
    gameObject()->SetActive(false);
}

} // namespace QZR
