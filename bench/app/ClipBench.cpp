// The time 分享 takes to make a clip: the replay process that renders a won level's best moment
// (its recording from the start of the level, 4 s of frames drawn and encoded as an animated WebP),
// from its start to its exit, as the game starts it.
//   BM_RenderClip: counter ms_per_clip, the median of the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 5;
const std::string EXE = DARTSLICE_EXECUTABLE;
const std::string LEVEL = " --headless --scene Game --mode 1 --start --autoplay --seed 1";

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        pclose(p);
    }
    return text;
}

void BM_RenderClip(benchmark::State& state)
{
    auto dir = std::filesystem::temp_directory_path() / "dartslice-clip-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string d = dir.string();
    // Where the first level's best moment is, then a recording that goes on past its clip.
    std::string summary = Output(EXE + LEVEL + " --levels 1 --summary --data-dir " + d + "/a 2>/dev/null");
    std::smatch m;
    if (!std::regex_search(summary, m, std::regex("\"bestMoment\":\\{\"level\":1,\"from\":(\\d+)"))) {
        state.SkipWithError("the level was not won with a cut");
        return;
    }
    long from = std::max(0L, std::stol(m[1]) - 30);
    std::string rec = d + "/run.recording";
    Output(EXE + LEVEL + " --frames " + std::to_string(from + 300) + " --data-dir " + d + "/b --record " + rec + " 2>/dev/null");
    std::vector<double> ms;
    int run = 0;
    for (auto _ : state) {
        std::string clip = d + "/clip-" + std::to_string(run) + ".webp";
        std::string command = EXE + " --replay " + rec + " --offscreen --data-dir " + d + "/r" + std::to_string(run++) +
                              " --clip " + clip + "@" + std::to_string(from) + " --clip-level 1 >/dev/null 2>&1";
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0 || !std::filesystem::exists(clip)) {
            state.SkipWithError("no clip was made");
            break;
        }
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["ms_per_clip"] = ms[ms.size() / 2];
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_RenderClip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(RUNS);
