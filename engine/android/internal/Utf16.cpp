/*
 * Converts text between UTF-8 and UTF-16 in one pass and replaces malformed input instead of
 * failing. Both directions check a sequence while decoding it to a code point, then leave the
 * encoding to a Put helper, except that the UTF-8 reader appends ASCII and bad lead bytes
 * directly. The helpers check nothing and count on their callers for valid code points.
 */
#include "engine/android/internal/Utf16.h"

namespace engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

void PutUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

void PutUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC, carrying 4, 6 and 6 bits.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view in)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char b = in[i];
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        // Length of the sequence and the range of its second byte, which rules out overlong
        // forms, surrogates and values beyond U+10FFFF.
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2, cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3, cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out += char16_t(REPLACEMENT);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < more; ++k, ++j) {
            unsigned char c = j < in.size() ? in[j] : 0;
            if (j >= in.size() || c < (k == 0 ? lo : 0x80) || c > (k == 0 ? hi : 0xBF)) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        PutUtf16(out, ok ? cp : REPLACEMENT);
        // After a failure j is at the offending byte, which is then read as a new start: E2 82 41
        // gives one U+FFFD and then "A". As j is at least i + 1, the loop always moves on.
        i = j;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t u = in[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step below skips the
            // low half.
            PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            PutUtf8(out, REPLACEMENT); // a lone surrogate
        } else {
            PutUtf8(out, u);
        }
    }
    return out;
}

} // namespace engine
