#include "engine/prefs/backend/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, dartslice_storage_mount, (const char* folder), {
    var dir = UTF8ToString(folder);
    var s = Module.dartsliceStorage = {ready: false, busy: false, asked: 0, stored: 0, error: ""};
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        s.error = "cannot mount " + dir + ": " + e;
        console.error("Saved progress is kept for this visit only: " + s.error);
        s.ready = true;
        return;
    }
    s.flush = function() {
        if (s.busy) return;
        s.busy = true;
        var upTo = s.asked;
        FS.syncfs(false, function(err) {
            s.busy = false;
            if (err) {
                s.error = String(err);
                console.error("Saved progress could not be stored in the browser: " + s.error);
            } else {
                s.stored = upTo;
            }
            if (!err && s.stored < s.asked) s.flush();
        });
    };
    // A tab that goes to the background may never come back: store what is there.
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden" && s.stored < s.asked) s.flush();
    });
    FS.syncfs(true, function(err) {
        if (err) {
            // Storing this visit's files would replace the stored ones the game could not read:
            // what is stored stays as it is, and this visit's progress is kept for the visit only.
            s.error = String(err);
            s.flush = function() {};
            console.error("Earlier saved progress could not be read (" + s.error +
                          "): it is left as it is, and this visit's progress is kept for this visit only");
        }
        s.ready = true;
    });
});

EM_JS(int, dartslice_storage_ready, (), {
    return Module.dartsliceStorage && Module.dartsliceStorage.ready ? 1 : 0;
});

EM_JS(void, dartslice_storage_flush, (), {
    var s = Module.dartsliceStorage;
    if (!s || !s.flush) return;
    s.asked++;
    s.flush();
});
// clang-format on

namespace engine {

void BrowserStorage::Mount(const std::string& dir) { dartslice_storage_mount(dir.c_str()); }
bool BrowserStorage::Ready() { return dartslice_storage_ready() != 0; }
void BrowserStorage::Flush() { dartslice_storage_flush(); }

} // namespace engine
