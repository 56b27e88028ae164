#pragma once
// Samples what a long run must keep flat (resident memory, live components, rigid bodies, cut
// pieces, sound sources, routines) every few frames, and rewrites the JSON report file after each
// sample, so a run that is stopped or killed still leaves its figures.
#include "app/Options.h"
#include "engine/core/System.h"

#include <string>
#include <vector>

class SoakSampler : public engine::System {
public:
    struct Sample {
        long frame = 0;
        double seconds = 0; // scaled game time
        double rssMb = 0;
        size_t components = 0, bodies = 0, pieces = 0, sounds = 0, routines = 0;
    };

    SoakSampler(const Options& options, std::string runKind);
    void EndFrame() override;
    // Takes one sample now and rewrites the report.
    void TakeSample();
    const std::vector<Sample>& Samples() const { return samples; }

    // Resident memory of this process, MB (0 where it cannot be read).
    static double ResidentMb();

private:
    void WriteReport() const;
    const Options& opts;
    std::string kind;
    long frames = 0;
    double peakRssMb = 0;
    std::vector<Sample> samples;
};
