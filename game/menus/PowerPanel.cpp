/*
 * Keeps an energy count and the time of its next refill in PlayerPrefs and shows the count in a
 * label. Start() finds the authored children, hooks the buttons and settles the stored deadline;
 * from then on ComputePower() runs once a second and calls Refill() when the deadline has passed.
 * Since the deadline is a stored wall-clock time, the wait goes on while the panel does not exist.
 * A paid energy reward arrives as DataManager's OnRewardPaid event, which redraws the label.
 */
#include "game/menus/PowerPanel.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/prompts/Toast.h"
#include "game/publishing/ads/AdMgr.h"

#include <algorithm>
#include <charconv>

using namespace engine;

void PowerPanel::Reflect(Fields& f)
{
    f("DefaultPower", DefaultPower);
    f("addNum", addNum);
    f("powerMax", powerMax);
}

int64_t PowerPanel::ToUnixEpochDate(std::chrono::system_clock::time_point time)
{
    // The cast drops the fraction, so deadlines are kept and compared in whole seconds.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

void PowerPanel::Start()
{
    // The hierarchy is authored: name what is missing and leave the panel idle.
    auto child = [this](const char* path) -> GameObject* {
        Transform* t = transform()->Find(path);
        if (!t) Debug::LogError(std::string("PowerPanel: no child \"") + path + "\"; the energy panel stays idle");
        return t ? t->gameObject() : nullptr;
    };
    auto buttonIn = [&](const char* path) -> Button* {
        GameObject* go = child(path);
        Button* b = go ? go->GetComponentInChildren<Button>(true) : nullptr;
        // Reported only when the child exists; a missing child was already logged by child().
        if (go && !b) Debug::LogError(std::string("PowerPanel: no button in \"") + path + "\"; the energy panel stays idle");
        return b;
    };
    powerTag = child("PowerTag");
    powerAdd = child("PowerAdd");
    GameObject* label = child("PowerTag/power");
    GameObject* amount = child("PowerAdd/addNum");
    Button* yes = buttonIn("PowerAdd/BtnYes");
    Button* no = buttonIn("PowerAdd/BtnNo");
    Button* add = buttonIn("PowerTag/add");
    Text* amountText = amount ? amount->GetComponent<Text>() : nullptr;
    power = label ? label->GetComponent<Text>() : nullptr;
    // Tested after all the lookups, so one start logs every missing piece. Returning here leaves
    // the buttons unhooked and ComputePower() unscheduled.
    if (!powerTag || !powerAdd || !power || !amountText || !yes || !no || !add) {
        if ((label && !power) || (amount && !amountText)) Debug::LogError("PowerPanel: a label child has no Text; the energy panel stays idle");
        return;
    }
    amountText->text = "+" + std::to_string(addNum);
    if (auto store = DataManager::Instance())
        store->OnRewardPaid.AddLambda<PowerPanel>(this, [this](const QZR::AdFrame::Reward& r) {
            if (r.kind == GameRewards::ENERGY) ShowPower();
        });
    yes->onClick.Add(this, &PowerPanel::OnClick_Yes);
    no->onClick.Add(this, &PowerPanel::OnClick_No);
    add->onClick.Add(this, &PowerPanel::OnClick_Add);

    // The key's presence decides, not its value: a player who is down to 0 keeps 0 instead of
    // getting DefaultPower again.
    if (!PlayerPrefs::HasKey(AdMgr::Player_Power)) PlayerPrefs::SetInt(AdMgr::Player_Power, DefaultPower);
    int64_t now = Now();
    if (PlayerPrefs::HasKey(NEXT_POWER_UP_KEY)) {
        // A damaged refill time counts as due, so the schedule starts again from now.
        if (!ReadNextPowerUp(now) || nextPowerUp <= now) Refill(now);
        Debug::Log("设定下一次体力补充时间====" + std::to_string(nextPowerUp));
    } else {
        nextPowerUp = now + REFILL_SECONDS;
        PlayerPrefs::SetString(NEXT_POWER_UP_KEY, std::to_string(nextPowerUp));
        Debug::Log("创建新的体力补充时间====" + std::to_string(nextPowerUp));
    }
    PlayerPrefs::Save();
    Debug::Log("体力" + std::to_string(PlayerPrefs::GetInt(AdMgr::Player_Power)));
    ShowPower();
    Invoke("ComputePower", 1.f, [this] { ComputePower(); });
    if (powerAdd) powerAdd->SetActive(false);
}

// Returns false when the caller should refill at once, and then leaves nextPowerUp as it was; only
// after true may the caller compare it with now.
bool PowerPanel::ReadNextPowerUp(int64_t now)
{
    // An erased store (the log-off) holds no refill time: due now, and nothing damaged to report.
    if (!PlayerPrefs::HasKey(NEXT_POWER_UP_KEY)) return false;
    std::string text = PlayerPrefs::GetString(NEXT_POWER_UP_KEY);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit and reports success, so the end is
    // checked too: "123abc" yields 123 but is rejected. A number too large for int64_t fails
    // through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        Debug::LogError("PowerPanel: stored \"nextPowerUp\" is not a whole number (\"" + engine::Debug::Excerpt(text) + "\"); the refill is due now");
        return false;
    }
    nextPowerUp = value;
    // Keeps a clock that was set back from stretching the wait: with a period of 300 s, now = 1000
    // and a stored 5000, the deadline becomes 1300.
    if (nextPowerUp > now + REFILL_SECONDS) {
        Debug::LogWarning("PowerPanel: the next refill (" + text + ") lies more than one period ahead; it is due in " +
                          std::to_string(REFILL_SECONDS) + " s");
        nextPowerUp = now + REFILL_SECONDS;
        PlayerPrefs::SetString(NEXT_POWER_UP_KEY, std::to_string(nextPowerUp));
        PlayerPrefs::Save();
    }
    return true;
}

void PowerPanel::Refill(int64_t now)
{
    // The default counts when the store was erased while the panel runs: energy then restarts at
    // DefaultPower + 1, capped at powerMax.
    int energy = PlayerPrefs::GetInt(AdMgr::Player_Power, DefaultPower);
    // At most one point per refill, and the next deadline counts from now: a long absence
    // yields one point, not one per five minutes.
    PlayerPrefs::SetInt(AdMgr::Player_Power, int(std::min<long long>(energy + 1LL, powerMax))); // a stored INT_MAX stays in range
    nextPowerUp = now + REFILL_SECONDS;
    PlayerPrefs::SetString(NEXT_POWER_UP_KEY, std::to_string(nextPowerUp));
}

void PowerPanel::ShowPower()
{
    if (power) power->text = std::to_string(PlayerPrefs::GetInt(AdMgr::Player_Power));
}

// Draws before it refills, so a point added in this tick shows up in the label at the next one,
// about a second later.
void PowerPanel::ComputePower()
{
    ShowPower();
    // Scheduled ahead of the early return below; placed after it, the ticking would end at the
    // first tick with nothing due.
    Invoke("ComputePower", 1.f, [this] { ComputePower(); });
    int64_t now = Now();
    // Reads the store again on each tick instead of relying on the member, so a deadline erased or
    // replaced meanwhile takes effect within about a second.
    if (ReadNextPowerUp(now) && now < nextPowerUp) return;
    Refill(now);
    PlayerPrefs::Save();
}

void PowerPanel::powerGet(int amount)
{
    GrantPower(amount);
    ShowPower();
}

// Changes the store but no label, which is why powerGet() redraws afterwards.
void PowerPanel::GrantPower(int amount)
{
    Toast::showToast("成功获取体力！", ToastLength::LENGTH_LONG);
    PlayerPrefs::SetInt(AdMgr::Player_Power, PlayerPrefs::GetInt(AdMgr::Player_Power) + amount);
    PlayerPrefs::Save();
}

void PowerPanel::OnClick_Add()
{
    if (PlayerPrefs::GetInt(AdMgr::Player_Power) < powerMax) {
        AdMgr::Instance()->ShowNative(NativeType::Other, false);
        if (powerAdd) powerAdd->SetActive(true);
    } else {
        Toast::showToast("体力已达最大值", ToastLength::LENGTH_LONG);
    }
}

void PowerPanel::OnClick_No()
{
    AdMgr::Instance()->ShowNative(NativeType::Other, false);
    if (powerAdd) powerAdd->SetActive(false);
}

// Adds no energy itself; the label follows once OnRewardPaid reports the reward.
void PowerPanel::OnClick_Yes()
{
    if (auto ads = AdMgr::Instance()) ads->ShowReward({"energy", GameRewards::Energy(addNum)});
}
