#pragma once
// The desktop stand-in for a rewarded video of the simulated Android side: a full-screen panel
// over the game with a countdown, a progress bar and a close button. Watched to the end it ends
// with code 1, closed early with code 0; either way it tells the simulated side that owns it and
// removes itself. Counts real time, so the game's time scale (slow motion, the end screen's 0.1)
// does not stretch the "video". While it is up the game is in the background (Application::VIDEO):
// its scaled time stands still and its sounds hold, as on a phone under the channel's video.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Button;
class Image;
class Text;

class StandInVideoScreen : public Component {
    ENGINE_COMPONENT(StandInVideoScreen)
public:
    // Builds the screen above every other canvas; `serial` names the request to its side.
    // `seconds` is kept to 0..MAX_SECONDS (a side may send anything).
    static StandInVideoScreen* Show(long serial, int messageId, double seconds);
    static constexpr double MAX_SECONDS = 3600;

    long serial = 0;
    int messageId = 0;
    double duration = 15;
    double remaining = 15;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<Button> closeButton;

    void Update() override;
    void OnDestroy() override;
    // The close button: ends the video early (code 0).
    void Close() { Finish(0); }

private:
    void Refresh();
    void Finish(int code);
    bool finished = false;
};

} // namespace engine
