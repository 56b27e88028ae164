#include "tests/support/GameProcess.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

GameRun RunGame(const std::string& args)
{
    std::string cmd = std::string(DARTSLICE_BINARY_DIR) + "/dartslice " + args + " 2>/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string GameRun::LastLine() const
{
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    auto nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}
