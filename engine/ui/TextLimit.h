#pragma once
// Limits on text from outside the game (asset files, the Android side, HTTP bodies) before it is
// shown: a label lays its text out in one frame, so no outside text may be longer than a frame
// can afford, however long the source made it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextLimit {
public:
    // A whole label's text: several times the longest authored page (a privacy page of some 2 KB).
    static constexpr size_t LABEL_BYTES = 16384;
    // One name or line that is put into a text: a company, a contact, a registration number.
    static constexpr size_t NAME_BYTES = 256;

    // Cuts `text` to at most `maxBytes`, at a character boundary. When it cuts, it logs one
    // warning naming `source` (a file and field, a message, a label) and returns true.
    static bool Cut(std::string& text, std::string_view source, size_t maxBytes = LABEL_BYTES);
    // The length of the longest start of `text` of at most `maxBytes` that does not split a
    // UTF-8 sequence.
    static size_t FitBytes(std::string_view text, size_t maxBytes);
};

} // namespace engine
