#pragma once
// The frame loop of the browser build: the browser calls the frame function before each repaint
// (requestAnimationFrame), and control goes back to the browser between frames, so that its
// events, network answers and storage callbacks run.
#include <functional>

namespace engine {

class BrowserFrames {
public:
    // Calls `frame` once per animation frame until it returns false. Returns at once; the page
    // keeps running after main has returned. An exception escaping `frame` is logged, stops
    // the loop and tells the page the game ended on an error.
    static void Run(std::function<bool()> frame);
};

} // namespace engine
