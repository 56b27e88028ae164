// The SDL input back-end reading real SDL events (pushed into SDL's queue under the offscreen driver).
#include "engine/core/Screen.h"
#include "engine/input/backend/ScriptedInput.h"
#include "engine/input/backend/SdlInput.h"
#include "engine/render/backend/SdlGlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Tests push hand-made events with Mouse, Finger or Key, poll once, and look at what arrived in
// pointer and keys. input and pointer live through a whole test, so a finger or button held at one
// poll is still held at the next.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Expected positions follow from this size: y is flipped as height - 1 - y, so a window y
        // of 20 becomes 960 - 1 - 20 = 939.
        Screen::width = 540;
        Screen::height = 960;
        // A static flag shared by the whole process, cleared before and after a test so that the
        // quit event of one test does not show up in another.
        Application::quitRequested = false;
        std::string error;
        window = SdlGlWindow::Create(SdlGlWindow::Kind::Offscreen, 540, 960, "input", error);
        if (!window) GTEST_SKIP() << "SDL video is not available: " << error;
        // Opening the window can queue events of SDL's own; dropping them leaves the first poll
        // with just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { Application::quitRequested = false; }

    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled; writing
        // both would overwrite one with the other.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        SDL_PushEvent(&e);
    }
    // x and y are fractions of the window, as SDL reports touches: (0.5, 0.25) is 270 across and
    // 240 down, which ends as the position (270, 719).
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Keycode k, bool repeat = false)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // One frame of polling, as Input::Poll does it.
    void Poll()
    {
        // The two edges last for one frame and are cleared here, while down and position carry
        // over from the frame before.
        pointer.pressed = pointer.released = false;
        for (bool& k : keys) k = false;
        input.Poll(pointer, keys);
    }

    std::unique_ptr<SdlGlWindow> window;
    SdlInput input;
    PointerState pointer;
    bool keys[int(KeyCode::Count)] = {};
};

TEST_F(SdlInputTest, MouseButtonZeroIsThePointerWithTheOriginBottomLeft)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Poll();
    EXPECT_TRUE(pointer.pressed);
    EXPECT_TRUE(pointer.down);
    EXPECT_EQ(pointer.position, (Vector2{10, 939}));
    Mouse(SDL_MOUSEMOTION, 500, 0);
    Poll();
    EXPECT_FALSE(pointer.pressed);
    EXPECT_TRUE(pointer.down);
    EXPECT_EQ(pointer.position, (Vector2{500, 959})) << "the top row is y = height - 1";
    Mouse(SDL_MOUSEBUTTONUP, 500, 959);
    Poll();
    EXPECT_TRUE(pointer.released);
    EXPECT_FALSE(pointer.down);
    EXPECT_EQ(pointer.position, (Vector2{500, 0}));
}

TEST_F(SdlInputTest, FirstTouchDrivesThePointerAndOtherFingersAndMouseCopiesAreIgnored)
{
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID); // SDL's copy of the touch
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                   // a second finger
    Poll();
    EXPECT_TRUE(pointer.pressed);
    EXPECT_EQ(pointer.position, (Vector2{270, 719}));
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Poll();
    EXPECT_TRUE(pointer.down) << "the second finger lifting does not release the pointer";
    EXPECT_FALSE(pointer.released);
    EXPECT_EQ(pointer.position, (Vector2{270, 719}));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Poll();
    EXPECT_TRUE(pointer.released);
    // The lift also moves the pointer: 0.5 of 960 is 480 down, and 959 - 480 = 479.
    EXPECT_EQ(pointer.position, (Vector2{270, 479}));
    Finger(SDL_FINGERDOWN, 8, 0.f, 0.f);
    Poll();
    EXPECT_TRUE(pointer.pressed) << "once the first finger is up, the next one takes over";
}

TEST_F(SdlInputTest, EscapeIsAKeyAndClosingTheWindowQuits)
{
    Key(SDLK_ESCAPE);
    Poll();
    EXPECT_TRUE(keys[int(KeyCode::Escape)]);
    Key(SDLK_ESCAPE, true);
    Poll();
    EXPECT_FALSE(keys[int(KeyCode::Escape)]) << "a held key counts once";
    EXPECT_FALSE(Application::quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Poll();
    EXPECT_TRUE(Application::quitRequested);
}

TEST_F(SdlInputTest, AScriptedPointerReplacesTheMouseButKeysStillCount)
{
    auto bot = std::make_shared<ScriptedInput>();
    SdlInput withBot(bot);
    bot->Press({100, 200});
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Key(SDLK_ESCAPE);
    pointer = {};
    withBot.Poll(pointer, keys);
    EXPECT_TRUE(pointer.pressed);
    // The scripted point comes through unflipped; the mouse press at (5, 5) would have given (5,
    // 954).
    EXPECT_EQ(pointer.position, (Vector2{100, 200}));
    EXPECT_TRUE(keys[int(KeyCode::Escape)]);
}

} // namespace
