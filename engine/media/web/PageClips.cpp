// The browser's clips: the page (Module.dartsliceClips of index.html) replays the recording in a
// hidden frame of itself and records it there.
#include "engine/media/PageClips.h"

#include "engine/core/Debug.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, dartslice_clips_missing, (char* out, int size), {
    var c = Module.dartsliceClips;
    var missing = c ? c.missing() : "the page's clip maker";
    stringToUTF8(missing || "", out, size);
    return missing ? 1 : 0;
});

// `args` holds one argument per line, so "a\nb" reaches the page as ["a", "b"]. The file is read
// synchronously into an array of its own before the page starts. A missing clip maker, an
// exception and a refusal by the page all give 0.
EM_JS(int, dartslice_clips_start, (const char* file, const char* args, const char* name), {
    var c = Module.dartsliceClips;
    if (!c) return 0;
    try {
        var bytes = FS.readFile(UTF8ToString(file));
        return c.start(bytes, UTF8ToString(args).split("\n"), UTF8ToString(name)) ? 1 : 0;
    } catch (e) {
        console.error("Clip: the page could not take the recording: " + e);
        return 0;
    }
});

// HEAPF32 is indexed in floats, so the byte address is divided by 4: address 4096 is element 1024.
// Without a clip maker neither output is written.
EM_JS(int, dartslice_clips_poll, (float* progress, char* out, int size), {
    var c = Module.dartsliceClips;
    if (!c) return 0;
    var s = c.poll();
    HEAPF32[progress >> 2] = s.progress || 0;
    stringToUTF8(s.text || "", out, size);
    return s.state;
});

EM_JS(void, dartslice_clips_stop, (), {
    if (Module.dartsliceClips) Module.dartsliceClips.stop();
});
// clang-format on

namespace engine {

bool PageClips::InBrowser() { return true; }

bool PageClips::CanRecord(std::string& missing)
{
    // stringToUTF8 stays within the given size including the terminator, so longer text is cut to
    // at most 255 bytes.
    char text[256] = {};
    bool lacking = dartslice_clips_missing(text, int(sizeof text)) != 0;
    missing = text;
    return !lacking;
}

bool PageClips::Start(const std::string& recordingFile, const std::string& args, const std::string& name)
{
    if (dartslice_clips_start(recordingFile.c_str(), args.c_str(), name.c_str())) return true;
    Debug::LogError("Clip: the page could not start the clip");
    return false;
}

PageClips::State PageClips::Poll(float& progress, std::string& text)
{
    char buffer[512] = {};
    // Cleared first, along with the buffer, because the script may return without writing them.
    progress = 0.f;
    int state = dartslice_clips_poll(&progress, buffer, int(sizeof buffer));
    text = buffer;
    // These numbers are the contract with the page's poll(); any other value counts as no clip.
    switch (state) {
    case 1: return State::Making;
    case 2: return State::Done;
    case 3: return State::Failed;
    default: return State::None;
    }
}

void PageClips::Stop() { dartslice_clips_stop(); }

} // namespace engine
