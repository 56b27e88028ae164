/*
 * Runs the game binary as a child process, either to its end or in the background. The one-shot
 * functions go through a shell pipe and return once the output is closed and the exit status
 * collected. RunningGame forks its own child and gathers output only while one of its methods is
 * reading; WaitFor, ReadFor and Stop share one buffer, so Stop returns everything since the start.
 */
#include "tests/support/GameProcess.h"

#include "tests/support/TestApp.h"

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

GameRun Run(const std::string& args, const std::string& errFile)
{
    // The shell splits `args`, so they may hold several arguments and need shell quoting.
    std::string cmd = std::string(DARTSLICE_BINARY_DIR) + "/dartslice " + args + " 2>" + errFile;
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

GameRun RunGame(const std::string& args) { return Run(args, "/dev/null"); }

GameRun RunGameWithErrors(const std::string& args)
{
    std::string dir = TestApp::MakeTempDir();
    GameRun r = Run(args, dir + "/stderr.txt");
    // Run has waited for the exit, so the file is complete.
    std::ifstream in(dir + "/stderr.txt", std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return r;
}

std::string GameRun::LastLine() const
{
    // Trailing newlines are dropped first: "a\nb\n\n" gives "b", and empty output gives "".
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    auto nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

RunningGame::RunningGame(const std::string& args)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    // exec replaces the shell, so `pid` is the game itself and signals reach it directly.
    std::string cmd = "exec " + std::string(DARTSLICE_BINARY_DIR) + "/dartslice " + args;
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Leaves without running the exit handlers or flushing the buffers copied from the test
        // process.
        _exit(127);
    }
    // While the parent held this end open, reading would never see the end of the output.
    close(fds[1]);
    fd = fds[0];
}

RunningGame::~RunningGame()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (fd >= 0) close(fd);
}

bool RunningGame::ReadSome(int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // False means a timeout, an error, the end of the output or no pipe.
    if (fd < 0 || poll(&p, 1, timeoutMs) <= 0) return false;
    std::array<char, 4096> buf;
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n <= 0) return false;
    out.append(buf.data(), size_t(n));
    return true;
}

bool RunningGame::WaitFor(const std::string& text, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        ReadSome(100);
    }
    return true;
}

void RunningGame::ReadFor(double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        if (!ReadSome(int(left))) return;
    }
}

GameRun RunningGame::Stop(int signal)
{
    GameRun r;
    if (pid <= 0) return r;
    kill(pid, signal);
    // Drains until the output closes or stays silent for 30 seconds, so a full pipe cannot block
    // the exit.
    while (ReadSome(30000)) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Keeps the destructor from signalling a process already collected.
    pid = -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = out;
    return r;
}
