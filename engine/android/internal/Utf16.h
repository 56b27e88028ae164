#pragma once
// UTF-8 <-> UTF-16 for texts that cross into Java. The VM's own UTF-8 calls use "modified UTF-8",
// which turns characters outside the basic plane into surrogate pairs and misreads 4-byte
// sequences without a word, so the JNI side converts by itself and uses UTF-16 calls only.
// Invalid input becomes U+FFFD (one per maximal invalid subpart, as Java's own decoder does); an
// embedded NUL crosses as it is.
#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace engine
