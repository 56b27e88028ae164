// The whole process, as a player starts it: from starting the real executable to the end of its
// first frame (the first scene, a player who has not agreed yet: the consent page), headless and
// offscreen. Each run starts the executable with --frames 1 --summary; its first frame is over
// when the summary line arrives (the tear-down after it is not counted).
//   BM_ProcessStart/headless, BM_ProcessStart/offscreen: counter ms_to_first_frame, the median
//   of the runs.
// With DARTSLICE_COMPARE_WITH=<another dartslice executable> each run of ours alternates with a
// run of that one (an earlier build, say), and compared_ms_to_first_frame is its median: both
// columns come from the same minutes of the same machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int RUNS = 15;
constexpr double GIVE_UP_SECONDS = 30;

// Milliseconds from spawning `exe` to its summary line; negative when it never came.
double MillisecondsToFirstFrame(const std::string& exe, bool offscreen, const std::string& dataDir)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {exe, offscreen ? "--offscreen" : "--headless", "--frames", "1", "--summary",
                                     "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    auto start = std::chrono::steady_clock::now();
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    double ms = -1;
    char buf[4096];
    while (ms < 0) {
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (waited > GIVE_UP_SECONDS) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, size_t(n));
        if (text.find("{\"frames\":") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (ms < 0) kill(pid, SIGKILL);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ProcessStart(benchmark::State& state, bool offscreen)
{
    const std::string exe = DARTSLICE_EXECUTABLE;
    const char* other = std::getenv("DARTSLICE_COMPARE_WITH");
    auto dir = std::filesystem::temp_directory_path() / "dartslice-bench-process-start";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "ours");
    std::filesystem::create_directories(dir / "other");
    // A first run of each creates its store (and warms the file cache): the timed runs open it.
    MillisecondsToFirstFrame(exe, offscreen, (dir / "ours").string());
    if (other) MillisecondsToFirstFrame(other, offscreen, (dir / "other").string());
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        double ms = MillisecondsToFirstFrame(exe, offscreen, (dir / "ours").string());
        if (ms < 0) {
            state.SkipWithError("the executable did not finish its first frame");
            break;
        }
        state.SetIterationTime(ms / 1000);
        ours.push_back(ms);
        if (other) {
            double theirMs = MillisecondsToFirstFrame(other, offscreen, (dir / "other").string());
            if (theirMs >= 0) theirs.push_back(theirMs);
        }
    }
    state.counters["ms_to_first_frame"] = Median(ours);
    if (other) state.counters["compared_ms_to_first_frame"] = Median(theirs);
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK_CAPTURE(BM_ProcessStart, headless, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(RUNS);
BENCHMARK_CAPTURE(BM_ProcessStart, offscreen, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(RUNS);
