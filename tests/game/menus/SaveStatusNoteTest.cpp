/*
 * Starts the menu on a data directory that either works or can't hold the progress store, and
 * compares the text of the SaveNote object with what the player should read.
 */
#include "tests/support/TestApp.h"

#include "engine/ui/Text.h"
#include "game/menus/SaveStatusNote.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// The menu tells the player when progress is not being saved, and says nothing while it is.
TEST(SaveStatusNote, TheMenuSaysWhenProgressIsNotBeingSaved)
{
    struct Case {
        const char* store;
        void (*setUp)(const std::string& dir);
        std::string shown;
    };
    const Case cases[] = {
        {"a working store", [](const std::string&) {}, ""},
        {"a symlink loop at the store", [](const std::string& d) { fs::create_symlink(d + "/prefs.db", d + "/prefs.db"); },
         SaveStatusNote::NOTE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        std::string dir = TestApp::MakeTempDir();
        // The directory must be prepared before the app is built on it. A link pointing to itself
        // can't be resolved, so opening prefs.db fails.
        c.setUp(dir);
        Options o;
        o.scene = "Menu";
        o.dataDir = dir;
        {
            TestApp app(o);
            app.Step(2);
            engine::GameObject* note = engine::World::Get().Find("SaveNote");
            ASSERT_NE(note, nullptr);
            auto* text = note->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, c.shown);
        }
        // The app was destroyed at the end of the inner scope, before its directory goes.
        fs::remove_all(dir);
    }
}
