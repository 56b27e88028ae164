#pragma once
// The Android side of the application as the game sees it: the current activity's two methods
// and nothing else. Implementations: NoAndroidSide (desktop builds: no activity, the editor
// channel), SimulatedAndroidSide (a scripted peer for desktop runs and tests) and JniAndroidSide
// (the Java receiver through JNI: phones, and a desktop Java VM). Messages back from the Android
// side go through AndroidBridge::PostMessage.
#include <optional>
#include <string>

namespace engine {

class AndroidSide {
public:
    virtual ~AndroidSide() = default;
    // False when there is no current activity: sends do nothing and GetInfo gives "".
    virtual bool HasActivity() const = 0;
    // The activity's SendGameMessageToPlatform(int, String, long); an absent text is Java's null.
    // `serial` (0: none) names the request: the side's report of it carries it back as "iSerial".
    virtual void SendGameMessageToPlatform(int id, std::optional<std::string> text, long serial) = 0;
    // The activity's getInfo(): the platform information as JSON text.
    virtual std::string GetInfo() = 0;
    // Main thread, once per frame, before queued messages are delivered.
    virtual void Poll(double realTime, long frame) {}
    // The desktop's stand-in video screen `serial`, opened for this side, ended: watched (1) or
    // closed early (0). A serial the side does not know is ignored.
    virtual void VideoScreenEnded(long serial, int code) {}
};

} // namespace engine
