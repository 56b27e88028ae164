/*
 * Drains SDL's event queue on each poll and turns it into pointer edges, key presses, screen size,
 * background state and quit requests. The held state and position persist in members between
 * polls, while the edges are only ever set here, so the caller passes them in cleared. Mouse and
 * finger share that state: an active touch shuts the mouse out, and a held button keeps a new
 * finger from taking over.
 */
#include "engine/input/backend/SdlInput.h"

#include "engine/core/Screen.h"
#include "engine/input/backend/ScriptedInput.h"

#include <SDL.h>

namespace engine {

namespace {
KeyCode KeyOf(SDL_Keycode k)
{
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape; // the phone's back button
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    // Poll drops None, so unmapped keys never mark its slot.
    default: return KeyCode::None;
    }
}

// Gives the window's size in SDL's units and in drawable pixels. Both start as the Screen size, so
// without a window the scale is 1.
void WindowSizes(uint32_t windowId, int& ww, int& wh, int& pw, int& ph)
{
    ww = pw = Screen::width;
    wh = ph = Screen::height;
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GL_GetCurrentWindow();
    if (!w) return;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &pw, &ph);
}
} // namespace

SdlInput::SdlInput(std::shared_ptr<ScriptedInput> scriptedPointer) : scripted(std::move(scriptedPointer)) {}

Vector2 SdlInput::ToPixels(float x, float y, int ww, int wh, int pw, int ph)
{
    // An 800-wide window with a 1600-wide drawable gives 2, so x = 100 becomes 200; a zero window
    // size gives 1 instead of dividing by zero.
    float sx = ww > 0 ? float(pw) / float(ww) : 1.f;
    float sy = wh > 0 ? float(ph) / float(wh) : 1.f;
    // The bottom row of pixels is y = 0, the top row y = height - 1.
    return {x * sx, float(ph) - 1.f - y * sy};
}

void SdlInput::Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)])
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: Application::SetBackground(Application::APP, true); break;
        case SDL_APP_DIDENTERFOREGROUND: Application::SetBackground(Application::APP, false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Application::SetBackground(Application::WINDOW, true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                Application::SetBackground(Application::WINDOW, false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                int ww, wh, pw, ph;
                WindowSizes(e.window.windowID, ww, wh, pw, ph);
                // An empty drawable leaves the last usable size in place.
                if (pw > 0 && ph > 0) {
                    Screen::width = pw;
                    Screen::height = ph;
                }
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is skipped, so a held key counts as one press.
            if (!e.key.repeat)
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None) keysDown[int(k)] = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touches are read as touches; SDL's mouse copies of them would count twice.
            uint32_t which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
            if (which == SDL_TOUCH_MOUSEID || touchActive) break;
            int ww, wh, pw, ph;
            WindowSizes(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID, ww, wh, pw, ph);
            if (e.type == SDL_MOUSEMOTION) {
                position = ToPixels(float(e.motion.x), float(e.motion.y), ww, wh, pw, ph);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                position = ToPixels(float(e.button.x), float(e.button.y), ww, wh, pw, ph);
                bool press = e.type == SDL_MOUSEBUTTONDOWN;
                // Edges need a change of the held state. A click that starts and ends within one
                // poll sets both edges and leaves down false.
                if (press && !down) pointer.pressed = true;
                if (!press && down) pointer.released = true;
                down = press;
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down drives the pointer until it lifts.
            if (e.type == SDL_FINGERDOWN && !touchActive && !down) {
                touchActive = true;
                touchFinger = e.tfinger.fingerId;
            }
            // Only a finger-down event can claim the pointer, so a finger that landed while
            // another was active stays ignored until it lifts and touches again.
            if (!touchActive || e.tfinger.fingerId != touchFinger) break;
            // With a 1000 x 2000 screen, a touch at (0.5, 0.25) lands on (500, 1499).
            int pw = Screen::width, ph = Screen::height;
            // Finger positions are 0..1 of the window.
            position = {e.tfinger.x * float(pw), float(ph) - 1.f - e.tfinger.y * float(ph)};
            if (e.type == SDL_FINGERDOWN) {
                pointer.pressed = true;
                down = true;
            } else if (e.type == SDL_FINGERUP) {
                pointer.released = true;
                down = false;
                touchActive = false;
            }
            break;
        }
        default: break;
        }
    }
    if (scripted) {
        // The bot drives the pointer; its keys add to the device's.
        PointerState bot;
        // The bot gets fresh state because its Poll holds back a queued press when pressed is
        // already set; a device click passed in would delay it. The events above are still
        // drained, which keeps quitting and resizing working.
        bool botKeys[int(KeyCode::Count)] = {};
        scripted->Poll(bot, botKeys);
        pointer = bot;
        for (int i = 0; i < int(KeyCode::Count); ++i) keysDown[i] = keysDown[i] || botKeys[i];
        return;
    }
    pointer.down = down;
    pointer.position = position;
}

} // namespace engine
