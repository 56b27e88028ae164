#pragma once
// The win panel's stars: each time the panel comes up they start hidden and pop in one after the
// other (growing past their size and settling back), each earned one with a note of its own; the
// stars past the earned count pop in silently, dimmed. Timed in real seconds, as the end screen
// slows the game down.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

class WinStars : public engine::Component {
    ENGINE_COMPONENT(WinStars)
public:
    std::vector<engine::Ref<engine::GameObject>> stars; // none: the children, in order
    std::vector<std::string> clips{"星星1", "星星2", "星星3"}; // star i plays clip i (the last one past the end)
    float firstDelay = 0.35f; // from the panel coming up to the first star
    float interval = 0.3f;    // between stars
    float popTime = 0.35f;    // from nothing to settled
    float overshoot = 0.3f;   // how far a star grows past its size, as a fraction
    engine::Color unearnedColour{0.23f, 0.29f, 0.38f, 0.6f};

    // How many stars, from the first, are earned (all of them until set); takes effect at once.
    void SetEarned(int count);
    int Earned() const { return earned; }

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Stars that have started popping since the panel came up.
    int Popped() const { return popped; }

private:
    std::vector<engine::GameObject*> Stars() const;
    static void SetSize(engine::GameObject* star, float k);
    float PopCurve(float t) const;
    void ApplyColours();
    int earned = 1 << 30;
    std::vector<engine::Color> authoredColours; // of each star's image, read the first time
    float elapsed = 0.f;
    int popped = 0;
};
