#pragma once
// Plays named states authored in content: each state fades opacity groups, moves widgets (their
// anchored position) or scales them, from one value to another over a duration.
//
//   {"type": "Animator", "defaultState": "UIFadeIn", "states": [
//     {"name": "UIFadeIn",  "duration": 0.3, "fades": [{"from": 0, "to": 1}]},
//     {"name": "UIFadeOut", "duration": 0.3, "fades": [{"from": 1, "to": 0}]},
//     {"name": "Pop", "duration": 0.2, "curve": "EaseOut", "scales": [{"path": "Panel", "from": [0.8, 0.8, 1], "to": [1, 1, 1]}]}]}
//
// `path` names a descendant ("" is the animator's own object). A fade adds an opacity group where
// there is none; a group faded to 0 stops taking presses at the end and one faded up takes them again
// from the start, so an invisible screen never swallows presses.
//
// A state may name a `cue` (see UiCues), raised each time it starts; curve "BackOut" overshoots its
// end a little and settles on it (a pop).
//
// Play applies the state's start at once; every later frame advances it by the frame's time step
// (scaled, or real with unscaledTime) until the duration has passed, where it applies the end and
// stops (or starts over when it loops). Re-enabling the object plays `defaultState` again, if any.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatorCurve { Linear, EaseIn, EaseOut, EaseInOut, BackOut };

struct AnimatorFade {
    std::string path;
    float from = 0.f, to = 1.f;
    void Reflect(Fields& f) { f("path", path); f("from", from); f("to", to); }
};
struct AnimatorMove {
    std::string path;
    Vector2 from, to;
    void Reflect(Fields& f) { f("path", path); f("from", from); f("to", to); }
};
struct AnimatorScale {
    std::string path;
    Vector3 from{1, 1, 1}, to{1, 1, 1};
    void Reflect(Fields& f) { f("path", path); f("from", from); f("to", to); }
};

struct AnimatorState {
    std::string name;
    float duration = 0.3f;
    bool loop = false;
    AnimatorCurve curve = AnimatorCurve::Linear;
    std::string cue; // raised when the state starts ("" for none)
    std::vector<AnimatorFade> fades;
    std::vector<AnimatorMove> moves;
    std::vector<AnimatorScale> scales;
    void Reflect(Fields& f)
    {
        f("name", name);
        f("duration", duration);
        f("loop", loop);
        f("curve", curve);
        f("cue", cue);
        f("fades", fades);
        f("moves", moves);
        f("scales", scales);
    }
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<AnimatorState> states;
    std::string defaultState;   // played on every activation; "" for none
    bool unscaledTime = false;  // advance with real time instead of scaled time

    void Reflect(Fields& f) override;

    // Starts the named state from its beginning; an unknown name is logged and changes nothing.
    void Play(std::string_view name);
    bool HasState(std::string_view name) const;
    // Whether a state is running (a finished, non-looping state is not).
    bool IsPlaying() const { return current >= 0 && running; }
    // The last state played, "" before any.
    std::string CurrentStateName() const;
    // Elapsed fraction of the current state, 0..1.
    float NormalizedTime() const;

    void OnEnable() override;
    void OnDisable() override { running = false; }
    void LateUpdate() override;

private:
    void Apply(float t);
    int current = -1;
    float elapsed = 0.f;
    long playFrame = -1;
    bool running = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorCurve, {{"Linear", 0}, {"EaseIn", 1}, {"EaseOut", 2}, {"EaseInOut", 3}, {"BackOut", 4}})
