/*
 * Reads the options, then exits with 2 on a bad one, prints the help, or returns App's exit code.
 */
#include "app/App.h"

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
    App app(opts);
    return app.Run();
}
