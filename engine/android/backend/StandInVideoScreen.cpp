/*
 * Shows a full-screen panel in place of a rewarded video and reports how it ended. Show builds the
 * canvas from Box and Label, hands the component its widgets and puts the game in the background.
 * From then on Update counts the time down and Refresh draws it, until either the countdown or the
 * close button reaches Finish. Finish gives the foreground back, tells the Android side and
 * destroys the panel; the finished flag keeps that to one time, and OnDestroy covers a panel that
 * goes away without it.
 */
#include "engine/android/backend/StandInVideoScreen.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Above every canvas the game authors.
constexpr int SORTING_ORDER = 30000;

// Equal anchors pin the box to one point of its parent and size is its real size; anchors {0,0} to
// {1,1} with size {0,0} stretch it over the whole parent, as for the backdrop.
GameObject* Box(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                Vector2 size)
{
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color)
{
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

} // namespace

StandInVideoScreen* StandInVideoScreen::Show(long serial, int messageId, double seconds)
{
    GameObject* root = GameObject::Create("StandInVideoScreen");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = SORTING_ORDER;
    Transform* t = root->transform();

    // The backdrop catches every press, so nothing of the game below can be pressed meanwhile.
    Box("Backdrop", t, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.96f);
    Image* frame = Box("Frame", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {640, 420})->AddComponent<Image>();
    frame->color = Color(0.16f, 0.22f, 0.36f, 1);
    // Decoration only: presses on it fall through to the backdrop.
    frame->raycastTarget = false;
    Label(Box("Title", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {600, 110}), "广告视频", 72, Color::white());
    Label(Box("Subtitle", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {600, 60}), "（模拟安卓端的激励视频）", 30,
          Color(0.75f, 0.82f, 0.95f, 1));
    Label(Box("Hint", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {660, 60}), "看完视频即可获得奖励，提前关闭没有奖励", 28,
          Color(0.85f, 0.85f, 0.85f, 1));

    // Progress along the bottom of the frame.
    Image* track = Box("Track", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {560, 20})->AddComponent<Image>();
    track->color = Color(0.3f, 0.3f, 0.35f, 1);
    track->raycastTarget = false;
    // Takes the same box as the track, so the filled part covers it from the left out. The frame
    // spans 60 - 210 = -150 up to 270, which puts both 30 units above its lower edge.
    Image* bar = Box("Progress", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {560, 20})->AddComponent<Image>();
    bar->color = Color(1.f, 0.75f, 0.2f, 1);
    bar->imageType = ImageType::Filled;
    bar->fillAmount = 0;
    bar->raycastTarget = false;

    // Seconds left, top right; the close button, top left.
    Image* badge = Box("Countdown", t, {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 80})->AddComponent<Image>();
    badge->color = Color(0, 0, 0, 0.6f);
    badge->raycastTarget = false;
    Text* count = Label(Box("Seconds", badge->gameObject()->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "", 34,
                        Color::white());
    // Anchor and pivot are both the top left corner, so the position is the gap to that corner:
    // the button covers x 30 to 230 and y -40 to -120.
    GameObject* close = Box("Close", t, {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 80});
    close->AddComponent<Image>()->color = Color(0.85f, 0.25f, 0.25f, 1);
    Label(Box("Label", close->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "关闭 ✕", 34, Color::white());
    auto* button = close->AddComponent<Button>();

    auto* screen = root->AddComponent<StandInVideoScreen>();
    screen->serial = serial;
    screen->messageId = messageId;
    // 15 stays 15, 99999 becomes 3600 and -1 becomes 0. With 0 the video ends with code 1 in the
    // first Update, not in here, so the caller has its pointer before the side hears of the end.
    screen->duration = seconds > 0 ? std::min(seconds, MAX_SECONDS) : 0; // also NaN -> 0
    screen->remaining = screen->duration;
    screen->countdown = count;
    screen->progress = bar;
    screen->closeButton = button;
    Ref<StandInVideoScreen> self = screen;
    button->onClick.Add([self] {
        // The button holds a Ref and tests it, so a press that arrives after the component is gone
        // does nothing.
        if (self) self->Close();
    });
    // Fills the empty countdown label now, before the first Update; it needs the duration and
    // widgets set above.
    screen->Refresh();
    // As a phone's video covers the app: the game goes to the background until the video ends.
    Application::SetBackground(Application::VIDEO, true);
    return screen;
}

void StandInVideoScreen::Update()
{
    if (finished) return;
    // The scaled clock stands still while the game is in the background, so only the unscaled one
    // can end the video.
    remaining -= Time::unscaledDeltaTime;
    Refresh();
    // Many small subtractions can leave a sliver above zero; the tolerance keeps that from costing
    // another frame.
    if (remaining <= 1e-9) Finish(1);
}

void StandInVideoScreen::OnDestroy()
{
    // Gone without ending (its side replaced, the world torn down): the game comes back all the same.
    if (!finished) Application::SetBackground(Application::VIDEO, false);
}

void StandInVideoScreen::Refresh()
{
    // The last step usually overshoots, so the time is held at zero to keep the label from going
    // negative and the bar from passing 1.
    double left = remaining > 0 ? remaining : 0;
    // Rounds up, so 14.2 left reads 15 and zero shows only at the end. The small subtraction makes
    // a 14.0000000001 read 14, not 15.
    if (countdown) countdown->text = std::to_string(int(std::ceil(left - 1e-9))) + " 秒";
    // With 3 of 15 seconds left the bar stands at 1 - 0.2 = 0.8. A zero duration would divide zero
    // by zero, so it counts as full.
    if (progress) progress->fillAmount = duration > 0 ? float(1 - left / duration) : 1.f;
}

void StandInVideoScreen::Finish(int code)
{
    if (finished) return;
    // Set before the calls below, so a second press, a later Update or OnDestroy finds the work
    // done and the background state is released once.
    finished = true;
    Application::SetBackground(Application::VIDEO, false);
    // The side may have been replaced meanwhile: a side that did not show it ignores the serial.
    AndroidBridge::Get().Side().VideoScreenEnded(serial, code);
    // Comes last, since the call above still reads the serial from this component.
    World::Get().Destroy(gameObject());
}

} // namespace engine
