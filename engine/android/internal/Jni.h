#pragma once
// Small JNI helpers shared by the Java-side code of the Android module: the calling thread's
// environment (attached as a daemon when it is a native thread, detached when the thread ends),
// local frames, Java exceptions turned into log lines, and strings converted through UTF-16.
// Internal to engine/android, the only module that includes jni.h.
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Jni {
public:
    // The current thread's environment, attaching the thread as a daemon (named "dartslice
    // native") on first use and detaching it when it ends; null when the VM refuses.
    static JNIEnv* Env(JavaVM* vm);

    // A local frame around one call: every local reference made inside goes when it closes.
    class Frame {
    public:
        explicit Frame(JNIEnv* env, jint capacity = 16);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        explicit operator bool() const { return open; }

    private:
        JNIEnv* env;
        bool open;
    };

    // True when a Java exception is pending: it is cleared and described in `error` as
    // "<what> threw <Throwable.toString()>".
    static bool Failed(JNIEnv* env, std::string_view what, std::string& error);
    // A Java string of the UTF-8 text (invalid bytes become U+FFFD); null when the VM is out of
    // memory (the exception is left for the caller's check).
    static jstring ToJava(JNIEnv* env, std::string_view utf8);
    static jstring ToJavaOrNull(JNIEnv* env, const std::optional<std::string>& utf8);
    // The UTF-8 text of a Java string; nullopt for null.
    static std::optional<std::string> FromJava(JNIEnv* env, jstring text);

    // Looked up once: java.lang.Object.toString, to describe exceptions.
    static bool CacheBasics(JNIEnv* env);
};

} // namespace engine
