#pragma once
// A recorded run: a header that lets a replay start where the run started (build, options, seed,
// assets, the store's contents, clock and screen), then what came in from outside, frame by frame
// (real time step, pointer, keys, background changes, Android messages and HTTP answers as the
// game received them), with a digest of the game's state once a second. Stored as lines of JSON,
// one per frame that had anything new, written as they happen: a recording cut short by a kill
// still replays up to its last whole line.
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The pointer as a fraction of the screen (0..1 from the bottom-left), so a recording reads the
// same whatever the size it is replayed at.
struct RecordedPointer {
    bool down = false, pressed = false, released = false;
    double u = 0, v = 0;
    bool operator==(const RecordedPointer&) const = default;
};

struct RecordedMessage {
    std::string receiver, method, text;
};

struct RecordedAnswer {
    long serial = 0;       // the request's place among the run's requests, from 1
    bool atStart = false;  // it failed as it started (no transfer ever ran)
    std::string url;       // as requested (for the reader; replays match by serial)
    HttpResponse response;
};

// What a replay compares once a second. Each field names what differed when one does.
struct StateDigest {
    double scaledClock = 0;   // seconds of scaled time since the start
    uint64_t randomDraws = 0; // numbers drawn from the engine's generator
    long objects = 0;         // live objects of every loaded scene
    uint64_t poses = 0;       // hash of every object's local position, rotation and scale
    uint64_t store = 0;       // hash of every stored key and value
    std::string scene;        // the active scene
    bool operator==(const StateDigest&) const = default;
    // "objects 312 recorded, 311 replayed; ..." for the fields that differ.
    std::string Difference(const StateDigest& replayed) const;
};

struct RecordedFrame {
    long frame = 0;                         // counted from 0, the first frame of the run
    std::optional<float> dt;                // real seconds of this frame and of those after it
    std::optional<RecordedPointer> pointer; // when it differs from the last one (pressed and released cleared)
    uint32_t keys = 0;                      // bit k: KeyCode k went down in this frame
    std::optional<bool> paused;             // the game went to or came back from the background
    std::optional<std::pair<int, int>> screen;
    std::optional<int64_t> clock;           // the wall clock's Unix seconds from this frame on
    std::vector<RecordedMessage> android;
    std::vector<RecordedAnswer> http;
    std::vector<uint32_t> entropy;          // device numbers drawn (Random::DeviceEntropy)
    std::optional<StateDigest> digest;      // taken at the end of this frame

    bool Empty() const
    {
        return !dt && !pointer && !keys && !paused && !screen && !clock && android.empty() && http.empty() && entropy.empty() &&
               !digest;
    }
};

struct RecordingHeader {
    int version = 0;
    std::string build;                 // the executable's build stamp
    std::vector<std::string> args;     // the options that shape play, as given
    uint64_t seed = 0;
    std::string assetsHash;
    std::vector<std::pair<std::string, PlayerPrefs::Value>> store;
    int64_t clock = 0;                 // the wall clock's Unix seconds at the start
    long utcOffsetSeconds = 0;         // the device's time zone then
    int width = 0, height = 0;         // screen pixels at the start
    long firstFrame = 0;               // > 0: a bug report whose earlier frames were let go
    // Where the run was made: "desktop", "browser" (WebAssembly) or "android". Its compiler and
    // math library decide the last bits of play, so a recording replays exactly only on the same
    // kind (a file without the field is a desktop one: the only kind that recorded before).
    std::string platform = "desktop";
};

class RunRecording {
public:
    static constexpr int VERSION = 1;
    static constexpr const char* MAGIC = "dartslice-recording";

    static std::string HeaderLine(const RecordingHeader& header);
    static std::string FrameLine(const RecordedFrame& frame);
    // The last line of a run that ended normally: how many frames it ran.
    static std::string EndLine(long frames);

    struct Contents {
        RecordingHeader header;
        std::vector<RecordedFrame> frames; // in frame order
        long endFrame = -1;                // frames the run ran; -1 when it was cut short
        long lastFrame = -1;               // the last frame with a line
    };
    // Seconds east of UTC of the device's time zone at `unixSeconds`.
    static long UtcOffset(int64_t unixSeconds);
    // Makes the local time of this process that of a zone `offset` seconds east of UTC, when it
    // is not already (a replay shows the recorded run's local dates and hours).
    static void UseUtcOffset(long offset);

    // Reads a recording; false with a reason (the file, the line, what is wrong). An old format
    // or a damaged line is refused; a last line cut off mid-way (a kill) is left out.
    static bool Read(const std::string& file, Contents& out, std::string& error);
};

} // namespace engine
