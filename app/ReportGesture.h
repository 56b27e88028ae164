#pragma once
// The developer's way to a bug report in a development installation: holding the pointer in the
// screen's top-left corner for three seconds writes the report of the last minutes of play and
// shows where it went. Store installations ignore the gesture.
#include "engine/core/System.h"

#include <functional>
#include <string>

class ReportGesture : public engine::System {
public:
    // `write` writes the report and returns its path ("" when it could not).
    explicit ReportGesture(std::function<std::string()> write) : write(std::move(write)) {}

    static constexpr float HOLD_SECONDS = 3.f;
    // The corner: this share of the screen's width and height from its top-left.
    static constexpr float CORNER = 0.1f;

    void EndFrame() override;

private:
    std::function<std::string()> write;
    float held = 0.f;
    bool done = false; // one report per hold
};
