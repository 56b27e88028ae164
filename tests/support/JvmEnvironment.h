#pragma once
// One Java VM per test program: a GoogleTest global environment creates it (with -Xcheck:jni and
// the tests' own Java handlers on the class path) and never destroys it. A test program registers
// it once:
//
//   testing::Environment* const jvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);
//
// JniTest, the fixture of JNI tests, fails a test whose JNI calls made the VM print a warning and
// uninstalls the Java receiver after each test, so no reply of one test reaches the next.
#include "engine/android/backend/JniAndroidSide.h"
#include "engine/android/backend/SimulatedAndroidSide.h"

#include <gtest/gtest.h>

#include <string>

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static engine::JavaVmHandle Vm();
};

// Installs the Java desktop peer driven by the peer file text and makes it the bridge's side
// through JNI; null (with a test failure) when that fails.
engine::JniAndroidSide* UseJavaPeer(const std::string& json);
// The same around one of the tests' own handlers (binary class name).
engine::JniAndroidSide* UseJavaHandler(const std::string& handlerClass, const std::string& receiver,
                                       const std::string& method);

class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
