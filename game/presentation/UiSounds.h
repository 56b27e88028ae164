#pragma once
// Gives the user interface's cues their sounds through the audio manager: a widget's "press" plays
// `pressClip`, and any other cue (an animator state's) is the name of the clip to play. It sits
// beside the audio manager and, like it, lives for the whole run; only the live manager's copy plays.
#include "engine/core/Component.h"

#include <string>

class UiSounds : public engine::Component {
    ENGINE_COMPONENT(UiSounds)
public:
    std::string pressClip = "按钮";

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    void OnCue(const std::string& cue);
};
