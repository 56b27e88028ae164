/*
 * Creates the process's Java VM on demand and puts the simulated Android side behind JNI on top of
 * it. UseDesktopPeer reads the peer file, calls Start, installs the Java peer and connects a side,
 * which it hands to the bridge only when each step has worked. Start loads the VM library, passes
 * its options and keeps the result for later calls. The VM's own output comes back through
 * VmOutput, possibly on other threads, so its state has a lock of its own, apart from the one that
 * guards the VM pointer.
 */
#include "engine/android/host/JvmHost.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/android/backend/JniAndroidSide.h"
#include "engine/core/Debug.h"

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>

namespace engine {

namespace {

// Guards vm and is held throughout Start, so two threads making the first call cannot both create
// a VM.
std::mutex hostMutex;
JavaVM* vm = nullptr;
// What the VM printed. Its threads go on printing while the process exits, after the statics of
// this file would have been destroyed, so this lives on the heap for good.
struct VmOutputState {
    std::mutex mutex;
    std::string partialLine;
    std::vector<std::string> warnings;
};
VmOutputState& Output()
{
    static VmOutputState* state = new VmOutputState;
    return *state;
}

// Every line the VM prints passes here (any VM thread): echoed to stderr, warnings kept.
jint JNICALL VmOutput(FILE* stream, const char* format, va_list args)
{
    char buffer[2048];
    // Formatting uses up a va_list; working on a copy leaves the caller's untouched.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) return n;
    std::fputs(buffer, stderr);
    VmOutputState& out = Output();
    std::lock_guard lock(out.mutex);
    // The VM may print one line in several calls, so text gathers here until its newline: "WARNING
    // in " followed by "native method\n" is kept as one warning.
    out.partialLine += buffer;
    for (size_t end; (end = out.partialLine.find('\n')) != std::string::npos; out.partialLine.erase(0, end + 1)) {
        std::string line = out.partialLine.substr(0, end);
        if (line.find("WARNING") != std::string::npos) out.warnings.push_back(line);
    }
    return n;
}

// The VM's library is opened on the first Start: a run without the desktop's Java side (every
// player's) never loads it, nor relocates its symbols at start-up.
using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
CreateVm LoadVmLibrary()
{
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_GLOBAL offers
    // the VM's symbols to libraries loaded after it. The handle is never closed, so the function
    // pointer taken from it stays valid.
    void* lib = dlopen(DARTSLICE_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        // dlerror clears the message as it returns it and may return null, so it is called once
        // and tested before it goes into a string.
        const char* why = dlerror();
        Debug::LogError(std::string("Java VM: cannot be loaded (") + (why ? why : DARTSLICE_JVM_LIBRARY) + ")");
        return nullptr;
    }
    auto create = reinterpret_cast<CreateVm>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) Debug::LogError(std::string("Java VM: ") + DARTSLICE_JVM_LIBRARY + " has no JNI_CreateJavaVM");
    return create;
}

} // namespace

std::string JvmHost::BuiltClasses() { return DARTSLICE_JAVA_CLASSES; }

JavaVmHandle JvmHost::Vm()
{
    std::lock_guard lock(hostMutex);
    return vm;
}

JavaVmHandle JvmHost::Start(const Settings& settings)
{
    std::lock_guard lock(hostMutex);
    if (vm) return vm;
    std::string classPath = "-Djava.class.path=";
    // Folders "a" and "b" give "-Djava.class.path=a:b".
    for (size_t i = 0; i < settings.classPath.size(); ++i) classPath += (i ? ":" : "") + settings.classPath[i];
    std::string errorFile = "-XX:ErrorFile=" + (settings.errorFile.empty()
                                                    ? (std::filesystem::temp_directory_path() / "dartslice-jvm-%p.log").string()
                                                    : settings.errorFile);
    std::vector<std::string> texts = {classPath, "-Xrs", errorFile, "-XX:+UseSerialGC"};
    if (settings.checkJni) texts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> options;
    // The options point into the strings' own storage, so texts must be complete by now: another
    // push_back could move them and leave the pointers dangling.
    for (std::string& t : texts) options.push_back({t.data(), nullptr});
    char hook[] = "vfprintf";
    // The VM takes its print function through the option named "vfprintf", with the function's
    // address in the extra field.
    options.push_back({hook, reinterpret_cast<void*>(&VmOutput)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    // Looked up once per process, a failure included: after a null here, later calls return null
    // without another try or log line. A failed creation below leaves vm null, so the next Start
    // does try again.
    static CreateVm create = LoadVmLibrary();
    if (!create) return nullptr;
    JNIEnv* env = nullptr;
    jint made = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (made != JNI_OK) {
        vm = nullptr;
        Debug::LogError("Java VM: cannot be created (" + std::to_string(made) + ")");
    }
    return vm;
}

std::vector<std::string> JvmHost::Warnings()
{
    VmOutputState& out = Output();
    std::lock_guard lock(out.mutex);
    // Copied while the lock is held, as VM threads may be adding lines.
    return out.warnings;
}

void JvmHost::ClearWarnings()
{
    VmOutputState& out = Output();
    std::lock_guard lock(out.mutex);
    // The unfinished line stays, so a warning half printed at this moment is still caught once its
    // newline comes.
    out.warnings.clear();
}

bool JvmHost::UseDesktopPeer(const std::string& peerFile, std::function<void(int, bool)> videoScreen)
{
    auto& bridge = AndroidBridge::Get();
    bridge.UseNone(); // the previous side's receiver goes before the new one is installed
    auto config = SimulatedAndroidSide::FromFile(peerFile);
    JavaVmHandle java = config ? Start({{BuiltClasses()}}) : nullptr;
    std::unique_ptr<JniAndroidSide> side;
    if (java && DesktopJavaPeer::Install(java, *config)) side = JniAndroidSide::Connect(java);
    // Every failure above ends here: a broken file, no VM, a peer that did not install, no
    // connection or no activity. The bridge was already emptied, so it is left without a side.
    if (!side || !side->HasActivity()) {
        Debug::LogError("Android: running without an Android side");
        if (java) DesktopJavaPeer::Uninstall(java);
        return false;
    }
    side->ownsReceiver = true;
    side->videoScreen = std::move(videoScreen);
    // The side is handed over last, with its callback already in place.
    bridge.Use(std::move(side));
    return true;
}

} // namespace engine
