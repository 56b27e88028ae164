#include "app/App.h"
#include "app/RunRecordHost.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Options opts;
    std::string error;
    if (!ParseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "dartslice: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (opts.help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    if (!opts.replayFile.empty()) {
        Options replay;
        if (!RunRecordHost::ReplayOptions(opts, replay, error)) {
            std::fprintf(stderr, "dartslice: cannot replay: %s\n", error.c_str());
            return 1;
        }
        opts = std::move(replay);
    }
    App app(opts);
    return app.Run();
}
