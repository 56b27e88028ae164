#pragma once
// Runs the built dartslice executable and collects what it prints.
#include <string>

struct GameRun {
    int exitCode = -1;
    std::string out;         // standard output
    std::string err;         // standard error, when asked for
    std::string LastLine() const;
};

GameRun RunGame(const std::string& args);
// The same, keeping standard error too.
GameRun RunGameWithErrors(const std::string& args);

// The executable running in the background (standard output and error together), for what only
// a live process shows: stopping it by a signal.
class RunningGame {
public:
    explicit RunningGame(const std::string& args);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Reads output until it holds `text`; false after `seconds`.
    bool WaitFor(const std::string& text, double seconds = 60);
    // Reads output for `seconds`.
    void ReadFor(double seconds);
    // Sends `signal`, reads the rest of the output and waits for the exit.
    GameRun Stop(int signal);
    const std::string& Output() const { return out; }
    // The process id of the game (it is exec'd in place of the shell).
    int Pid() const { return pid; }

private:
    bool ReadSome(int timeoutMs);
    int pid = -1;
    int fd = -1;
    std::string out;
};
