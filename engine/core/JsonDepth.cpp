/*
 * Scans the raw text once, without building a tree, and counts open brackets outside strings and
 * comments.
 */
#include "engine/core/JsonDepth.h"

namespace engine {

std::string JsonNestingProblem(std::string_view text, int maxDepth)
{
    int depth = 0;
    size_t line = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                // Skips the escaped character, so an escaped quote does not end the string.
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line;
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            --i; // the newline is counted by the loop
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ is refused at its third bracket.
            if (++depth > maxDepth)
                return "nesting deeper than " + std::to_string(maxDepth) + " levels at line " + std::to_string(line);
        } else if (c == ']' || c == '}') {
            // A stray closer leaves the depth at 0; a negative count would let later brackets nest
            // past the limit.
            if (depth > 0) --depth;
        }
    }
    return {};
}

} // namespace engine
