#pragma once
// Lasting storage for the browser build: the data folder is an IndexedDB-backed file system
// (Emscripten's IDBFS). Files live in memory while the game runs; Flush copies them to IndexedDB,
// which keeps them across reloads and closed tabs.
#include <string>

namespace engine {

class BrowserStorage {
public:
    // Mounts `dir` and starts loading what earlier visits stored there; Ready() says when that
    // is done (the preference store must not open before).
    static void Mount(const std::string& dir);
    static bool Ready();
    // Starts copying the folder to IndexedDB. A flush asked for while one runs is done right
    // after it, so the last save always reaches storage. The page reads the progress from
    // Module.dartsliceStorage (saves asked, saves stored).
    static void Flush();
};

} // namespace engine
