/*
 * Runs the current channel's start requests one at a time, then loads the menu. RunFrom picks the
 * next step the ChannelTable row asks for, Send issues it, and the answer returns through the
 * matching callback method, which continues the chain or ends it. The shared chainStep says which
 * answer is awaited, so late or repeated ones are dropped, and a watchdog ends the wait when none
 * comes. A failed login leads to the login page, from which RetryLogin re-enters the chain.
 */
#include "game/publishing/consent/StartChain.h"

#include "engine/core/Debug.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/entry/ChannelTable.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

namespace {

const char* StepName(StartChain::Step s)
{
    switch (s) {
    case StartChain::Step::ADInit: return "advertising initialisation";
    case StartChain::Step::GameCenter: return "game-centre initialisation";
    case StartChain::Step::Login: return "login";
    default: return "start chain";
    }
}

// The awaited steps in the order they run, with their bit in a row's chain.
struct Awaited {
    StartChain::Step step;
    StartStep bit;
};
constexpr Awaited AWAITED[] = {{StartChain::Step::ADInit, StartStep::ADInit},
                               {StartChain::Step::GameCenter, StartStep::GameCenter},
                               {StartChain::Step::Login, StartStep::Login}};

} // namespace

void StartChain::Begin()
{
    // A second call does nothing, since the chain has left Waiting and its requests must not go
    // out twice.
    if (chainStep != Step::Waiting) return;
    const ChannelRow* row = ChannelTable::Current();
    // Without ADInit the whole chain is skipped, even if the row has other steps.
    if (!row || !row->Runs(StartStep::ADInit)) {
        // The editor channel and HONOR have no advertising initialisation of their own here.
        engine::Debug::Log("StartChain: channel " + std::to_string(PlatformMessage::mChannel) +
                           " starts no channel services, the menu follows");
        GoOnToMenu();
        return;
    }
    RunFrom(Step::ADInit);
}

// Sends the first step at or after the given one that the row includes. From GameCenter, a row
// with only ADInit and Login passes over ADInit, skips GameCenter and sends Login; with nothing
// left, the menu follows.
void StartChain::RunFrom(Step from)
{
    const ChannelRow* row = ChannelTable::Current();
    bool reached = false;
    for (const Awaited& a : AWAITED) {
        reached = reached || a.step == from;
        if (!reached || !row || !row->Runs(a.bit)) continue;
        auto channel = GameEntry::CurrentChannel();
        if (!channel) {
            engine::Debug::LogError(std::string("StartChain: no channel component \"") + (row->child ? row->child : row->component) +
                                    "\" on the framework root");
            break;
        }
        Send(a.step, *channel.Get());
        return;
    }
    GoOnToMenu();
}

void StartChain::Send(Step s, ChannelSDKComponent& channel)
{
    // The channel may hold the callback longer than this component lives, so each lambda tests
    // self before using it.
    engine::Ref<StartChain> self(this);
    // Comes before the request: an answer delivered during the call itself would otherwise not
    // match chainStep and be ignored.
    Expect(s);
    switch (s) {
    case Step::ADInit:
        channel.ADInit(std::nullopt, [self](int code) {
            if (self) self->PlatformADinitCallBack(code);
        });
        break;
    case Step::GameCenter:
        channel.GameCenterInit(std::nullopt, [self](int code) {
            if (self) self->PlatformGameCenterinitCallBack(code);
        });
        break;
    case Step::Login:
        channel.Login(std::nullopt, [self](int code) {
            if (self) self->PlatformHWloginCallBack(code);
        });
        break;
    default: break;
    }
}

// Not awaited: chainStep and the watchdog stay untouched, and the chain goes on at once.
void StartChain::Splash()
{
    if (auto channel = GameEntry::CurrentChannel()) channel->CommonEvent(ChannelSDKComponent::EVENT_ADKAIPING, std::string());
}

// True means the retry was accepted, not that a login was sent: if the channel component is gone,
// RunFrom goes to the menu.
bool StartChain::RetryLogin()
{
    if (chainStep != Step::LoginPage) return false;
    RunFrom(Step::Login);
    return true;
}

void StartChain::PlatformADinitCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 广告 : " + std::to_string(code));
    if (!Answers(Step::ADInit, code)) return;
    const ChannelRow* row = ChannelTable::Current();
    if (row && row->Runs(StartStep::SplashAfterADInit)) Splash();
    RunFrom(Step::GameCenter);
}

void StartChain::PlatformGameCenterinitCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 游戏中心 : " + std::to_string(code));
    if (!Answers(Step::GameCenter, code)) return;
    RunFrom(Step::Login);
}

void StartChain::PlatformHWloginCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 登录 : " + std::to_string(code));
    // Checked here rather than through Answers, because a refused login must show the login page
    // instead of going on to the menu.
    if (chainStep != Step::Login) {
        engine::Debug::LogWarning("StartChain: a login answer (" + std::to_string(code) + ") outside the login, ignored");
        return;
    }
    StopRoutine(watchdog);
    if (code != 1) {
        // The player may try again or quit.
        chainStep = Step::LoginPage;
        if (showLoginPage) showLoginPage();
        return;
    }
    const ChannelRow* row = ChannelTable::Current();
    if (row && row->Runs(StartStep::SplashAfterLogin)) Splash();
    GoOnToMenu();
}

void StartChain::GoOnToMenu()
{
    // Menu is the final step; this test keeps loadMenu from being scheduled twice.
    if (chainStep == Step::Menu) return;
    chainStep = Step::Menu;
    StopRoutine(watchdog);
    Invoke("gameIn", delay, [this] {
        if (loadMenu) loadMenu();
    });
}

void StartChain::Expect(Step s)
{
    chainStep = s;
    // A watch left from a first login try would find chainStep at Login again during a retry and
    // cut that retry short.
    StopRoutine(watchdog);
    watchdog = StartRoutine(Watch(s));
}

engine::Routine StartChain::Watch(Step s)
{
    co_await engine::WaitRealtime(answerTimeout);
    if (chainStep != s) co_return;
    // The cast drops fractions in the log only: a timeout of 2.5 reads as 2 s.
    engine::Debug::LogWarning(std::string("StartChain: no answer to the ") + StepName(s) + " within " +
                              std::to_string(int(answerTimeout)) + " s");
    // A login without an answer ends like a refused one, at the login page; the other steps are
    // given up and the game starts.
    if (s == Step::Login) {
        chainStep = Step::LoginPage;
        if (showLoginPage) showLoginPage();
    } else {
        GoOnToMenu();
    }
}

// True only for the awaited step with code 1. A code of 0 to ADInit, for example, goes straight to
// the menu, so game centre and login are skipped as well.
bool StartChain::Answers(Step s, int code)
{
    if (chainStep != s) {
        engine::Debug::LogWarning(std::string("StartChain: an answer (") + std::to_string(code) + ") to the " + StepName(s) +
                                  " after the chain went on, ignored");
        return false;
    }
    StopRoutine(watchdog);
    if (code == 1) return true;
    engine::Debug::LogWarning(std::string("StartChain: the ") + StepName(s) + " answered " + std::to_string(code) +
                              ", the game starts without it");
    GoOnToMenu();
    return false;
}

} // namespace QZR
