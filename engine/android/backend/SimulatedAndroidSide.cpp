#include "engine/android/backend/SimulatedAndroidSide.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// Reads an optional member of the wanted kind; a member of another kind is logged and ignored.
template <class T, class Check>
bool Member(const json& obj, const char* key, T& out, Check isKind, const std::string& where)
{
    // An absent member counts as success and leaves the default in `out`; only a member of the
    // wrong kind gives false.
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!isKind(*it)) {
        Debug::LogError("Simulated Android side: " + where + ": \"" + key + "\" has the wrong type");
        return false;
    }
    out = it->get<T>();
    return true;
}

bool IsText(const json& j) { return j.is_string(); }
// The value is read as long long first, so 3000000000 is refused instead of being cut down to an
// int. 1.0 is refused too, since the parser stores it as a floating-point number.
bool IsInt(const json& j) { return j.is_number_integer() && j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX; }
bool IsNumber(const json& j) { return j.is_number(); }
bool IsBool(const json& j) { return j.is_boolean(); }

// A scripted flood would only stall the game: a few repeats show every fault.
constexpr int MAX_REPEAT = 100;
// The longest delay, video or interval a reply may ask for: beyond it a number would only overflow
// the clocks it is converted to.
constexpr double MAX_SECONDS = 3600;

} // namespace

std::unique_ptr<SimulatedAndroidSide> SimulatedAndroidSide::FromFile(const std::string& filePath)
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Debug::LogError("Simulated Android side: cannot read " + filePath);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), filePath);
}

std::unique_ptr<SimulatedAndroidSide> SimulatedAndroidSide::FromJson(const std::string& text, const std::string& where)
{
    if (std::string deep = JsonNestingProblem(text); !deep.empty()) {
        Debug::LogError("Simulated Android side: " + where + ": " + deep);
        return nullptr;
    }
    // The arguments turn exceptions off and let comments in the file pass. Malformed text
    // therefore comes back as a discarded value, which the next test catches.
    json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Simulated Android side: " + where + " is not a JSON object");
        return nullptr;
    }
    auto peer = std::make_unique<SimulatedAndroidSide>();
    // The results are ignored here on purpose of leniency: a wrong type is logged, the default
    // stays and the peer is still built.
    Member(doc, "channel", peer->channel, IsInt, where);
    Member(doc, "serverType", peer->serverType, IsText, where);
    Member(doc, "company", peer->company, IsText, where);
    Member(doc, "contact", peer->contact, IsText, where);
    Member(doc, "receiver", peer->receiver, IsText, where);
    Member(doc, "method", peer->method, IsText, where);
    if (auto info = doc.find("info"); info != doc.end()) {
        if (info->is_string()) peer->infoText = info->get<std::string>();
        else Debug::LogError("Simulated Android side: " + where + ": \"info\" must be a text");
    }
    if (auto list = doc.find("replies"); list != doc.end()) {
        if (!list->is_object()) {
            Debug::LogError("Simulated Android side: " + where + ": \"replies\" must map message ids to replies");
        } else {
            for (auto& [key, value] : list->items()) {
                std::string at = where + ": reply " + key;
                char* end = nullptr;
                // The whole key must be used up: "12a" stops at the 'a' and is refused. An empty
                // key would also end on the terminator, hence its own test.
                long id = std::strtol(key.c_str(), &end, 10);
                if (key.empty() || *end != '\0' || id < INT_MIN || id > INT_MAX) {
                    Debug::LogError("Simulated Android side: " + at + ": the key must be a message id");
                    continue;
                }
                if (!value.is_object()) {
                    Debug::LogError("Simulated Android side: " + at + " must be an object");
                    continue;
                }
                Reply r;
                std::string raw;
                // The chain stops at the first wrong member, and the whole reply is then skipped,
                // so its id goes unanswered while the other replies still load.
                bool ok = Member(value, "code", r.code, IsInt, at) && Member(value, "delay", r.delay, IsNumber, at) &&
                          Member(value, "video", r.video, IsBool, at) && Member(value, "text", raw, IsText, at) &&
                          Member(value, "screen", r.screen, IsBool, at) && Member(value, "seconds", r.seconds, IsNumber, at) &&
                          Member(value, "repeat", r.repeat, IsInt, at) && Member(value, "interval", r.interval, IsNumber, at) &&
                          Member(value, "echo", r.echo, IsBool, at);
                if (!ok) continue;
                for (auto [field, v] : {std::pair<const char*, double*>{"delay", &r.delay}, {"seconds", &r.seconds},
                                        {"interval", &r.interval}}) {
                    // Negative times become 0 without a log line; only values above the limit are
                    // reported.
                    if (*v < 0) *v = 0;
                    if (*v > MAX_SECONDS) {
                        Debug::LogError("Simulated Android side: " + at + ": \"" + field + "\" above " +
                                        std::to_string(int(MAX_SECONDS)) + " s, " + std::to_string(int(MAX_SECONDS)) + " s used");
                        *v = MAX_SECONDS;
                    }
                }
                if (r.repeat < 0) r.repeat = 0;
                if (r.repeat > MAX_REPEAT) {
                    Debug::LogError("Simulated Android side: " + at + ": \"repeat\" above " + std::to_string(MAX_REPEAT) + ", " +
                                    std::to_string(MAX_REPEAT) + " used");
                    r.repeat = MAX_REPEAT;
                }
                // Presence decides, not content: an empty "text" still replaces the JSON report.
                if (value.contains("text")) r.text = raw;
                // Keys such as "0201" and "201" name the same id, and the one read later replaces
                // the earlier.
                peer->replies[int(id)] = r;
            }
        }
    }
    return peer;
}

void SimulatedAndroidSide::SendGameMessageToPlatform(int id, std::optional<std::string> text, long serial)
{
    // Recorded before the lookup, so SentMessages also holds requests that get no reply or are
    // ignored.
    sent.push_back({id, std::move(text), serial});
    auto it = replies.find(id);
    if (it == replies.end()) return;
    const Reply& r = it->second;
    if (!r.screen) {
        Schedule(id, serial, r.code, r, Time::realtimeSinceStartup);
        if (r.video) {
            // A scripted video covers the app until its first report is delivered (one that never
            // reports leaves the game running).
            if (r.repeat > 0) Application::SetBackground(Application::VIDEO, true);
            if (videoScreen) videoScreen(id, true);
        }
        return;
    }
    if (showing) {
        // As a phone's ad service does: one video at a time.
        Debug::LogWarning("Simulated Android side: a video is already showing, request " + std::to_string(id) + " ignored");
        return;
    }
    // The screen gets a number of its own because the request's serial may be 0; VideoScreenEnded
    // compares against this one.
    long screen = nextSerial++;
    showing = Showing{screen, id, serial, r, StandInVideoScreen::Show(screen, id, r.seconds)};
    if (videoScreen) videoScreen(id, true);
}

void SimulatedAndroidSide::Schedule(int id, long serial, int code, const Reply& r, double from)
{
    json report{{"iMsgId", id}, {"iPararm1", code}};
    if (serial != 0 && r.echo) report["iSerial"] = serial;
    // A raw text goes out unchanged, so it carries neither the code nor the serial.
    std::string body = r.text ? *r.text : report.dump();
    // With delay 3, interval 0.5 and repeat 2, a start at 10 gives reports at 13 and 13.5. Only
    // the first one ends a scripted video; a screen reply is excluded because VideoScreenEnded
    // reports its end.
    for (int k = 0; k < r.repeat; ++k)
        pending.push_back({id, body, r.video && !r.screen && k == 0, from + r.delay + k * r.interval, Time::frameCount});
}

StandInVideoScreen* SimulatedAndroidSide::ShownVideoScreen() const { return showing ? showing->screen.Get() : nullptr; }

void SimulatedAndroidSide::VideoScreenEnded(long serial, int code)
{
    // A late or repeated end for a screen that is no longer the current one changes nothing.
    if (!showing || showing->serial != serial) return;
    Showing ended = std::move(*showing);
    // Cleared before the hook runs, so a new video request made from the hook is not turned away
    // as a second one.
    showing.reset();
    Schedule(ended.id, ended.requestSerial, code, ended.reply, Time::realtimeSinceStartup);
    if (videoScreen) videoScreen(ended.id, false);
}

std::string SimulatedAndroidSide::GetInfo()
{
    if (infoText) return *infoText;
    return json{{"mServertype", serverType}, {"mChannel", channel}, {"mCompany", company}, {"mQQ", contact}}.dump();
}

void SimulatedAndroidSide::Poll(double realTime, long frame)
{
    // A screen that went without ending (its scene torn down) counts as closed.
    if (showing && !showing->screen) VideoScreenEnded(showing->serial, 0);
    // Oldest first: replies due in the same frame arrive in the order they were asked for.
    std::vector<Due> due, waiting;
    // The small tolerance keeps rounding from delaying a report by a frame. Among reports due
    // together, queue order counts and not due time: one queued first for 10.2 precedes one queued
    // later for 10.1.
    for (Due& d : pending) (frame > d.sentFrame && realTime + 1e-9 >= d.at ? due : waiting).push_back(std::move(d));
    // The list is settled before any hook runs, so a send made from a hook joins `pending` without
    // disturbing the loop below.
    pending = std::move(waiting);
    for (Due& d : due) {
        if (d.video) {
            Application::SetBackground(Application::VIDEO, false);
            if (videoScreen) videoScreen(d.id, false);
        }
        AndroidBridge::Get().PostMessage(receiver, method, std::move(d.text));
    }
}

} // namespace engine
