#pragma once
// The channel's start chain that follows the player's agreement on the consent panel: the steps of
// the channel's row in the channel table (advertising initialisation, its splash, game-centre
// initialisation, the login and its splash), each awaited answer watched for `answerTimeout` real
// seconds, then the menu after `delay`. A step that fails or gets no answer in time is logged and
// the menu still follows; only a failed login stops, on the login page, for the player to retry
// or quit. The consent panel adds it to its own object and says what showing the login page and
// loading the menu mean.
#include "engine/core/Component.h"

#include <functional>

namespace QZR {

class ChannelSDKComponent;

class StartChain : public engine::Component {
    ENGINE_COMPONENT(StartChain)
public:
    // Where the chain is: before the agreement, waiting for an answer, on the login page, or done
    // (the menu is on its way).
    enum class Step { Waiting, ADInit, GameCenter, Login, LoginPage, Menu };

    float delay = 3.f;          // scaled seconds from the chain's end to loadMenu
    float answerTimeout = 10.f; // real seconds each step waits for the Android side's answer
    // Run when a login failed or got no answer, and when the chain's end has waited `delay`.
    std::function<void()> showLoginPage;
    std::function<void()> loadMenu;

    Step step() const { return chainStep; }

    // Starts the chain of PlatformMessage::mChannel's row; a second call does nothing. A channel
    // without steps (the editor channel, HONOR) goes straight on to the menu.
    void Begin();
    // On the login page: sends the login again. False (nothing sent) anywhere else.
    bool RetryLogin();
    // The chain ends here: loadMenu after `delay` (once, whatever asks for it again).
    void GoOnToMenu();

    // The Android side's answers; `code` 1 is success.
    void PlatformADinitCallBack(int code);
    void PlatformGameCenterinitCallBack(int code);
    void PlatformHWloginCallBack(int code);

private:
    Step chainStep = Step::Waiting;
    engine::RoutineHandle watchdog;

    // Sends the first awaited step of the row at or after `from`; the menu when none is left.
    void RunFrom(Step from);
    void Send(Step s, ChannelSDKComponent& channel);
    // The channel's splash (event 6, empty text), sent without awaiting an answer.
    void Splash();
    void Expect(Step s);
    engine::Routine Watch(Step s);
    // True for a success answer to the step the chain waits for. A late answer is logged and
    // ignored; a failure is logged and the chain goes on to the menu.
    bool Answers(Step s, int code);
};

} // namespace QZR
