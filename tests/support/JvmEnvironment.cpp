/*
 * Runs a desktop Java VM for the JNI tests and plugs a Java receiver inside it into the engine's
 * Android bridge. UseJavaPeer and UseJavaHandler detach the bridge's current side, install their
 * receiver and pass the outcome to Connected, which builds the JNI side and hands it over. JniTest
 * undoes both steps after the test and reports the warnings the VM collected.
 */
#include "tests/support/JvmEnvironment.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/android/host/JvmHost.h"

using namespace engine;

namespace {

void ExpectNoVmWarnings()
{
    std::vector<std::string> lines = JvmHost::Warnings();
    for (const std::string& line : lines) ADD_FAILURE() << "the Java VM warned: " << line;
    // Warnings pile up in JvmHost, so without this the next check would report the same lines
    // again.
    JvmHost::ClearWarnings();
}

JniAndroidSide* Connected(bool installed)
{
    if (!installed) {
        ADD_FAILURE() << "the Java receiver could not be installed";
        return nullptr;
    }
    auto side = JniAndroidSide::Connect(JvmEnvironment::Vm());
    if (!side || !side->HasActivity()) {
        ADD_FAILURE() << "the JNI side did not connect";
        return nullptr;
    }
    side->ownsReceiver = true;
    // Read before the move empties side; the caller gets a borrowed pointer.
    JniAndroidSide* p = side.get();
    AndroidBridge::Get().Use(std::move(side));
    return p;
}

} // namespace

void JvmEnvironment::SetUp()
{
    JvmHost::Settings settings;
    settings.classPath = {JvmHost::BuiltClasses(), DARTSLICE_TEST_JAVA_CLASSES};
    settings.checkJni = true;
    settings.errorFile = DARTSLICE_BINARY_DIR "/jvm-crash-%p.log";
    ASSERT_NE(JvmHost::Start(settings), nullptr);
}

void JvmEnvironment::TearDown() { ExpectNoVmWarnings(); }

JavaVmHandle JvmEnvironment::Vm() { return JvmHost::Vm(); }

JniAndroidSide* UseJavaPeer(const std::string& json)
{
    auto config = SimulatedAndroidSide::FromJson(json, "peer.json");
    if (!config) {
        ADD_FAILURE() << "bad peer file";
        return nullptr;
    }
    AndroidBridge::Get().UseNone();
    return Connected(DesktopJavaPeer::Install(JvmEnvironment::Vm(), *config));
}

JniAndroidSide* UseJavaHandler(const std::string& handlerClass, const std::string& receiver, const std::string& method)
{
    AndroidBridge::Get().UseNone();
    return Connected(DesktopJavaPeer::InstallHandler(JvmEnvironment::Vm(), handlerClass, receiver, method));
}

void JniTest::SetUp() { ASSERT_NE(JvmEnvironment::Vm(), nullptr); }

void JniTest::TearDown()
{
    // The bridge drops its side before the receiver goes, and the warnings are read last so that
    // those from this cleanup count too.
    AndroidBridge::Get().UseNone();
    DesktopJavaPeer::Uninstall(JvmEnvironment::Vm());
    ExpectNoVmWarnings();
}
