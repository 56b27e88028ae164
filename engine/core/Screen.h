#pragma once
// Screen size in pixels and the application's quit request.
namespace engine {

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
};

struct Application {
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
    // True while running without a window and without a GPU.
    static inline bool isHeadless = true;
    // True while the game is in the background (window minimised or unfocused, phone app
    // switched away): a moment to save what is only counted in memory.
    static inline bool isPaused = false;
};

} // namespace engine
