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
    // True while the game is in the background for any of its causes (window minimised or
    // unfocused, phone app switched away, a video over it): a moment to save what is only counted
    // in memory. Kept by SetBackground.
    static inline bool isPaused = false;

    // Why the game is in the background, as bits.
    enum BackgroundCause : unsigned {
        WINDOW = 1u,   // the desktop window lost its focus or was minimised: play goes on
        APP = 2u,      // the system switched the app away
        ACTIVITY = 4u, // the Android side reports its activity paused
        VIDEO = 8u,    // a rewarded video covers the app
    };
    static inline unsigned backgroundCauses = 0;
    // Sets or clears one cause; isPaused follows at once.
    static void SetBackground(BackgroundCause cause, bool on)
    {
        backgroundCauses = on ? (backgroundCauses | cause) : (backgroundCauses & ~unsigned(cause));
        isPaused = backgroundCauses != 0;
    }
    // The game is stopped as a phone stops a covered app: scaled time stands still (the frame's
    // scaled step is 0, so no routine, physics step or timer that counts it moves) and sound
    // pauses. Real-time counters (a video's own countdown, web requests) go on.
    static bool isSuspended() { return (backgroundCauses & (APP | ACTIVITY | VIDEO)) != 0; }
};

} // namespace engine
