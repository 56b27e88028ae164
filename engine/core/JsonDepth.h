#pragma once
// A nesting limit for every JSON text the game reads (content files, settings, bridge messages,
// HTTP bodies). Texts that nest deeper are refused before any parser or reader walks them, so no
// recursive step (a reader, a dump in a log line, a destructor) can run out of stack.
#include <string>
#include <string_view>

namespace engine {

// Far beyond any authored tree; far below what a recursive walk can bear.
constexpr int MAX_JSON_DEPTH = 128;

// Empty when `text` nests at most `maxDepth` arrays and objects, else the reason, e.g.
// "nesting deeper than 128 levels at line 3". Strings and comments (// and /* */) are skipped.
std::string JsonNestingProblem(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

} // namespace engine
