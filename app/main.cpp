#include "app/App.h"
#include "app/RunRecordHost.h"

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The sanitizer build: the leak check at exit does not follow the thread-local blocks of loaded
// libraries. A GL driver that was unloaded during a start cut short leaves a stale entry there,
// on which the checker itself crashes (the run would end with status 1 after a clean stop).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif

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
