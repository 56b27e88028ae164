/*
 * Times how long the pointer is held in the screen's top-left corner and, once per hold, calls
 * `write` and shows the returned path in a toast; an empty path shows nothing.
 */
#include "app/ReportGesture.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/prompts/Toast.h"
#include "game/publishing/entry/PlatformMessage.h"

using namespace engine;

void ReportGesture::EndFrame()
{
    engine::Vector3 p = Input::mousePosition();
    // Screen points count from the bottom-left.
    bool inCorner = Input::GetMouseButton(0) && p.x <= CORNER * float(Screen::width) &&
                    p.y >= (1.f - CORNER) * float(Screen::height);
    // Letting go or leaving the corner clears both fields, so time does not add up across holds.
    if (!inCorner || QZR::PlatformMessage::mServertype != QZR::PlatformMessage::SERVER_DEV) {
        held = 0.f;
        done = false;
        return;
    }
    held += Time::unscaledDeltaTime;
    if (done || held < HOLD_SECONDS) return;
    done = true;
    std::string file = write();
    if (!file.empty()) Toast::showToast("错误报告已保存: " + file, ToastLength::LENGTH_LONG);
}
