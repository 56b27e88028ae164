/*
 * Plays named states that fade, move and scale this object or others found by path from it. Play
 * selects a state, readies its fade targets and shows the first pose; LateUpdate then advances
 * `elapsed` and passes the fraction done to Apply, which eases it and writes the values.
 * `current`, `elapsed` and `running` carry the playback between frames. Once a state has ended,
 * nothing more is written until the next Play.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCues.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Time steps add up in floats; a state counts as finished this close to its end.
constexpr float END_TOLERANCE = 1e-5f;

// Maps time to progress, 0 at the start and 1 at the end: EaseInOut at 0.25 gives 0.0625 * 2.5,
// about 0.156. BackOut exceeds 1 on the way, so callers must clamp where that matters.
float Ease(AnimatorCurve c, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    switch (c) {
    case AnimatorCurve::EaseIn: return t * t;
    case AnimatorCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimatorCurve::EaseInOut: return t * t * (3 - 2 * t);
    case AnimatorCurve::BackOut: {
        // Reaches the end at about 0.37, passes it by a tenth at 0.58, then comes back to it.
        const float c1 = 1.70158f, c3 = c1 + 1.f;
        float u = t - 1.f;
        return 1.f + c3 * u * u * u + c1 * u * u;
    }
    default: return t;
    }
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

void Animator::Reflect(Fields& f)
{
    f("states", states);
    f("defaultState", defaultState);
    f("unscaledTime", unscaledTime);
}

bool Animator::HasState(std::string_view name) const
{
    return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
}

std::string Animator::CurrentStateName() const { return current >= 0 && current < int(states.size()) ? states[size_t(current)].name : ""; }

// Reports 1 once the state has stopped, whatever `elapsed` holds, and 0 when no state is selected.
float Animator::NormalizedTime() const
{
    if (current < 0 || current >= int(states.size())) return 0.f;
    float d = states[size_t(current)].duration;
    if (!running) return 1.f;
    return d > 0 ? std::clamp(elapsed / d, 0.f, 1.f) : 1.f;
}

// The first state of that name wins, and an unknown name leaves the current state playing. Playing
// the same state again restarts it.
void Animator::Play(std::string_view name)
{
    int found = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) {
            found = int(i);
            break;
        }
    if (found < 0) {
        Debug::LogWarning("Animator on " + (gameObject() ? gameObject()->name : std::string("?")) + " has no state " + std::string(name));
        return;
    }
    current = found;
    elapsed = 0.f;
    playFrame = Time::frameCount;
    running = true;
    const AnimatorState& s = states[size_t(current)];
    // Missing paths are reported here, once per Play, because Apply skips them silently on each
    // frame.
    auto check = [&](const std::string& path) {
        if (!path.empty() && !transform()->Find(path))
            Debug::LogWarning("Animator on " + gameObject()->name + ": state " + s.name + " names no object " + path);
    };
    for (auto& x : s.fades) check(x.path);
    for (auto& x : s.moves) check(x.path);
    for (auto& x : s.scales) check(x.path);
    // A screen that is fading in takes presses from its first frame.
    for (const AnimatorFade& fade : s.fades)
        if (fade.to > 0)
            if (Transform* t = fade.path.empty() ? transform() : transform()->Find(fade.path)) {
                CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
                if (!g) g = t->gameObject()->AddComponent<CanvasGroup>();
                g->interactable = g->blocksRaycasts = true;
            }
    // Raised once per Play; further rounds of a loop do not raise it again.
    UiCues::Raise(s.cue);
    // A zero, negative or NaN duration jumps straight to the end pose, even for a loop, so
    // LateUpdate does not divide by it.
    if (!(s.duration > END_TOLERANCE)) {
        Apply(1.f);
        running = false;
    } else {
        Apply(0.f);
    }
}

void Animator::OnEnable()
{
    if (!defaultState.empty() && HasState(defaultState)) Play(defaultState);
}

void Animator::LateUpdate()
{
    if (!running || current < 0 || current >= int(states.size())) return;
    // The frame in which Play ran shows the start; time counts from the next frame.
    if (Time::frameCount == playFrame) return;
    const AnimatorState& s = states[size_t(current)];
    elapsed += unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (elapsed + END_TOLERANCE >= s.duration) {
        if (s.loop) {
            // The overshoot carries into the next round: with duration 1, an elapsed 1.05 becomes
            // 0.05. A value just short of the end, such as 0.999995, passes fmod unchanged and is
            // set to 0 by the next line.
            elapsed = std::fmod(elapsed, s.duration);
            if (elapsed + END_TOLERANCE >= s.duration) elapsed = 0.f;
            Apply(elapsed / s.duration);
            return;
        }
        Apply(1.f);
        running = false;
        return;
    }
    Apply(elapsed / s.duration);
}

// Needs a valid `current`, which Play and LateUpdate establish before calling.
void Animator::Apply(float t)
{
    const AnimatorState& s = states[size_t(current)];
    float k = Ease(s.curve, t);
    // Tested on t, not on k, because BackOut passes 1 before the time is up. A loop does not count
    // as finished.
    bool finished = t >= 1.f && !s.loop;
    auto target = [&](const std::string& path) -> GameObject* {
        Transform* tr = path.empty() ? transform() : transform()->Find(path);
        return tr ? tr->gameObject() : nullptr;
    };
    for (const AnimatorFade& fade : s.fades) {
        GameObject* go = target(fade.path);
        if (!go) continue;
        CanvasGroup* g = go->GetComponent<CanvasGroup>();
        if (!g) g = go->AddComponent<CanvasGroup>();
        g->alpha = std::clamp(Lerp(fade.from, fade.to, k), 0.f, 1.f);
        // A screen faded out must not keep swallowing presses.
        if (finished && fade.to <= 0) g->interactable = g->blocksRaycasts = false;
    }
    // Moves and scales keep BackOut's overshoot, unlike alpha, which is clamped. A move target
    // without a RectTransform is skipped.
    for (const AnimatorMove& move : s.moves)
        if (GameObject* go = target(move.path))
            if (auto* rt = go->GetComponent<RectTransform>())
                rt->anchoredPosition = Vector2{Lerp(move.from.x, move.to.x, k), Lerp(move.from.y, move.to.y, k)};
    for (const AnimatorScale& sc : s.scales)
        if (GameObject* go = target(sc.path))
            go->transform()->SetLocalScale(Vector3{Lerp(sc.from.x, sc.to.x, k), Lerp(sc.from.y, sc.to.y, k), Lerp(sc.from.z, sc.to.z, k)});
}

} // namespace engine
