#pragma once
// What the browser build tells the page it runs in.
#include <string>

namespace engine {

class BrowserPage {
public:
    // The game has ended and draws no more: `quit` when it ended as the player asked (the page
    // then says so), otherwise it could not start or stopped on an error, which `why` names
    // ("" when the log has it only). A browser tab cannot close itself, so the page takes over
    // and offers the way back in.
    static void GameEnded(bool quit, const std::string& why = "");
    // A file the page may offer for download is complete in the browser's file system: `kind`
    // "report" (a bug report, replayable) or "recording" (the run's --record file, ended).
    static void FileReady(const std::string& kind, const std::string& path);
    // Keeps the canvas's drawing size at `width` x `height` pixels whatever the page's layout
    // (a replay draws at the recorded screen's size); the page then shows it at that shape.
    static void KeepCanvasSize(int width, int height);
};

} // namespace engine
