/*
 * Builds and installs, through JNI, the Java handler of the game's messages in a desktop Java VM.
 * Install fills a DesktopPeer with the configuration's replies, and InstallHandler makes an
 * instance of a named class; both then have InstallMaster wrap it in a MessageMaster and pass that
 * to the static install method. Received goes the other way, from the current MessageMaster to its
 * handler, to read back what a DesktopPeer was sent. Each entry point makes its own Call, whose Ok
 * turns a failed step into a log line.
 */
#include "engine/android/backend/DesktopJavaPeer.h"

#include "engine/android/internal/Jni.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

const char* const MASTER = "com/vorpa/minigame/MessageMaster";
const char* const DESKTOP_PEER = "com/vorpa/minigame/DesktopPeer";

// Desktop set-up code: lookups happen per call, every failure becomes one log line.
struct Call {
    // env is declared before frame, so it is set by the time frame is built from it; it may be
    // null, which Ok reports.
    explicit Call(JavaVmHandle vm) : env(Jni::Env(static_cast<JavaVM*>(vm))), frame(env, 64) {}
    bool Ok(std::string_view what)
    {
        if (!env) {
            Debug::LogError("Java peer: this thread cannot reach the Java VM");
            return false;
        }
        std::string error;
        // JNI allows hardly any calls while a Java exception is pending, so Ok belongs right after
        // a call that can throw, before its result is used.
        if (!Jni::Failed(env, what, error)) return true;
        Debug::LogError("Java peer: " + error);
        return false;
    }
    jclass Class(const char* name)
    {
        jclass c = env->FindClass(name);
        return Ok(std::string("FindClass(") + name + ")") ? c : nullptr;
    }
    jmethodID Method(jclass c, const char* name, const char* signature, bool isStatic = false)
    {
        // Class has already logged why the class is null, so a chain of lookups can run on and be
        // tested once at its end.
        if (!c) return nullptr;
        jmethodID m = isStatic ? env->GetStaticMethodID(c, name, signature) : env->GetMethodID(c, name, signature);
        return Ok(std::string(name) + signature) ? m : nullptr;
    }
    JNIEnv* env;
    Jni::Frame frame;
};

bool InstallMaster(Call& call, jobject handler, const std::string& receiver, const std::string& method)
{
    JNIEnv* env = call.env;
    jclass master = call.Class(MASTER);
    jmethodID make =
        call.Method(master, "<init>", "(Lcom/vorpa/minigame/MessageMaster$Handler;Ljava/lang/String;Ljava/lang/String;)V");
    jmethodID install = call.Method(master, "install", "(Lcom/vorpa/minigame/MessageMaster;)V", true);
    if (!handler || !make || !install) return false;
    jobject m = env->NewObject(master, make, handler, Jni::ToJava(env, receiver), Jni::ToJava(env, method));
    if (!call.Ok("new MessageMaster")) return false;
    // Reached only with a finished MessageMaster, so an earlier failure leaves whatever was
    // installed before in place.
    env->CallStaticVoidMethod(master, install, m);
    return call.Ok("MessageMaster.install");
}

} // namespace

bool DesktopJavaPeer::Install(JavaVmHandle vm, SimulatedAndroidSide& config)
{
    Call call(vm);
    if (!call.Ok("DesktopPeer")) return false;
    JNIEnv* env = call.env;
    jclass peerClass = call.Class(DESKTOP_PEER);
    jmethodID make = call.Method(peerClass, "<init>", "(Ljava/lang/String;)V");
    jmethodID addReply = call.Method(peerClass, "addReply", "(IIDZLjava/lang/String;ZDIDZ)V");
    if (!make || !addReply) return false;
    jobject peer = env->NewObject(peerClass, make, Jni::ToJava(env, config.GetInfo()));
    if (!call.Ok("new DesktopPeer")) return false;
    for (const auto& [id, r] : config.replies) {
        // A reply can make one Java string; a frame per round keeps these from piling up in the
        // call's frame of 64.
        Jni::Frame each(env, 4);
        env->CallVoidMethod(peer, addReply, jint(id), jint(r.code), jdouble(r.delay), jboolean(r.video),
                            Jni::ToJavaOrNull(env, r.text), jboolean(r.screen), jdouble(r.seconds), jint(r.repeat),
                            jdouble(r.interval), jboolean(r.echo));
        if (!call.Ok("DesktopPeer.addReply")) return false;
    }
    return InstallMaster(call, peer, config.receiver, config.method);
}

bool DesktopJavaPeer::InstallHandler(JavaVmHandle vm, const std::string& handlerClass, const std::string& receiver,
                                     const std::string& method)
{
    Call call(vm);
    if (!call.Ok("InstallHandler")) return false;
    // FindClass wants slashes: com.example.Peer becomes com/example/Peer.
    std::string internal = handlerClass;
    for (char& ch : internal)
        if (ch == '.') ch = '/';
    jclass c = call.Class(internal.c_str());
    jmethodID make = call.Method(c, "<init>", "()V");
    if (!make) return false;
    jobject handler = call.env->NewObject(c, make);
    if (!call.Ok("new " + handlerClass)) return false;
    return InstallMaster(call, handler, receiver, method);
}

void DesktopJavaPeer::Uninstall(JavaVmHandle vm)
{
    Call call(vm);
    if (!call.Ok("Uninstall")) return;
    jclass master = call.Class(MASTER);
    if (jmethodID uninstall = call.Method(master, "uninstall", "()V", true)) {
        call.env->CallStaticVoidMethod(master, uninstall);
        call.Ok("MessageMaster.uninstall");
    }
}

std::vector<SimulatedAndroidSide::Sent> DesktopJavaPeer::Received(JavaVmHandle vm)
{
    std::vector<SimulatedAndroidSide::Sent> out;
    Call call(vm);
    if (!call.Ok("Received")) return out;
    JNIEnv* env = call.env;
    jclass master = call.Class(MASTER);
    jclass peerClass = call.Class(DESKTOP_PEER);
    jmethodID current = call.Method(master, "current", "()Lcom/vorpa/minigame/MessageMaster;", true);
    jmethodID handler = call.Method(master, "handler", "()Lcom/vorpa/minigame/MessageMaster$Handler;");
    jmethodID count = call.Method(peerClass, "receivedCount", "()I");
    jmethodID id = call.Method(peerClass, "receivedId", "(I)I");
    jmethodID text = call.Method(peerClass, "receivedText", "(I)Ljava/lang/String;");
    jmethodID serial = call.Method(peerClass, "receivedSerial", "(I)J");
    if (!current || !handler || !count || !id || !text || !serial) return out;
    jobject m = env->CallStaticObjectMethod(master, current);
    if (!call.Ok("MessageMaster.current") || !m) return out;
    jobject peer = env->CallObjectMethod(m, handler);
    // The null test must come before IsInstanceOf, which JNI defines as true for null. A handler
    // of an unrelated class, as InstallHandler may have set, gives an empty list.
    if (!call.Ok("MessageMaster.handler") || !peer || !env->IsInstanceOf(peer, peerClass)) return out;
    jint n = env->CallIntMethod(peer, count);
    if (!call.Ok("DesktopPeer.receivedCount")) return out;
    for (jint i = 0; i < n; ++i) {
        Jni::Frame each(env, 4);
        jint got = env->CallIntMethod(peer, id, i);
        // A failure part way ends the loop but keeps the entries already read.
        if (!call.Ok("DesktopPeer.receivedId")) break;
        auto s = static_cast<jstring>(env->CallObjectMethod(peer, text, i));
        if (!call.Ok("DesktopPeer.receivedText")) break;
        // This n is the serial and hides the count inside the body only; the loop condition still
        // tests the count.
        jlong n = env->CallLongMethod(peer, serial, i);
        if (!call.Ok("DesktopPeer.receivedSerial")) break;
        out.push_back({int(got), Jni::FromJava(env, s), long(n)});
    }
    return out;
}

} // namespace engine
