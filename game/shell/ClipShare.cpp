/*
 * Runs one clip job at a time over a single shared state. A request hands its moment to the
 * registered maker and keeps the busy flag the maker returned; Finished or Offered clears it when
 * the answer arrives. A request made while busy is refused silently, every other refusal shows a
 * toast.
 */
#include "game/shell/ClipShare.h"

#include "engine/core/Debug.h"
#include "game/prompts/Toast.h"
#include "game/shell/ClipChannelShare.h"

using namespace engine;

namespace {
struct State {
    ClipShare::Maker maker;
    std::function<void()> readyReceiver;
    bool busy = false;
    float progress = 0.f;
    std::string unavailable = "this build cannot make clips";
    std::string unavailableToast = "此版本不能生成视频";
};
State& S()
{
    static State s;
    return s;
}
} // namespace

void ClipShare::SetReceiverReady(std::function<void()> ready) { S().readyReceiver = std::move(ready); }

void ClipShare::SetMaker(Maker maker)
{
    S().maker = std::move(maker);
    // A job still held by the replaced maker no longer blocks new requests.
    S().busy = false;
}

bool ClipShare::Request(const ClipRequest& request)
{
    State& s = S();
    if (s.busy) return false;
    if (!s.maker) {
        Debug::LogWarning("Clip: " + s.unavailable);
        Toast::showToast(s.unavailableToast, ToastLength::LENGTH_SHORT);
        return false;
    }
    if (!request.moment.valid()) {
        Debug::LogWarning("Clip: nothing was cut in this level");
        Toast::showToast("本关没有可分享的精彩瞬间", ToastLength::LENGTH_SHORT);
        return false;
    }
    s.progress = 0.f;
    if (s.readyReceiver) s.readyReceiver();
    // The flag is assigned after the maker returns, so the answer must come later: a Finished
    // called from inside the maker would be overwritten by true.
    s.busy = s.maker(request);
    if (!s.busy) Toast::showToast("视频生成失败", ToastLength::LENGTH_SHORT);
    return s.busy;
}

void ClipShare::SetUnavailable(std::string reason, std::string toast)
{
    S().unavailable = std::move(reason);
    S().unavailableToast = std::move(toast);
}

bool ClipShare::Busy() { return S().busy; }

float ClipShare::Progress() { return S().progress; }

// Clamped to the range 0 to 1: 1.2 is kept as 1.
void ClipShare::SetProgress(float share) { S().progress = share < 0.f ? 0.f : (share > 1.f ? 1.f : share); }

void ClipShare::Finished(const std::string& file)
{
    // Cleared before the empty check, so a failed clip also frees the way for another request.
    S().busy = false;
    if (file.empty()) {
        Toast::showToast("视频生成失败", ToastLength::LENGTH_SHORT);
        return;
    }
    Debug::Log("Clip saved: " + file);
    if (ClipChannelShare::Offer(file, GAME_NAME)) return; // the share sheet's outcome brings the toast
    Toast::showToast("视频已保存: " + file, ToastLength::LENGTH_LONG);
}

void ClipShare::Offered(const std::string& name)
{
    S().busy = false;
    Debug::Log("Clip ready: " + name + " (the page offers it)");
    Toast::showToast("视频已生成: 点上方的按钮分享或保存", ToastLength::LENGTH_LONG);
}
