#pragma once
// Linked GL programs kept on disk as the driver's own binaries, one file per program in a folder
// (the data folder's "shaders"), so that a later start loads a program instead of compiling it.
// A file is taken only when it was written by the same driver (vendor, renderer, version) for the
// same sources and is whole; anything else (another driver or build, a cut-short or damaged file,
// a binary the driver refuses) is logged with its reason, and the program is compiled and its
// file written again. Needs the current GL context of the caller.
//
// A file: "DSGLPROG", u32 layout (1), u32 key length, the key (driver and sources), u32 binary
// format, u32 binary length, u64 FNV-1a hash of the binary, the binary (numbers little-endian).
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ProgramCache {
public:
    // Files larger than this are refused unread.
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;

    // `folder` empty: no files, every program is compiled.
    explicit ProgramCache(std::string folder);

    // The linked program of these sources, named `name` in log lines and as its file; 0 with
    // `error` set when the sources do not compile or link.
    unsigned Build(const char* name, const char* vs, const char* fs, std::string& error);

    // Whether the last Build loaded its program from its file.
    bool LastWasCached() const { return lastCached; }
    // The file of the program `name` ("" without a folder).
    std::string FileOf(const char* name) const;

private:
    unsigned Load(const char* name, const std::string& key);
    void Store(const char* name, const std::string& key, unsigned program);
    std::string Key(const char* vs, const char* fs) const;

    std::string folder;
    bool usable = false; // the driver offers a binary format
    bool lastCached = false;
    [[maybe_unused]] bool storeFailed = false; // logged once (no files in the browser)
};

} // namespace engine
