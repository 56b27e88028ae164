#pragma once
// Turns UTF-8 text into an alpha image with SDL2_ttf: lines broken to a width (between words, and
// between any two CJK characters), aligned left, centre or right within the widest line. Each font
// file is read once and shared by all its pixel sizes; breaking lines is linear in the text.
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextRasterRequest {
    std::string text;
    std::string fontPath;  // "" for the default font
    int pixelSize = 16;
    int wrapWidth = -1;    // pixels; -1: no wrapping
    int maxHeight = -1;    // pixels; lines below are dropped; -1: no limit
    int hAlign = 0;        // 0 left, 1 centre, 2 right
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 1.f;
    bool operator==(const TextRasterRequest&) const = default;
};

class TextRasterizer {
public:
    // The font used when a label names none: "fontPath" of Settings/UI when that file exists, else
    // WenQuanYi Micro Hei. A relative path is taken under the resource folder. Setting it from code
    // overrides the file; an empty path returns to the file's choice.
    static void SetDefaultFontPath(std::string path);
    static const std::string& DefaultFontPath();
    static std::string ResolveFontPath(const std::string& font);

    // Fills `out` (white, alpha = coverage, rows from the top; 0x0 for empty text). False when the
    // font cannot be opened (logged once per font).
    static bool Rasterize(const TextRasterRequest& request, Texture& out);
    // Size in pixels the request would take, without drawing.
    static bool Measure(const TextRasterRequest& request, int& width, int& height);
    // Whether the font has a glyph for this code point.
    static bool HasGlyph(const std::string& fontPath, int pixelSize, char32_t codePoint);
    // How many texts were laid out (broken into lines) by Rasterize and Measure since the start.
    static uint64_t LayoutCount();
    // Replaces invalid UTF-8 sequences with U+FFFD.
    static std::string SanitizeUtf8(const std::string& text);
};

} // namespace engine

#include "engine/content/Fields.h"
ENGINE_ENUM_NAMES(engine::FontStyle, {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}})
