#pragma once
// The treasure-chest window: every press of the chest grows the fill bar, the fill drains by
// itself, and the press that finds the bar full plays a rewarded video (which pays nothing),
// closes the window and empties the bar. One window per run: Open() shows the existing one,
// active or not, and makes it from the template "UI/Wnd/TreasureWnd" only the first time; the
// chest shows only while the ad-limit policy allows the treasure offer.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class TreasureWnd : public engine::Component {
    ENGINE_COMPONENT(TreasureWnd)
public:
    static constexpr const char* PATH = "UI/Wnd/TreasureWnd";
    // Fill lost per second (the chest's 0.15 per frame, at 60 frames per second).
    static constexpr float DRAIN_PER_SECOND = 9.f;

    engine::Ref<engine::Image> slider; // the track of the fill bar
    engine::Ref<engine::Image> hander; // the fill
    engine::Ref<engine::Button> open;  // the chest
    engine::Ref<engine::Button> close; // leaves without a video
    float maxWidth = 0;                // fill width at which the chest opens
    engine::Ref<engine::GameObject> treasureGO;

    static void Open();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    // A press of the chest.
    void OnOpen();
    void Close() { gameObject()->SetActive(false); }

    float FillWidth() const;

private:
    void SetFillWidth(float width);
};
