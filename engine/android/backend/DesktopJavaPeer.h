#pragma once
// Installs a Java receiver (com.vorpa.minigame.MessageMaster) in a desktop VM: around the Java
// desktop peer, driven by the same parsed peer file as the simulated side, or around any handler
// class with a constructor without arguments (tests bring their own).
#include "engine/android/backend/JniAndroidSide.h"
#include "engine/android/backend/SimulatedAndroidSide.h"

#include <string>
#include <vector>

namespace engine {

class DesktopJavaPeer {
public:
    // com.vorpa.minigame.DesktopPeer with the peer file's platform information and replies,
    // answering to the file's receiver and method. False (logged) when Java refuses.
    static bool Install(JavaVmHandle vm, SimulatedAndroidSide& config);
    // A new `handlerClass` (binary name, "a.b.C") behind the receiver.
    static bool InstallHandler(JavaVmHandle vm, const std::string& handlerClass, const std::string& receiver,
                               const std::string& method);
    // No receiver any more (waits for the reply thread of the one installed).
    static void Uninstall(JavaVmHandle vm);
    // The messages the installed desktop peer got so far, as Java saw them; empty for another handler.
    static std::vector<SimulatedAndroidSide::Sent> Received(JavaVmHandle vm);
};

} // namespace engine
