// The programs an offscreen start compiles are loaded by the next start on the same data folder,
// which draws the same picture; a damaged file there is replaced, and the picture stays the same.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ReadAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProgramFilesRun, ASecondOffscreenStartLoadsTheCompiledProgramsAndDrawsTheSame)
{
    std::string dir = TestApp::MakeTempDir();
    auto run = [&](const std::string& picture) {
        GameRun r = RunGameWithErrors("--offscreen --scene Game --mode 1 --frames 12 --summary --screenshot " + dir + "/" +
                                      picture + "@10 --data-dir " + dir);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r.out + r.err;
    };
    std::string first = run("first.png");
    for (const char* program : {"overlay", "mesh", "sky"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/shaders/" + program + ".bin")) << program;
    const std::string overlay = ReadAll(dir + "/shaders/overlay.bin");
    const auto written = std::filesystem::last_write_time(dir + "/shaders/overlay.bin");

    std::string second = run("second.png");
    EXPECT_EQ(second.find("is not used"), std::string::npos) << second;
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/shaders/overlay.bin"), written); // loaded, not written again
    EXPECT_EQ(ReadAll(dir + "/second.png"), ReadAll(dir + "/first.png"));

    std::ofstream(dir + "/shaders/overlay.bin", std::ios::trunc) << "not a program";
    std::string third = run("third.png");
    EXPECT_NE(third.find("OpenGL ES: " + dir + "/shaders/overlay.bin is not used (not a program file)"), std::string::npos)
        << third;
    EXPECT_EQ(ReadAll(dir + "/shaders/overlay.bin").size(), overlay.size());
    EXPECT_EQ(ReadAll(dir + "/third.png"), ReadAll(dir + "/first.png"));
    std::filesystem::remove_all(dir);
}

} // namespace
