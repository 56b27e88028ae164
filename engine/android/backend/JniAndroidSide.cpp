#include "engine/android/backend/JniAndroidSide.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/internal/Jni.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <iterator>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// JNI's FindClass wants slashes here, not the dots of a Java class name.
const char* const MASTER_CLASS = "com/vorpa/minigame/MessageMaster";

// Found once per process and kept: the VM and its classes outlive every side.
struct MasterIds {
    jclass master = nullptr; // global reference
    jmethodID current = nullptr;
    jmethodID send = nullptr;
    jmethodID sendSerial = nullptr; // null: a receiver that takes no serial
    jmethodID getInfo = nullptr;
    jmethodID poll = nullptr;
    jmethodID uninstall = nullptr;
    jmethodID videoScreenEnded = nullptr;
};
std::mutex idsMutex;
MasterIds ids;
JavaVM* loadedVm = nullptr;
std::string loadError; // what went wrong in the load hook, logged by Connect
std::string loadWarning; // what the receiver lacks, logged by Connect

// What Java threads leave for the main thread besides messages (those go to AndroidBridge).
struct Note {
    enum Kind { Error, Warning, VideoHook, OpenScreen, ActivityPause } kind;
    std::string text;
    int id = 0;
    bool showing = false; // VideoHook; ActivityPause: paused
    long serial = 0;      // OpenScreen
    double seconds = 0;
};
// Held just to push, swap or clear, so a Java thread leaving a note does not wait for the handling
// of others.
std::mutex notesMutex;
std::vector<Note> notes;

void Leave(Note note) noexcept
{
    try {
        std::lock_guard lock(notesMutex);
        notes.push_back(std::move(note));
    } catch (...) {
        // Out of memory on a Java thread: the note is lost, the thread goes on.
    }
}

// The native methods of MessageMaster, called on its reply thread. No C++ exception may leave them.
void JNICALL SendMessageToGame(JNIEnv* env, jclass, jstring receiver, jstring method, jstring message)
{
    try {
        auto r = Jni::FromJava(env, receiver);
        auto m = Jni::FromJava(env, method);
        // Without a receiver or method the message has no address and is dropped with a log line;
        // a missing body is passed on as empty text.
        if (!r || !m) {
            Leave({Note::Error, "Android side: a message without a receiver or method was dropped"});
            return;
        }
        AndroidBridge::Get().PostMessage(std::move(*r), std::move(*m), Jni::FromJava(env, message).value_or(""));
    } catch (...) {
        Leave({Note::Error, "Android side: a message from Java could not be queued"});
    }
}

void JNICALL VideoScreenToGame(JNIEnv*, jclass, jint id, jboolean showing)
{
    Leave({Note::VideoHook, {}, int(id), showing == JNI_TRUE});
}

// The activity's onPause and onResume: the game goes to the background and comes back.
void JNICALL ActivityPausedToGame(JNIEnv*, jclass, jboolean paused)
{
    Leave({Note::ActivityPause, {}, 0, paused == JNI_TRUE});
}

void JNICALL OpenVideoScreenInGame(JNIEnv*, jclass, jlong serial, jint id, jdouble seconds)
{
    // Only a note is left here, because building the screen creates game objects and that is done
    // in Poll. The serial travels along so that videoScreenEnded can tell Java which request
    // ended.
    Leave({Note::OpenScreen, {}, int(id), true, long(serial), double(seconds)});
}

void JNICALL WarnInGame(JNIEnv* env, jclass, jstring text)
{
    try {
        Leave({Note::Warning, Jni::FromJava(env, text).value_or("")});
    } catch (...) {
    }
}

// Desktop peers ask the game's clock while the game calls them (its own thread).
jdouble JNICALL GameRealTimeNow(JNIEnv*, jclass) { return jdouble(Time::realtimeSinceStartup); }

jlong JNICALL GameFrameNow(JNIEnv*, jclass) { return jlong(Time::frameCount); }

// Needs ids.master to be set already. On failure the error joins name and signature, for example
// "MessageMaster has no method poll(DJ)V".
bool FindMethod(JNIEnv* env, jmethodID& out, bool isStatic, const char* name, const char* signature, std::string& error)
{
    out = isStatic ? env->GetStaticMethodID(ids.master, name, signature) : env->GetMethodID(ids.master, name, signature);
    if (out) return true;
    // A failed lookup leaves a Java exception pending, and most JNI calls are forbidden until it
    // is cleared.
    env->ExceptionClear();
    error = std::string("MessageMaster has no method ") + name + signature;
    return false;
}

// Looks up the receiver class, its methods and registers the native methods; once per process.
bool CacheIds(JNIEnv* env, std::string& error)
{
    std::lock_guard lock(idsMutex);
    if (ids.master) return true;
    Jni::CacheBasics(env);
    jclass found = env->FindClass(MASTER_CLASS);
    if (!found) {
        env->ExceptionClear();
        error = std::string("cannot find the class ") + MASTER_CLASS;
        return false;
    }
    ids.master = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    bool ok = FindMethod(env, ids.current, true, "current", "()Lcom/vorpa/minigame/MessageMaster;", error) &&
              FindMethod(env, ids.send, false, "SendGameMessageToPlatform", "(ILjava/lang/String;)V", error) &&
              FindMethod(env, ids.getInfo, false, "getInfo", "()Ljava/lang/String;", error) &&
              FindMethod(env, ids.poll, false, "poll", "(DJ)V", error) &&
              FindMethod(env, ids.uninstall, true, "uninstall", "()V", error) &&
              FindMethod(env, ids.videoScreenEnded, false, "videoScreenEnded", "(JI)V", error);
    if (ok && !FindMethod(env, ids.sendSerial, false, "SendGameMessageToPlatform", "(ILjava/lang/String;J)V", error)) {
        // An older receiver: requests go without their serial, reports come back without one.
        loadWarning = "MessageMaster takes no request serial; video reports are matched without it";
        error.clear();
    }
    if (ok) {
        char sendName[] = "sendMessageToGame", sendSig[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
        char videoName[] = "videoScreenToGame", videoSig[] = "(IZ)V";
        char openName[] = "openVideoScreenInGame", openSig[] = "(JID)V";
        char pauseName[] = "activityPausedToGame", pauseSig[] = "(Z)V";
        char warnName[] = "warnInGame", warnSig[] = "(Ljava/lang/String;)V";
        char timeName[] = "gameRealTimeNow", timeSig[] = "()D";
        char frameName[] = "gameFrameNow", frameSig[] = "()J";
        const JNINativeMethod natives[] = {{sendName, sendSig, reinterpret_cast<void*>(&SendMessageToGame)},
                                           {videoName, videoSig, reinterpret_cast<void*>(&VideoScreenToGame)},
                                           {openName, openSig, reinterpret_cast<void*>(&OpenVideoScreenInGame)},
                                           {pauseName, pauseSig, reinterpret_cast<void*>(&ActivityPausedToGame)},
                                           {warnName, warnSig, reinterpret_cast<void*>(&WarnInGame)},
                                           {timeName, timeSig, reinterpret_cast<void*>(&GameRealTimeNow)},
                                           {frameName, frameSig, reinterpret_cast<void*>(&GameFrameNow)}};
        if (env->RegisterNatives(ids.master, natives, jint(std::size(natives))) != JNI_OK) {
            env->ExceptionClear();
            error = "cannot register the native methods of MessageMaster";
            ok = false;
        }
    }
    if (!ok) {
        env->DeleteGlobalRef(ids.master);
        ids = {};
    }
    return ok;
}

} // namespace

JavaVmHandle JniAndroidSide::LoadedVm() { return loadedVm; }

std::unique_ptr<JniAndroidSide> JniAndroidSide::Connect(JavaVmHandle handle)
{
    auto* vm = static_cast<JavaVM*>(handle);
    if (!loadError.empty()) Debug::LogError("Android side: " + loadError);
    JNIEnv* env = Jni::Env(vm);
    if (!env) {
        Debug::LogError("Android side: this thread cannot reach the Java VM");
        return nullptr;
    }
    std::string error;
    if (!CacheIds(env, error)) {
        Debug::LogError("Android side: " + error);
        return nullptr;
    }
    Jni::Frame frame(env);
    jobject current = frame ? env->CallStaticObjectMethod(ids.master, ids.current) : nullptr;
    if (Jni::Failed(env, "MessageMaster.current()", error)) {
        Debug::LogError("Android side: " + error);
        return nullptr;
    }
    if (!loadWarning.empty()) Debug::LogWarning("Android side: " + loadWarning);
    jobject activity = current ? env->NewGlobalRef(current) : nullptr;
    return std::unique_ptr<JniAndroidSide>(new JniAndroidSide(vm, activity));
}

JniAndroidSide::~JniAndroidSide()
{
    JNIEnv* env = Jni::Env(static_cast<JavaVM*>(vm));
    if (!env) return;
    if (ownsReceiver) {
        // Waits for the reply thread, so every reply of this run is queued before the side goes.
        env->CallStaticVoidMethod(ids.master, ids.uninstall);
        std::string error;
        if (Jni::Failed(env, "MessageMaster.uninstall()", error)) Debug::LogError("Android side: " + error);
    }
    if (activity) env->DeleteGlobalRef(static_cast<jobject>(activity));
    // Comes after uninstall, because the reply thread may leave notes until it has ended. The
    // queue belongs to the process, so leftovers would otherwise be handled by the next side's
    // Poll.
    std::lock_guard lock(notesMutex);
    notes.clear();
}

void JniAndroidSide::SendGameMessageToPlatform(int id, std::optional<std::string> text, long serial)
{
    if (!activity) return;
    JNIEnv* env = Jni::Env(static_cast<JavaVM*>(vm));
    std::string what = "SendGameMessageToPlatform(" + std::to_string(id) + ")", error;
    if (!env) {
        Debug::LogError("Android side: " + what + " from a thread that cannot reach the Java VM");
        return;
    }
    Jni::Frame frame(env);
    jstring jtext = frame ? Jni::ToJavaOrNull(env, text) : nullptr;
    if (!Jni::Failed(env, what, error)) {
        if (ids.sendSerial) env->CallVoidMethod(static_cast<jobject>(activity), ids.sendSerial, jint(id), jtext, jlong(serial));
        else env->CallVoidMethod(static_cast<jobject>(activity), ids.send, jint(id), jtext);
        Jni::Failed(env, what, error);
    }
    if (!error.empty()) Debug::LogError("Android side: " + error);
}

// No receiver, an unreachable VM and a Java exception all give empty text; only the first of them
// is silent.
std::string JniAndroidSide::GetInfo()
{
    if (!activity) return "";
    JNIEnv* env = Jni::Env(static_cast<JavaVM*>(vm));
    if (!env) {
        Debug::LogError("Android side: getInfo() from a thread that cannot reach the Java VM");
        return "";
    }
    Jni::Frame frame(env);
    auto info = static_cast<jstring>(frame ? env->CallObjectMethod(static_cast<jobject>(activity), ids.getInfo) : nullptr);
    std::string error;
    if (Jni::Failed(env, "getInfo()", error)) {
        Debug::LogError("Android side: " + error);
        return "";
    }
    return Jni::FromJava(env, info).value_or("");
}

void JniAndroidSide::Poll(double realTime, long frame)
{
    // A screen that went without ending (its scene torn down) counts as closed.
    if (showing && !showing->screen) VideoScreenEnded(showing->serial, 0);
    if (activity) {
        if (JNIEnv* env = Jni::Env(static_cast<JavaVM*>(vm))) {
            Jni::Frame local(env);
            if (local) env->CallVoidMethod(static_cast<jobject>(activity), ids.poll, jdouble(realTime), jlong(frame));
            std::string error;
            if (Jni::Failed(env, "poll()", error)) Debug::LogError("Android side: " + error);
        }
    }
    std::vector<Note> now;
    {
        std::lock_guard lock(notesMutex);
        now.swap(notes);
    }
    for (const Note& n : now) {
        switch (n.kind) {
        case Note::Error: Debug::LogError(n.text); break;
        case Note::Warning: Debug::LogWarning(n.text); break;
        case Note::VideoHook:
            // The channel's video covers the app while it shows.
            Application::SetBackground(Application::VIDEO, n.showing);
            if (videoScreen) videoScreen(n.id, n.showing);
            break;
        case Note::ActivityPause: Application::SetBackground(Application::ACTIVITY, n.showing); break;
        case Note::OpenScreen:
            if (StandInVideoScreen* old = ShownVideoScreen()) old->Close(); // one screen at a time
            showing = Showing{n.serial, n.id, StandInVideoScreen::Show(n.serial, n.id, n.seconds)};
            if (videoScreen) videoScreen(n.id, true);
            break;
        }
    }
}

void JniAndroidSide::VideoScreenEnded(long serial, int code)
{
    // Ignores a screen this side did not show, and a second report for one that has already ended.
    if (!showing || showing->serial != serial) return;
    // The id is copied because reset destroys it. Clearing before the calls below means that a
    // nested report with the same serial finds nothing, and that a screen opened from the hook is
    // not wiped out.
    int id = showing->id;
    showing.reset();
    if (JNIEnv* env = activity ? Jni::Env(static_cast<JavaVM*>(vm)) : nullptr) {
        env->CallVoidMethod(static_cast<jobject>(activity), ids.videoScreenEnded, jlong(serial), jint(code));
        std::string error;
        if (Jni::Failed(env, "videoScreenEnded()", error)) Debug::LogError("Android side: " + error);
    }
    // Runs even if Java could not be told, so the game's hook still sees the video end.
    if (videoScreen) videoScreen(id, false);
}

} // namespace engine

// The library's load hook on a phone: keeps the VM and finds the receiver class while the
// application's class loader is the one in force (natively attached threads would not see it).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    engine::loadedVm = vm;
    JNIEnv* env = nullptr;
    // Returning JNI_ERR makes the VM refuse to load the library.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The result is left aside on purpose: a missing class does not stop the library from loading,
    // and its message waits in loadError until Connect logs it.
    engine::CacheIds(env, engine::loadError);
    return JNI_VERSION_1_6;
}
