/*
 * Counts frames and, at a fixed interval, records memory use and numbers of live objects taken
 * from the World. Every sample stays in memory, and the whole report is written again after each
 * one, so the file is complete JSON each time.
 */
#include "app/SoakSampler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/SlicedPiece.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>

using namespace engine;

// opts is kept as a reference, so the Options passed in must outlive the sampler.
SoakSampler::SoakSampler(const Options& options, std::string runKind) : opts(options), kind(std::move(runKind)) {}

double SoakSampler::ResidentMb()
{
    // "VmRSS:   123456 kB" in the process's status.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            // strtol skips the blanks and stops before " kB": 123456 kB gives 120.5625 MB.
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return double(kb) / 1024.0;
}

void SoakSampler::EndFrame()
{
    ++frames;
    // With an interval of 300, samples fall on frames 300, 600 and so on.
    if (frames % opts.sampleEvery == 0) TakeSample();
}

void SoakSampler::TakeSample()
{
    World& w = World::Get();
    Sample s;
    s.frame = frames;
    s.seconds = w.ScaledClock();
    s.rssMb = ResidentMb();
    s.components = w.ComponentCount();
    s.bodies = w.FindObjectsOfType<Rigidbody>(true).size();
    s.pieces = w.FindObjectsOfType<SlicedPiece>(true).size();
    s.sounds = w.FindObjectsOfType<AudioSource>(true).size();
    s.routines = w.RoutineCount();
    peakRssMb = std::max(peakRssMb, s.rssMb);
    samples.push_back(s);
    WriteReport();
}

void SoakSampler::WriteReport() const
{
    // The report is built beside the real file and renamed over it, so a run killed while writing
    // leaves the previous report whole.
    std::string tmp = opts.sampleFile + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << "{\"run\":\"" << kind << "\",\"sampleEvery\":" << opts.sampleEvery << ",\"peakRssMb\":" << peakRssMb
            << ",\"samples\":[";
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            out << (i ? "," : "") << "{\"frame\":" << s.frame << ",\"seconds\":" << s.seconds << ",\"rssMb\":" << s.rssMb
                << ",\"components\":" << s.components << ",\"bodies\":" << s.bodies << ",\"pieces\":" << s.pieces
                << ",\"sounds\":" << s.sounds << ",\"routines\":" << s.routines << "}";
        }
        out << "]}\n";
        // Returning here skips the rename and keeps the last good report.
        if (!out) {
            Debug::LogError("Samples not written: " + opts.sampleFile);
            return;
        }
    }
    std::rename(tmp.c_str(), opts.sampleFile.c_str());
}
