/*
 * Turns a recording into text and back: one JSON object per line, first the header, then the
 * frames that had something to tell, then an end line. The writers leave out fields that did not
 * change or are empty, and Read takes a missing field as exactly that, so both sides must agree on
 * keys, element order and bit meanings. The helpers for store, body and digest come in pairs for
 * the same reason. Bad data met while reading surfaces as a JSON exception or a failed check, and
 * Read turns either into a message with the line number.
 */
#include "engine/replay/RunRecording.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace engine {

using nlohmann::json;

namespace {

// A number kept to `digits` significant digits, so that the line holds the short form: 9 give a
// float back exactly, 10 a pixel position as a fraction of the screen.
double Short(double v, int digits)
{
    // Printing and parsing back gives the double nearest to the short text: a float step of 1/60
    // is 0.01666666753590107 as a double and becomes 0.0166666675, which still converts to the
    // same float.
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return std::strtod(text, nullptr);
}

json StoreJson(const std::vector<std::pair<std::string, PlayerPrefs::Value>>& store)
{
    // Each value with its kind, as the store keeps them: ["i", 5], ["f", 0.5], ["s", "text"].
    json out = json::object();
    for (const auto& [key, value] : store) {
        if (auto* i = std::get_if<int>(&value)) out[key] = json::array({"i", *i});
        else if (auto* f = std::get_if<float>(&value)) out[key] = json::array({"f", Short(*f, 9)});
        else out[key] = json::array({"s", std::get<std::string>(value)});
    }
    return out;
}

bool StoreFrom(const json& j, std::vector<std::pair<std::string, PlayerPrefs::Value>>& out)
{
    if (!j.is_object()) return false;
    // Appends to `out` as it goes, so after a false return the entries before the damaged one are
    // still there.
    for (const auto& [key, v] : j.items()) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_string()) return false;
        std::string kind = v[0];
        // The letter decides the type, not the look of the number: "f" accepts a whole number too,
        // while "i" refuses a fraction.
        if (kind == "i" && v[1].is_number_integer()) out.emplace_back(key, int(v[1].get<int64_t>()));
        else if (kind == "f" && v[1].is_number()) out.emplace_back(key, float(v[1].get<double>()));
        else if (kind == "s" && v[1].is_string()) out.emplace_back(key, v[1].get<std::string>());
        else return false;
    }
    return true;
}

// A body as text when it is UTF-8, else as {"hex": "..."}: an answer comes back byte for byte.
json BodyJson(const std::string& body)
{
    // Dumped only as a test, with the result thrown away: the default error handling throws on
    // invalid UTF-8. The line itself is dumped later with replacement, which would silently alter
    // such a body.
    try {
        (void)json(body).dump();
        return body;
    } catch (const json::exception&) {
        static const char* digits = "0123456789abcdef";
        std::string hex;
        hex.reserve(body.size() * 2);
        // Unsigned, so that bytes from 0x80 up give an index of 0 to 15 and not a negative one.
        // Byte 0xc3 becomes "c3".
        for (unsigned char c : body) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return json{{"hex", hex}};
    }
}

std::string BodyFrom(const json& j)
{
    // The reverse of BodyJson. A value that is neither a string nor an object with "hex" throws
    // from the library, and the checks below throw the same family of exceptions, so Read needs a
    // single handler.
    if (j.is_string()) return j.get<std::string>();
    std::string hex = j.at("hex").get<std::string>(), out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw json::other_error::create(501, "a body in hex holds a character that is not a hex digit", nullptr);
    };
    // Checked before the loop, which takes the digits in pairs and would otherwise read past the
    // last one. "c3" gives 12 << 4 | 3, which is 0xc3.
    if (hex.size() % 2) throw json::other_error::create(501, "a body in hex has an odd length", nullptr);
    for (size_t i = 0; i < hex.size(); i += 2) out += char(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return out;
}

json DigestJson(const StateDigest& d)
{
    // The keys must match those in DigestFrom, which requires all six. The hashes are written as
    // unsigned integers and keep all 64 bits.
    return {{"clock", d.scaledClock}, {"draws", d.randomDraws}, {"objects", d.objects},
            {"poses", d.poses}, {"store", d.store}, {"scene", d.scene}};
}

StateDigest DigestFrom(const json& j)
{
    StateDigest d;
    d.scaledClock = j.at("clock").get<double>();
    d.randomDraws = j.at("draws").get<uint64_t>();
    d.objects = j.at("objects").get<long>();
    d.poses = j.at("poses").get<uint64_t>();
    d.store = j.at("store").get<uint64_t>();
    d.scene = j.at("scene").get<std::string>();
    return d;
}

} // namespace

std::string StateDigest::Difference(const StateDigest& r) const
{
    // This digest is the recorded one and `r` the replayed one; an empty result means that no
    // difference was found.
    std::string out;
    auto add = [&](const std::string& field, const std::string& a, const std::string& b) {
        if (a == b) return;
        out += (out.empty() ? "" : "; ") + field + " " + a + " recorded, " + b + " replayed";
    };
    char a[40], b[40];
    // The clocks are compared as printed, so a difference that vanishes at six decimals does not
    // count: 12.3456781 and 12.3456783 both read 12.345678.
    std::snprintf(a, sizeof a, "%.6f", scaledClock);
    std::snprintf(b, sizeof b, "%.6f", r.scaledClock);
    add("scaled time", a, b);
    add("random numbers drawn", std::to_string(randomDraws), std::to_string(r.randomDraws));
    add("live objects", std::to_string(objects), std::to_string(r.objects));
    add("scene", "\"" + scene + "\"", "\"" + r.scene + "\"");
    // Only hashes are kept of poses and stored values, so the text can say that they differ but
    // not where.
    if (poses != r.poses) out += std::string(out.empty() ? "" : "; ") + "object poses differ";
    if (store != r.store) out += std::string(out.empty() ? "" : "; ") + "stored values differ";
    return out;
}

std::string RunRecording::HeaderLine(const RecordingHeader& h)
{
    json j = {{"format", MAGIC}, {"version", VERSION}, {"build", h.build}, {"args", h.args}, {"seed", h.seed},
              {"assets", h.assetsHash}, {"store", StoreJson(h.store)}, {"clock", h.clock},
              {"utcOffset", h.utcOffsetSeconds}, {"screen", {h.width, h.height}}, {"platform", h.platform}};
    // Left out for a recording that starts at frame 0, which is what Read assumes when the key is
    // absent.
    if (h.firstFrame > 0) j["firstFrame"] = h.firstFrame;
    // Invalid UTF-8 in a string is replaced instead of throwing, so an odd argument cannot stop
    // the recording. The dump escapes line breaks inside strings, which keeps the object on one
    // line.
    return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string RunRecording::FrameLine(const RecordedFrame& f)
{
    json j = {{"f", f.frame}};
    if (f.dt) j["dt"] = Short(*f.dt, 9);
    if (f.pointer) {
        const RecordedPointer& p = *f.pointer;
        // Bit 0 is down, bit 1 pressed, bit 2 released: the frame of a press holds 1 | 2 = 3, and
        // the frame of a plain release holds 4.
        j["p"] = {int(p.down) | int(p.pressed) << 1 | int(p.released) << 2, Short(p.u, 10), Short(p.v, 10)};
    }
    if (f.keys) j["k"] = f.keys;
    if (f.paused) j["bg"] = *f.paused;
    if (f.screen) j["scr"] = {f.screen->first, f.screen->second};
    if (f.clock) j["clk"] = *f.clock;
    // The key comes into being with the first push_back, which turns a null value into an array,
    // so a frame without messages has no "a"; answers and "h" work the same way.
    for (const auto& m : f.android) j["a"].push_back({m.receiver, m.method, m.text});
    for (const auto& a : f.http) {
        // Read takes these seven by position, so a new element belongs at the end and needs a
        // matching read.
        j["h"].push_back({a.serial, a.atStart, a.url, a.response.connectionError, a.response.status, a.response.error,
                          BodyJson(a.response.body)});
    }
    if (!f.entropy.empty()) j["e"] = f.entropy;
    if (f.digest) j["d"] = DigestJson(*f.digest);
    return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

long RunRecording::UtcOffset(int64_t unixSeconds)
{
    // Seconds east of UTC in the local zone at that moment, daylight saving included.
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return long(local.tm_gmtoff);
}

void RunRecording::UseUtcOffset(long offset)
{
    // When the machine's offset already matches right now, its own zone stays in force, including
    // any daylight saving changes; otherwise a zone with one fixed offset replaces it.
    if (UtcOffset(std::time(nullptr)) == offset) return;
    // The sign is written separately, so the parts come from the absolute value: 19800 (UTC+5:30)
    // gives 5, 30 and 0, hence "<REC>-5:30:00".
    long a = offset < 0 ? -offset : offset;
    char tz[40];
    // POSIX counts the offset west of UTC: UTC+8 is "<REC>-8".
    std::snprintf(tz, sizeof tz, "<REC>%c%ld:%02ld:%02ld", offset < 0 ? '+' : '-', a / 3600, a % 3600 / 60, a % 60);
    // Changes the environment of the whole process, so it belongs before other threads that may
    // read it; tzset makes the C library take up the new zone.
    setenv("TZ", tz, 1);
    tzset();
}

std::string RunRecording::EndLine(long frames) { return json{{"end", frames}}.dump() + "\n"; }

bool RunRecording::Read(const std::string& file, Contents& out, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Emptied first, so nothing from an earlier read remains; after a failure it holds whatever
    // was read up to the bad line.
    out = {};
    size_t at = 0;
    long lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = file + " line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        // A last line without its end was being written when the run was killed.
        if (nl == std::string::npos) break;
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        // Parsed without exceptions: broken JSON comes back as a discarded value and gets its own
        // message.
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a line of a recording");
        try {
            if (lineNo == 1) {
                // Format and version are checked before any other field, so a file of another
                // version is reported as such and not as one with missing fields.
                if (j.value("format", "") != MAGIC) return fail("not a dartslice recording");
                int version = j.value("version", 0);
                if (version != VERSION) {
                    return fail("recorded in format version " + std::to_string(version) + "; this build replays version " +
                                std::to_string(VERSION) + " only");
                }
                RecordingHeader& h = out.header;
                h.version = version;
                h.build = j.at("build").get<std::string>();
                h.args = j.at("args").get<std::vector<std::string>>();
                h.seed = j.at("seed").get<uint64_t>();
                h.assetsHash = j.at("assets").get<std::string>();
                if (!StoreFrom(j.at("store"), h.store)) return fail("the stored values are damaged");
                h.clock = j.at("clock").get<int64_t>();
                h.utcOffsetSeconds = j.at("utcOffset").get<long>();
                h.width = j.at("screen").at(0).get<int>();
                h.height = j.at("screen").at(1).get<int>();
                h.firstFrame = j.value("firstFrame", 0L);
                h.platform = j.value("platform", std::string("desktop"));
                if (h.width <= 0 || h.height <= 0 || h.width > 16384 || h.height > 16384) return fail("the screen size is out of range");
                continue;
            }
            // Nothing after the end line is read. A file without one still loads, as a run that
            // was cut short, and leaves endFrame as it was.
            if (j.contains("end")) {
                out.endFrame = j.at("end").get<long>();
                break;
            }
            RecordedFrame f;
            // Frame numbers must rise strictly but may have gaps, since frames with nothing to
            // tell are not written: 4 then 9 is fine, 9 then 9 is refused.
            f.frame = j.at("f").get<long>();
            if (f.frame < out.header.firstFrame || (!out.frames.empty() && f.frame <= out.frames.back().frame))
                return fail("frame " + std::to_string(f.frame) + " is out of order");
            if (j.contains("dt")) {
                // Zero is allowed, and so is a long hitch of up to 10 seconds.
                double dt = j["dt"].get<double>();
                if (!(dt >= 0 && dt <= 10)) return fail("a time step out of range");
                f.dt = float(dt);
            }
            if (j.contains("p")) {
                const json& p = j["p"];
                int bits = p.at(0).get<int>();
                f.pointer = RecordedPointer{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, p.at(1).get<double>(), p.at(2).get<double>()};
            }
            if (j.contains("k")) f.keys = j["k"].get<uint32_t>();
            if (j.contains("bg")) f.paused = j["bg"].get<bool>();
            if (j.contains("scr")) {
                int w = j["scr"].at(0).get<int>(), hgt = j["scr"].at(1).get<int>();
                if (w <= 0 || hgt <= 0 || w > 16384 || hgt > 16384) return fail("a screen size out of range");
                f.screen = std::pair{w, hgt};
            }
            if (j.contains("clk")) f.clock = j["clk"].get<int64_t>();
            if (j.contains("a")) {
                for (const json& m : j["a"]) f.android.push_back({m.at(0).get<std::string>(), m.at(1).get<std::string>(), m.at(2).get<std::string>()});
            }
            if (j.contains("h")) {
                for (const json& a : j["h"]) {
                    RecordedAnswer r;
                    r.serial = a.at(0).get<long>();
                    r.atStart = a.at(1).get<bool>();
                    r.url = a.at(2).get<std::string>();
                    r.response.connectionError = a.at(3).get<bool>();
                    r.response.status = a.at(4).get<long>();
                    r.response.error = a.at(5).get<std::string>();
                    // The body is either a string or a hex object; a damaged one throws and is
                    // reported below with its line number.
                    r.response.body = BodyFrom(a.at(6));
                    f.http.push_back(std::move(r));
                }
            }
            if (j.contains("e")) f.entropy = j["e"].get<std::vector<uint32_t>>();
            if (j.contains("d")) f.digest = DigestFrom(j["d"]);
            // Updated per frame, so it names the last frame line read even when the end line is
            // missing.
            out.lastFrame = f.frame;
            out.frames.push_back(std::move(f));
        } catch (const json::exception& e) {
            return fail(std::string("a field is missing or of the wrong kind (") + e.what() + ")");
        }
    }
    // No complete line was found, so not even a header was read; the loop ends without an error in
    // that case.
    if (lineNo == 0) {
        error = file + ": empty, or its first line is incomplete";
        return false;
    }
    return true;
}

} // namespace engine
