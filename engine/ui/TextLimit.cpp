#include "engine/ui/TextLimit.h"

#include "engine/core/Debug.h"

namespace engine {

size_t TextLimit::FitBytes(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text.size();
    size_t n = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the sequence the limit splits.
    for (int k = 0; k < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80; ++k) --n;
    return n;
}

bool TextLimit::Cut(std::string& text, std::string_view source, size_t maxBytes)
{
    if (text.size() <= maxBytes) return false;
    size_t total = text.size();
    text.resize(FitBytes(text, maxBytes));
    Debug::LogWarning("Text from " + std::string(source) + " is cut to " + std::to_string(text.size()) + " of its " +
                      std::to_string(total) + " bytes");
    return true;
}

} // namespace engine
