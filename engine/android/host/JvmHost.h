#pragma once
// The desktop's Java VM, for running the JNI side of the Android bridge without a phone. A process
// holds one VM: it is created on the first Start and never destroyed (a second one cannot be made,
// not even after destroying the first). The VM leaves process signals alone (-Xrs), checks every
// JNI call (-Xcheck:jni) and writes its crash logs where the settings say. Only this part of the
// engine opens the VM's library (on the first Start); the JNI side needs the headers only, as on
// a phone.
#include "engine/android/backend/JniAndroidSide.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class JvmHost {
public:
    struct Settings {
        std::vector<std::string> classPath; // folders of compiled classes
        bool checkJni = true;
        std::string errorFile;              // the VM's crash log; default in the temporary folder
    };
    // The build's compiled Java classes (the receiver and the desktop peer).
    static std::string BuiltClasses();

    // The process's VM, created with `settings` on the first call (later settings are ignored);
    // null (logged) when it cannot be created.
    static JavaVmHandle Start(const Settings& settings);
    static JavaVmHandle Vm();
    // Lines of the VM's own output that contain "WARNING" (its JNI checks), oldest first.
    static std::vector<std::string> Warnings();
    static void ClearWarnings();

    // The desktop game through the VM: the Java desktop peer driven by `peerFile` behind the JNI
    // side, made the bridge's side. A broken file or VM is logged and leaves no Android side.
    static bool UseDesktopPeer(const std::string& peerFile, std::function<void(int id, bool showing)> videoScreen);
};

} // namespace engine
