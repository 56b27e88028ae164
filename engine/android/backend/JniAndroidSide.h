#pragma once
// The Android side through JNI: the game's calls go to the Java receiver
// com.vorpa.minigame.MessageMaster (the current activity's SendGameMessageToPlatform and getInfo),
// its replies come back through a native method registered on that class and are queued to the
// main thread by AndroidBridge. Class and method ids are found once (on a phone in the library's
// load hook, where the application's classes are visible) and kept as global references. Every
// Java exception is cleared and logged; nothing is thrown across the boundary either way. Texts
// cross as UTF-16 converted by ourselves (see Utf16.h).
//
// On a phone the VM comes from JNI_OnLoad (LoadedVm); on the desktop from JvmHost, which also
// installs a Java peer driven by a peer file.
#include "engine/android/AndroidSide.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace engine {

// A JavaVM*, opaque so that headers need no JNI header (the JDK's and the NDK's name its struct
// differently).
using JavaVmHandle = void*;

class JniAndroidSide final : public AndroidSide {
public:
    // The side behind the VM's current receiver (MessageMaster.current()). Null (logged) when the
    // classes cannot be found or the thread cannot reach the VM; a side without activity when no
    // receiver is installed.
    static std::unique_ptr<JniAndroidSide> Connect(JavaVmHandle vm);
    // The VM that loaded this library (phones); null when no VM did.
    static JavaVmHandle LoadedVm();

    ~JniAndroidSide() override;
    JniAndroidSide(const JniAndroidSide&) = delete;
    JniAndroidSide& operator=(const JniAndroidSide&) = delete;

    bool HasActivity() const override { return activity != nullptr; }
    void SendGameMessageToPlatform(int id, std::optional<std::string> text, long serial) override;
    std::string GetInfo() override;
    // Gives the Java side the frame's real time and number, and runs what its threads left for the
    // main thread (video screens, log lines).
    void Poll(double realTime, long frame) override;
    // Tells the Java handler how the stand-in video screen it asked for ended.
    void VideoScreenEnded(long serial, int code) override;

    // Called with (message id, true) when the Java peer starts a video (its video hook, or the
    // stand-in screen it asked for) and (id, false) when that ends (main thread, from Poll).
    std::function<void(int id, bool showing)> videoScreen;
    // The stand-in video screen the Java peer asked for, while it is up.
    StandInVideoScreen* ShownVideoScreen() const { return showing ? showing->screen.Get() : nullptr; }
    // Uninstall the Java receiver when this side goes (set by the desktop host that installed it),
    // so that no reply of this run reaches a later one.
    bool ownsReceiver = false;

private:
    JniAndroidSide(JavaVmHandle vm, void* activity) : vm(vm), activity(activity) {}
    struct Showing {
        long serial;
        int id;
        Ref<StandInVideoScreen> screen;
    };
    JavaVmHandle vm;
    void* activity; // the receiver as a global reference (jobject), or null
    std::optional<Showing> showing;
};

} // namespace engine
