#pragma once
// Clips made by the browser page the game runs in: the page replays a recording of the run in a
// second, hidden frame of itself, records that frame's canvas with the browser's own media
// recorder and then offers the file for download or the phone's share sheet. One clip at a time.
// Outside the browser there is no page (InBrowser() is false).
#include <string>

namespace engine {

class PageClips {
public:
    // Where the hidden frame holds the recording it replays.
    static constexpr const char* RECORDING = "/clip/run.recording";

    static bool InBrowser();
    // Whether the page can record a canvas (the browser has a media recorder and canvas capture);
    // false outside the browser. When false, `missing` names what the browser lacks.
    static bool CanRecord(std::string& missing);
    // Starts a clip: the page takes the recording `recordingFile` (read at once: the file may go
    // right after) and replays it with `args` (the program's options, without its name).
    // `name` is the offered file's name without its extension. False (logged) when it cannot.
    static bool Start(const std::string& recordingFile, const std::string& args, const std::string& name);

    enum class State { None, Making, Done, Failed };
    // The clip's state now; its share of the work (0 to 1) in `progress`, and the offered file's
    // name when done or the reason when it failed in `text`.
    static State Poll(float& progress, std::string& text);
    // Stops a clip being made (its frame goes) and forgets the one made.
    static void Stop();
};

} // namespace engine
