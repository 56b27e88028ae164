#pragma once
// Another program run beside the game (the game's own executable, for work off the frame loop):
// its standard output is read line by line without blocking, it is told to stop with SIGTERM
// when its owner goes, and on Linux it also gets SIGTERM when the game itself dies.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ChildProcess {
public:
    // Starts `program` with `args` (without the program's name); null with `error` when it could
    // not be started (or in the browser). Its standard error is the game's.
    static std::unique_ptr<ChildProcess> Start(const std::string& program, const std::vector<std::string>& args,
                                               std::string& error);
    // The path of the running executable ("" when unknown).
    static std::string OwnExecutable();
    ~ChildProcess(); // Stop() if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The whole lines it wrote since the last call, without their line ends.
    std::vector<std::string> ReadLines();
    // Whether it has ended; its exit status then in `exitCode` (128 + signal when killed).
    bool Poll(int& exitCode);
    // SIGTERM, then waits up to `graceMs` for it to end, then SIGKILL. Returns once it is gone.
    void Stop(int graceMs = 3000);
    int Pid() const { return pid; }

private:
    ChildProcess() = default;
    int pid = -1;
    int outFd = -1;
    bool ended = false;
    int status = 0;
    std::string pending;
};

} // namespace engine
