/*
 * Runs another program and reads its standard output through a pipe without blocking. Start forks
 * and returns the handle, ReadLines empties the pipe, and Poll collects the exit status once and
 * remembers it. Stop builds on Poll, and the destructor stops the program before closing the pipe.
 * In the browser build Start always fails and the rest are stubs.
 */
#include "engine/core/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string&, const std::vector<std::string>&, std::string& error)
{
    error = "the browser runs no other programs";
    return nullptr;
}
std::string ChildProcess::OwnExecutable() { return ""; }
ChildProcess::~ChildProcess() = default;
std::vector<std::string> ChildProcess::ReadLines() { return {}; }
bool ChildProcess::Poll(int& exitCode)
{
    exitCode = 1;
    return true;
}
void ChildProcess::Stop(int) {}
#else

// Null with `error` set if the pipe or the fork fails. A program that cannot be executed shows
// only later, as exit code 127 from Poll.
std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                                  std::string& error)
{
    int fds[2];
    // Close-on-exec keeps both ends out of every program started; the copy dup2 makes on standard
    // output does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // Everything the child needs is made before the fork: it only calls async-signal-safe
    // functions until exec.
    std::vector<std::string> all;
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into `all`, which must not change from here until exec.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
#if defined(__linux__)
        // The signal comes when the thread that called Start ends, not just the whole process.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127); // the game died before the line above
#endif
        // Signals the game ignores or handles stay at their defaults in the child.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(fds[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        // _exit runs no exit handlers and flushes no buffers copied from the parent.
        _exit(127);
    }
    // While the parent held a write end, reading would never reach the end of the output.
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    child->pid = pid;
    child->outFd = fds[0];
    return child;
}

std::string ChildProcess::OwnExecutable()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return std::string(path, size_t(n));
}

ChildProcess::~ChildProcess()
{
    Stop();
    if (outFd >= 0) close(outFd);
}

std::vector<std::string> ChildProcess::ReadLines()
{
    std::vector<std::string> lines;
    if (outFd < 0) return lines;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(outFd, buffer, sizeof buffer);
        if (n > 0) {
            pending.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break; // EAGAIN (nothing more now) or the end
    }
    // Complete lines are cut off and the tail waits for the next call: \"ab\\ncd\" gives \"ab\"
    // and keeps \"cd\".
    size_t start = 0;
    for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(pending.substr(start, nl - start));
    pending.erase(0, start);
    return lines;
}

// Once `ended` is set waitpid is not called again, as the system may give the pid to another
// process. `exitCode` means something only when this returns true.
bool ChildProcess::Poll(int& exitCode)
{
    if (!ended && pid > 0) {
        int st = 0;
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            ended = true;
            // Exit code 3 stays 3; death by signal 9 becomes 137.
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
        } else if (r < 0 && errno == ECHILD) {
            ended = true;
            status = 1;
        }
    }
    exitCode = status;
    return ended;
}

// Blocks the caller for up to about `graceMs` before it resorts to SIGKILL.
void ChildProcess::Stop(int graceMs)
{
    int code = 0;
    if (pid <= 0 || Poll(code)) return;
    kill(pid, SIGTERM);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!Poll(code)) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            int st = 0;
            while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
            }
            ended = true;
            status = 128 + SIGKILL;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

#endif

} // namespace engine
