#pragma once
// Runs the built dartslice executable and collects what it prints.
#include <string>

struct GameRun {
    int exitCode = -1;
    std::string out;         // standard output
    std::string LastLine() const;
};

GameRun RunGame(const std::string& args);
