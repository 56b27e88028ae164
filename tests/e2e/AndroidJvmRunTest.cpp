// The executable with the Android side in a Java VM: the peer file answered by the Java peer
// through JNI, with every JNI call checked by the VM.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(AndroidJvmRun, ThePeerFileRunsThroughTheJavaVmWithoutJniWarnings)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = RunGameWithErrors("--headless --frames 120 --data-dir " + dir + " --summary --android jvm:" +
                                  DARTSLICE_SOURCE_DIR "/assets/Settings/AndroidPeers/Vivo.json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("without an Android side"), std::string::npos) << r.err;

    GameRun broken = RunGameWithErrors("--headless --frames 5 --data-dir " + dir + " --android jvm:" + dir + "/none.json");
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_NE(broken.err.find("Android: running without an Android side"), std::string::npos) << broken.err;
    std::filesystem::remove_all(dir);
}

} // namespace
