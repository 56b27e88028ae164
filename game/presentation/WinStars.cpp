/*
 * Runs the star pops from one clock. OnEnable zeroes the clock and the pop count and shrinks the
 * stars to nothing; Update then works out each star's size afresh from the elapsed time. The
 * earned count only picks colour and sound, so SetEarned may come before or after the panel is
 * enabled.
 */
#include "game/presentation/WinStars.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void WinStars::Reflect(Fields& f)
{
    f("stars", stars);
    f("clips", clips);
    f("firstDelay", firstDelay);
    f("interval", interval);
    f("popTime", popTime);
    f("overshoot", overshoot);
    f("unearnedColour", unearnedColour);
}

void WinStars::SetEarned(int count)
{
    earned = std::max(count, 0);
    ApplyColours();
}

void WinStars::ApplyColours()
{
    auto list = Stars();
    // The images are overwritten below, so their own colours are read once and kept; a later call
    // reads only stars added past the known ones.
    if (authoredColours.size() < list.size()) {
        for (size_t i = authoredColours.size(); i < list.size(); ++i) {
            auto* img = list[i]->GetComponent<Image>();
            authoredColours.push_back(img ? img->color : Color::white());
        }
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* img = list[i]->GetComponent<Image>()) img->color = int(i) < earned ? authoredColours[i] : unearnedColour;
}

std::vector<GameObject*> WinStars::Stars() const
{
    std::vector<GameObject*> out;
    if (!stars.empty()) {
        for (const auto& s : stars)
            if (GameObject* go = s.Get()) out.push_back(go);
        return out;
    }
    for (Transform* child : transform()->Children()) out.push_back(child->gameObject());
    return out;
}

void WinStars::SetSize(GameObject* star, float k) { star->transform()->SetLocalScale(Vector3{k, k, 1}); }

float WinStars::PopCurve(float t) const
{
    // Up past the size in the first 55%, then a damped settle onto it.
    t = std::clamp(t, 0.f, 1.f);
    const float peak = 0.55f;
    if (t < peak) {
        float u = t / peak;
        return (1.f + overshoot) * (1.f - (1.f - u) * (1.f - u));
    }
    // With overshoot 0.3 the size is 1.3 at u = 0, 1 at u = 1/3, dips to about 0.97 at u = 2/3 and
    // ends on 1.
    float u = (t - peak) / (1.f - peak);
    return 1.f + overshoot * std::cos(u * 3.14159265f * 1.5f) * (1.f - u) * (1.f - u) * (u < 1.f ? 1.f : 0.f);
}

void WinStars::OnEnable()
{
    elapsed = 0.f;
    popped = 0;
    for (GameObject* s : Stars()) SetSize(s, 0.f);
    ApplyColours();
}

void WinStars::OnDisable()
{
    // Left whole for whoever looks at the panel in between (the next showing hides them again).
    for (GameObject* s : Stars()) SetSize(s, 1.f);
}

void WinStars::Update()
{
    auto list = Stars();
    // With three stars and the default times the work stops after 0.35 + 0.9 + 0.35 = 1.6 s, past
    // the last star's settling at 1.3 s.
    if (popped >= int(list.size()) && elapsed > firstDelay + interval * float(list.size()) + popTime) return;
    elapsed += Time::unscaledDeltaTime;
    for (size_t i = 0; i < list.size(); ++i) {
        float start = firstDelay + interval * float(i);
        float t = popTime > 0.f ? (elapsed - start) / popTime : (elapsed >= start ? 1.f : 0.f);
        // The count moves on once per star, so a clip plays once even though this test runs each
        // frame.
        if (elapsed >= start && int(i) >= popped) {
            popped = int(i) + 1;
            if (auto audio = AudioManager::Instance(); audio && !clips.empty() && int(i) < earned)
                audio->PlaySFX(clips[std::min(i, clips.size() - 1)]);
        }
        SetSize(list[i], elapsed < start ? 0.f : (t >= 1.f ? 1.f : PopCurve(t)));
    }
}
