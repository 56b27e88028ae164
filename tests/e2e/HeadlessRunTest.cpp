// Runs the real executable the way a build is checked from outside.
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

RunResult RunGame(const std::string& args)
{
    std::string cmd = std::string(DARTSLICE_BINARY_DIR) + "/dartslice " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessRun, RunsFramesAndExitsCleanly)
{
    std::string dir = TestApp::MakeTempDir();
    RunResult r = RunGame("--headless --frames 120 --data-dir " + dir + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db"));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, SecondsOfGameTimeAndBadOptions)
{
    std::string dir = TestApp::MakeTempDir();
    RunResult r = RunGame("--headless --seconds 2 --fixed-dt 0.05 --data-dir " + dir + " --summary");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"frames\":40"), std::string::npos) << r.out;
    EXPECT_EQ(RunGame("--frames lots").exitCode, 2);
    EXPECT_EQ(RunGame("--bogus").exitCode, 2);
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
