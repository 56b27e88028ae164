/*
 * Turns the command line into the Options value a run is set up from. ParseOptions goes through
 * the arguments once, left to right: flags set a field, options with a value pull the next
 * argument, and numbers pass through ParseLong or ParseDouble and a range check before they are
 * stored. On the way it copies the arguments that shape play into playArgs, which a recording
 * keeps in its header and a replay feeds back through the same function. Rules that span several
 * options are settled after the loop.
 */
#include "app/Options.h"
#include "app/PressScript.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Accepts a whole decimal number or nothing: `end` must reach the closing zero byte, so "12x"
// fails at the x, and "" fails because strtol consumed nothing and left `end` at `s`. `out` is
// written only on success.
bool ParseLong(const char* s, long& out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || end == s) return false;
    out = v;
    return true;
}

// Same whole-string rule as ParseLong: "0.5" and "1e-2" pass, "0.5s" does not. strtod takes its
// decimal point from the current locale, so setting one with a decimal comma before parsing would
// change what passes.
bool ParseDouble(const char* s, double& out)
{
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (!end || *end != '\0' || end == s) return false;
    out = v;
    return true;
}

} // namespace

std::string UsageText()
{
    // The defaults named here (540x960, 1/60, 300) are plain text that repeats the initialisers in
    // Options, so a change to one needs the other.
    return "Usage: dartslice [options]\n"
           "  --headless            no window, no GPU, no sound: a fixed step per frame\n"
           "  --offscreen           render real frames without a display (SDL offscreen driver)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of scaled game time\n"
           "  --fixed-dt S          real seconds per frame in headless and offscreen runs (default 1/60)\n"
           "  --data-dir DIR        where the saved progress lives (default $XDG_DATA_HOME/dartslice)\n"
           "  --assets DIR          use another resource folder\n"
           "  --scene NAME          start in the named scene\n"
           "  --dump-scene NAME     print a scene's objects and fields as JSON and exit\n"
           "  --seed N              seed the random generator\n"
           "  --screenshot FILE@N   save frame N as a PNG (repeatable)\n"
           "  --snapshot FILE@N     write the live scene at frame N as JSON, in --dump-scene's format\n"
           "                        with the values it has then (repeatable; also headless)\n"
           "  --mode 1|2|3          store the game mode (1 levels, 2 infinite, 3 second level set)\n"
           "  --start               press the start control of the game scene\n"
           "  --autoplay            let the built-in player swipe\n"
           "  --levels N            autoplay stops after N levels won\n"
           "  --summary             print one JSON line with the run's results at exit\n"
           "  --press PATH          press the button at scene PATH (as --dump-scene shows it) once it\n"
           "                        has been up for 0.5 s after the previous press (repeatable);\n"
           "                        --press key:Escape presses the back key instead\n"
           "  --services FILE       addresses of the HTTP services (default <assets>/Settings/Services.json)\n"
           "  --android FILE        simulate the Android side as configured in FILE (default and \"none\":\n"
           "                        no Android side, the editor channel)\n"
           "  --android jvm:FILE    the same peer file answered by the Java peer, through JNI in a Java VM\n"
           "  --variety             autoplay also buys upgrades, takes coin offers and switches modes\n"
           "  --human               autoplay plays at a person's speed: a throw per 0.8 s at most, a\n"
           "                        reaction delay before each new target, aim noise (seeded)\n"
           "  --print-saves         print one line per committed save of the progress (for kill tests)\n"
           "  --sample FILE         write samples of memory and live counts to FILE as JSON\n"
           "  --sample-every N      frames between two samples (default 300)\n"
           "  --record FILE         write the run to FILE as it happens (replayable with --replay)\n"
           "  --replay FILE         run a recorded run again, headless unless --offscreen is given;\n"
           "                        ends with the recorded run's summary and store (--data-dir: where)\n"
           "  --report-on-exit      write a bug report (the last minutes of play, replayable) to the\n"
           "                        data folder's reports/ at exit\n"
           "  --clip FILE@N         with --replay --offscreen: render 4 s from frame N as an animated\n"
           "                        WebP clip (360x640, 20 frames a second) to FILE, then stop\n"
           "  --clip-level N        the level number written on the clip\n"
           "  --help                this text\n";
}

// An empty variable counts as unset: XDG_DATA_HOME=/data gives /data/dartslice, an empty one falls
// through to HOME, and with neither the folder is relative to the working directory. ReplayOptions
// compares a run's folder with this result to decide whether the replay needs a temporary one.
std::string DefaultDataDir()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/dartslice";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/dartslice";
    return ".dartslice";
}

namespace {
// Options that say how a run is watched, stored or stopped, not how it plays: a recording leaves
// them out, and its replay takes them from its own command line.
const std::set<std::string>& NotPlay()
{
    // An option missing from this set is recorded, so a new one belongs here unless it changes
    // play. --clip shows why: a replay parses the recorded arguments without --replay or
    // --offscreen, and a recorded --clip would fail the check at the end of ParseOptions.
    static const std::set<std::string> s = {"--headless", "--offscreen", "--window", "--frames", "--seconds", "--fixed-dt",
                                            "--data-dir", "--screenshot", "--snapshot", "--summary", "--print-saves",
                                            "--sample", "--sample-every", "--record", "--replay", "--report-on-exit",
                                            "--clip", "--clip-level", "--help", "-h", "--dump-scene"};
    return s;
}
} // namespace

// Reading starts at argv[1], which is why ReplayOptions puts a program name before the recorded
// arguments. `--mode 2 --frames 100 --start` gives mode 2, frames 100, start true and playArgs
// {--mode, 2, --start}. A repeated single-value option keeps its last value, while screenshots,
// snapshots and presses add up. On false, `o` may already be partly filled.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const int first = i;
        // The destructor runs at the end of each pass, before ++i, and copies the option together
        // with its value. `i` is a reference because `next` moves it: with --mode at 3 and its
        // value at 4, first is 3 and i is 4, so both are kept. `a` must be declared before `keep`
        // to be still alive then.
        struct KeepPlayArgs {
            Options& o;
            char** argv;
            const std::string& a;
            const int& first;
            const int& i;
            ~KeepPlayArgs()
            {
                if (!NotPlay().count(a))
                    for (int k = first; k <= i; ++k) o.playArgs.push_back(argv[k]);
            }
        } keep{o, argv, a, first, i};
        // Moves `i` onto the value so that the loop does not read it as an option. Whatever
        // follows is taken, even another option: `--frames --start` hands "--start" to ParseLong,
        // which rejects it.
        auto next = [&](const char*& v) {
            if (i + 1 >= argc) { error = "missing value after " + a; return false; }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        double d = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--summary") o.summary = true;
        else if (a == "--start") o.start = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            if (!next(v)) return false;
            // Negative counts are refused because -1 in `frames` means no limit; 0 is accepted.
            if (!ParseLong(v, n) || n < 0) { error = "--frames needs a count"; return false; }
            o.frames = n;
        } else if (a == "--seconds") {
            if (!next(v)) return false;
            if (!ParseDouble(v, d) || d < 0) { error = "--seconds needs a number of seconds"; return false; }
            o.seconds = d;
        } else if (a == "--fixed-dt") {
            if (!next(v)) return false;
            if (!ParseDouble(v, d) || d <= 0 || d > 1) { error = "--fixed-dt needs seconds between 0 and 1"; return false; }
            o.fixedDt = d;
        } else if (a == "--data-dir") {
            if (!next(v)) return false;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!next(v)) return false;
            o.assetsDir = v;
        } else if (a == "--scene") {
            if (!next(v)) return false;
            o.scene = v;
        } else if (a == "--dump-scene") {
            if (!next(v)) return false;
            o.dumpScene = v;
        } else if (a == "--seed") {
            if (!next(v)) return false;
            if (!ParseLong(v, n)) { error = "--seed needs a number"; return false; }
            // hasSeed keeps an explicit `--seed 0` apart from no seed, for which a recording notes
            // 12345. A negative number wraps: -1 becomes 18446744073709551615.
            o.hasSeed = true;
            o.seed = uint64_t(n);
        } else if (a == "--window") {
            if (!next(v)) return false;
            int w = 0, h = 0;
            // Both numbers must be read, so "540x" yields one and fails. Each side may be 64 to
            // 8192, ends included.
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window needs WxH, e.g. 540x960";
                return false;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--screenshot") {
            if (!next(v)) return false;
            std::string s = v;
            auto at = s.rfind('@');
            if (at == std::string::npos || at == 0 || !ParseLong(s.c_str() + at + 1, n) || n < 0) {
                error = "--screenshot needs FILE@FRAME";
                return false;
            }
            o.screenshots.push_back({s.substr(0, at), n});
        } else if (a == "--snapshot") {
            if (!next(v)) return false;
            std::string s = v;
            auto at = s.rfind('@');
            if (at == std::string::npos || at == 0 || !ParseLong(s.c_str() + at + 1, n) || n < 0) {
                error = "--snapshot needs FILE@FRAME";
                return false;
            }
            o.snapshots.push_back({s.substr(0, at), n});
        } else if (a == "--mode") {
            if (!next(v)) return false;
            // 0 is refused because the field uses it for "no mode given".
            if (!ParseLong(v, n) || n < 1 || n > 3) { error = "--mode needs 1, 2 or 3"; return false; }
            o.mode = int(n);
        } else if (a == "--press") {
            if (!next(v)) return false;
            // v[1] is read only once v[0] is known to be '/', so an empty value is refused without
            // reading past its end. A bare "/" names no object and is refused too.
            if (std::string_view(v) != PressScript::BACK_KEY && (v[0] != '/' || v[1] == '\0')) { error = "--press needs a scene path, e.g. /Canvas/EndUI/WinObj/WinHomeButton, or key:Escape"; return false; }
            o.presses.push_back(v);
        } else if (a == "--variety") {
            o.variety = true;
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--print-saves") {
            o.printSaves = true;
        } else if (a == "--levels") {
            if (!next(v)) return false;
            if (!ParseLong(v, n) || n < 1) { error = "--levels needs a positive count"; return false; }
            o.levels = int(n);
        // --- net/android
        } else if (a == "--services") {
            if (!next(v)) return false;
            o.servicesFile = v;
        } else if (a == "--android") {
            if (!next(v)) return false;
            o.androidFile = std::strcmp(v, "none") == 0 ? "" : v; // "none": the editor channel, as without the option
        // --- end net/android
        // --- recording
        } else if (a == "--record") {
            if (!next(v)) return false;
            o.recordFile = v;
        } else if (a == "--replay") {
            if (!next(v)) return false;
            o.replayFile = v;
        } else if (a == "--report-on-exit") {
            o.reportOnExit = true;
        } else if (a == "--clip") {
            if (!next(v)) return false;
            std::string s = v;
            auto at = s.rfind('@');
            if (at == std::string::npos || at == 0 || !ParseLong(s.c_str() + at + 1, n) || n < 0) {
                error = "--clip needs FILE@FRAME";
                return false;
            }
            o.clipFile = s.substr(0, at);
            o.clipFrom = n;
        } else if (a == "--clip-level") {
            if (!next(v)) return false;
            if (!ParseLong(v, n) || n < 0 || n > 1000000) { error = "--clip-level needs a level number"; return false; }
            o.clipLevel = int(n);
        // --- end recording
        // --- soak
        } else if (a == "--sample") {
            if (!next(v)) return false;
            o.sampleFile = v;
        } else if (a == "--sample-every") {
            if (!next(v)) return false;
            if (!ParseLong(v, n) || n < 1) { error = "--sample-every needs a positive frame count"; return false; }
            o.sampleEvery = n;
        // --- end soak
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    // Checked after the loop so that the three options may come in any order.
    if (!o.clipFile.empty() && (o.replayFile.empty() || !o.offscreen)) {
        error = "--clip renders a replay: it needs --replay FILE and --offscreen";
        return false;
    }
    return true;
}
