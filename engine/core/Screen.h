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
};

} // namespace engine
