/*
 * Lets native threads work with Java: Env finds or attaches the thread's environment, Frame bounds
 * the life of local references, Failed turns a pending exception into text, and the string
 * functions convert through UTF-16. Failed relies on the method ID that CacheBasics stores; until
 * that has succeeded, it can say no more than "an exception". The attachment is remembered per
 * thread, so a thread undoes just its own.
 */
#include "engine/android/internal/Jni.h"

#include "engine/android/internal/Utf16.h"

#include <cstdint>

namespace engine {

namespace {

jmethodID objectToString = nullptr;

// Detaches the thread that Env attached, when that thread ends: a thread that ends attached
// would keep the VM from shutting down.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher detacher;

} // namespace

JNIEnv* Jni::Env(JavaVM* vm)
{
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    // Any other result, such as an unsupported version, is not cured by attaching.
    if (got != JNI_EDETACHED) return nullptr;
    char name[] = "dartslice native";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
#ifdef __ANDROID__
    jint attached = vm->AttachCurrentThreadAsDaemon(&env, &args);
#else
    jint attached = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
#endif
    if (attached != JNI_OK) return nullptr;
    // Set only once this code has attached the thread, so a thread the VM already knew is not
    // detached by it.
    detacher.vm = vm;
    return env;
}

Jni::Frame::Frame(JNIEnv* env, jint capacity) : env(env), open(env && env->PushLocalFrame(capacity) == 0) {}

Jni::Frame::~Frame()
{
    // Popping without a successful push would close the caller's frame and drop the references in
    // it.
    if (open) env->PopLocalFrame(nullptr);
}

bool Jni::CacheBasics(JNIEnv* env)
{
    if (objectToString) return true;
    jclass object = env->FindClass("java/lang/Object");
    if (!object) {
        env->ExceptionClear();
        return false;
    }
    // The ID stays valid after the class reference is deleted, as java.lang.Object is never
    // unloaded.
    objectToString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(object);
    if (!objectToString) env->ExceptionClear();
    return objectToString != nullptr;
}

bool Jni::Failed(JNIEnv* env, std::string_view what, std::string& error)
{
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before toString is called, since JNI forbids most calls while an exception is
    // pending; the thrown object stays reachable through the local reference.
    env->ExceptionClear();
    std::string description = "an exception";
    if (thrown && objectToString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, objectToString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear(); // its toString failed too: say no more
        } else if (auto s = FromJava(env, text)) {
            description = *s;
        }
        if (text) env->DeleteLocalRef(text);
    }
    if (thrown) env->DeleteLocalRef(thrown);
    error = std::string(what) + " threw " + description;
    return true;
}

jstring Jni::ToJava(JNIEnv* env, std::string_view utf8)
{
    std::u16string units = Utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    if (units.size() > size_t(INT32_MAX)) {
        env->ThrowNew(env->FindClass("java/lang/OutOfMemoryError"), "text too long for a Java string");
        return nullptr;
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

jstring Jni::ToJavaOrNull(JNIEnv* env, const std::optional<std::string>& utf8)
{
    return utf8 ? ToJava(env, std::string_view(*utf8)) : nullptr;
}

std::optional<std::string> Jni::FromJava(JNIEnv* env, jstring text)
{
    if (!text) return std::nullopt;
    jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

} // namespace engine
