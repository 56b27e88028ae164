/*
 * Lays out UTF-8 text with SDL_ttf and draws it as white glyphs whose alpha carries the shape.
 * Measure and Rasterize share Prepare, which takes a face from the cache, repairs the text, breaks
 * it at newlines and at the wrap width, and works out the size; Rasterize then renders line by
 * line into the texture. Font files, faces, failed paths and the default path live in one
 * FontCache without a lock, so calls must not overlap between threads. A face belongs to that
 * cache, and a later OpenFont may close it.
 */
#include "engine/ui/TextRasterizer.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/ui/UiSettings.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Chooses between mapping a font file and reading it whole into memory; FontFile::Open and the
// destructor must agree on it.
#define DARTSLICE_MAP_FONTS 1
#endif

namespace engine {

namespace {

// OpenFont clamps to this, so larger requests are laid out and drawn at 512.
constexpr int MAX_PIXEL_SIZE = 512;
constexpr int MAX_TEXTURE_SIDE = 4096;

// One open face per font file and pixel size: changing a face's size would drop its glyph cache.
constexpr size_t MAX_OPEN_FACES = 24;

const char* const BUILT_IN_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A font file's bytes, read (or mapped) once and shared by the faces of every pixel size: the
// faces read glyphs from memory instead of seeking in the file.
class FontFile {
public:
    // Returns null on failure and sets `error` to a phrase that completes OpenFont's log line "the
    // file ...".
    static std::shared_ptr<FontFile> Open(const std::string& path, std::string& error)
    {
        // The constructor is private, so make_shared cannot be used here.
        auto f = std::shared_ptr<FontFile>(new FontFile());
#if DARTSLICE_MAP_FONTS
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot be opened";
            return nullptr;
        }
        struct stat st {};
        // A directory can also be opened read-only, hence the regular-file test; an empty file
        // cannot be mapped.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > MAX_FILE_BYTES) {
            ::close(fd);
            error = "is not a font file of a usable size";
            return nullptr;
        }
        // The mapping stays valid after its descriptor is closed, so the descriptor is released at
        // once on both outcomes.
        void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (p == MAP_FAILED) {
            error = "cannot be mapped";
            return nullptr;
        }
        // Set only once the mapping has succeeded, so the destructor never unmaps MAP_FAILED.
        f->mapped = p;
        f->bytes = static_cast<const unsigned char*>(p);
        f->size = size_t(st.st_size);
#else
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            error = "cannot be opened";
            return nullptr;
        }
        std::vector<unsigned char> data;
        unsigned char chunk[65536];
        size_t n = 0;
        // Stops soon after the limit is passed, so an oversized file is not read to its end; the
        // size test below then refuses it.
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && data.size() <= size_t(MAX_FILE_BYTES))
            data.insert(data.end(), chunk, chunk + n);
        std::fclose(file);
        if (data.empty() || data.size() > size_t(MAX_FILE_BYTES)) {
            error = "is not a font file of a usable size";
            return nullptr;
        }
        f->owned = std::move(data);
        // Taken after the move, from the vector that lives as long as this object.
        f->bytes = f->owned.data();
        f->size = f->owned.size();
#endif
        return f;
    }
    ~FontFile()
    {
#if DARTSLICE_MAP_FONTS
        if (mapped) ::munmap(mapped, size);
#endif
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // A face of this file in `pixelSize`; the face reads from these bytes, which must outlive it.
    TTF_Font* OpenFace(int pixelSize) const
    {
        // The cast cannot overflow because Open refuses files above MAX_FILE_BYTES. The 1 in the
        // next call hands the stream to SDL_ttf, which closes it with the face, or at once if
        // opening fails.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
        return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    }

private:
    FontFile() = default;
    // SDL's memory streams count in int.
    static constexpr long long MAX_FILE_BYTES = 1LL << 30;
    void* mapped = nullptr;
    std::vector<unsigned char> owned;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
};

// Shared state of all text calls. Every open face reads from an entry in `files`, so a file must
// stay there while a face uses it; entries that opened are kept until the cache is destroyed.
struct FontCache {
    std::string defaultPath = BUILT_IN_FONT;
    bool defaultSetByCode = false;
    bool settingsRead = false;
    std::string settingsRoot; // resource folder whose settings gave defaultPath
    struct Face {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    std::map<std::string, std::shared_ptr<FontFile>> files;
    std::map<std::pair<std::string, int>, Face> faces;
    // Paths that could not be opened. They are not tried again, which keeps the log to one error
    // per file instead of one per layout.
    std::set<std::string> failed;
    // Counts face uses rather than time; the face with the smallest lastUse is the one to evict.
    uint64_t clock = 0;
    uint64_t layouts = 0;
    bool initialised = false;
    ~FontCache()
    {
        // Faces first: they read from the files' bytes.
        for (auto& [key, face] : faces) TTF_CloseFont(face.font);
        faces.clear();
        files.clear();
        if (initialised) TTF_Quit();
    }
};

FontCache& Cache()
{
    static FontCache cache;
    return cache;
}

// The font at `path` in `pixelSize`, opened once; null (logged once per file) when it cannot be opened.
TTF_Font* OpenFont(const std::string& path, int pixelSize)
{
    FontCache& c = Cache();
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // The key holds the clamped size, so requests for 600 and 512 pixels share one face.
    auto key = std::make_pair(path, pixelSize);
    if (auto it = c.faces.find(key); it != c.faces.end()) {
        it->second.lastUse = ++c.clock;
        return it->second.font;
    }
    if (c.failed.count(path)) return nullptr;
    if (!c.initialised) {
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("Text disabled: SDL_ttf could not start: ") + TTF_GetError());
            c.failed.insert(path);
            return nullptr;
        }
        c.initialised = true;
    }
    // This inserts an empty entry for a new path, which is why a failed open has to erase it
    // again.
    std::shared_ptr<FontFile>& file = c.files[path];
    if (!file) {
        std::string error;
        file = FontFile::Open(path, error);
        if (!file) {
            c.files.erase(path);
            Debug::LogError("Cannot open font " + path + ": the file " + error);
            c.failed.insert(path);
            return nullptr;
        }
    }
    TTF_Font* font = file->OpenFace(pixelSize);
    if (!font) {
        Debug::LogError("Cannot open font " + path + ": " + TTF_GetError());
        c.failed.insert(path);
        return nullptr;
    }
    // Evicts only after the new face has opened, so a failure costs no cached face, and before it
    // is stored, so the new face cannot be the one chosen.
    if (c.faces.size() >= MAX_OPEN_FACES) {
        auto oldest = std::min_element(c.faces.begin(), c.faces.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        c.faces.erase(oldest);
    }
    c.faces[key] = {font, ++c.clock};
    return font;
}

// Decodes one code point at s[i]; 0 length for an invalid sequence.
char32_t Decode(std::string_view s, size_t i, size_t& len)
{
    // Bytes go through unsigned char because a plain char may be signed, which would spoil the
    // comparisons and shifts below.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    len = 0;
    if (c < 0x80) {
        len = 1;
        return c;
    }
    int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size()) return 0;
    // Keeps the payload bits of the lead byte. For C3 A9, n is 2 and the mask 0x1F leaves 3; the
    // next byte adds 0x29, giving 0xE9.
    char32_t cp = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        unsigned char cc = b(i + size_t(k));
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond Unicode.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    len = size_t(n);
    return cp;
}

bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c)
{
    static const std::u32string closers = U"，。！？、；：”’）》」』】〉…・,.!?;:)]}%";
    return closers.find(c) != std::u32string::npos;
}

bool CanBreakBefore(char32_t prev, char32_t cur)
{
    // The order of the tests matters: closing punctuation is refused before the CJK rule, which
    // would otherwise allow a break before a full-width comma or full stop.
    if (cur == U' ' || prev == U' ') return true;
    if (NoBreakBefore(cur)) return false;
    return IsCjk(cur) || IsCjk(prev);
}

std::string TrimSpaces(std::string_view s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// Breaks one paragraph into lines no wider than `width` pixels (at least one character per line).
// Linear in the paragraph's length: it is decoded once, and each line is measured on a window of
// the characters ahead that grows only until the width is reached inside it.
void BreakParagraph(TTF_Font* font, std::string_view para, int width, std::vector<std::string>& out)
{
    // A negative width means no wrapping. An empty paragraph still yields one line, so blank lines
    // keep their height.
    if (width < 0 || para.empty()) {
        out.emplace_back(para);
        return;
    }
    std::vector<size_t> offsets;
    std::vector<char32_t> cps;
    offsets.reserve(para.size() + 1);
    cps.reserve(para.size());
    for (size_t i = 0; i < para.size();) {
        size_t len = 0;
        char32_t cp = Decode(para, i, len);
        offsets.push_back(i);
        cps.push_back(cp);
        i += len ? len : 1;
    }
    // The extra end offset lets bytesOf(from, n) work without a special case.
    offsets.push_back(para.size());
    const size_t n = cps.size();
    auto bytesOf = [&](size_t from, size_t to) { return para.substr(offsets[from], offsets[to] - offsets[from]); };

    constexpr size_t FIRST_WINDOW = 64;
    std::string window;
    size_t pos = 0;
    while (pos < n) {
        // How many characters from `pos` fit: a window that holds the point where the width is
        // reached (or the paragraph's end) answers the same as the whole rest would.
        size_t fit = 0;
        for (size_t span = FIRST_WINDOW;; span *= 2) {
            size_t end = std::min(n, pos + span);
            window.assign(bytesOf(pos, end));
            int extent = 0, count = 0;
            // `count` is the number of characters that fit in `width`. If measuring fails, the
            // rest of the paragraph becomes one unwrapped line, so no text is lost.
            if (TTF_MeasureUTF8(font, window.c_str(), width, &extent, &count) != 0) {
                out.emplace_back(bytesOf(pos, n));
                return;
            }
            fit = std::min(size_t(std::max(count, 0)), end - pos);
            // If all 64 characters fit and more remain, the width was not reached, so the window
            // doubles to 128, 256 and so on.
            if (fit < end - pos || end == n) break;
        }
        if (pos + fit >= n) {
            out.push_back(TrimSpaces(bytesOf(pos, n)));
            return;
        }
        size_t cut = 0;
        // Walks back from the first character that does not fit to the nearest allowed break. With
        // "hello world" and 8 characters fitting, k falls from 8 to 6, just after the space, and
        // the line is "hello".
        for (size_t k = pos + fit; k > pos; --k)
            if (CanBreakBefore(cps[k - 1], cps[k])) {
                cut = k;
                break;
            }
        // A word wider than the line is split where the width ends. Taking at least one character
        // guarantees progress even when none fits.
        if (cut == 0) cut = pos + std::max<size_t>(fit, 1);
        out.push_back(TrimSpaces(bytesOf(pos, cut)));
        pos = cut;
        while (pos < n && cps[pos] == U' ') ++pos;
    }
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, step = 0;
};

// Fills `lay` and returns the face, set to the requested style, or null with `lay` left empty. The
// face is shared by all requests of that file and size, so the style must be checked each time.
TTF_Font* Prepare(const TextRasterRequest& r, Layout& lay)
{
    ++Cache().layouts;
    TTF_Font* font = OpenFont(TextRasterizer::ResolveFontPath(r.fontPath), r.pixelSize);
    if (!font) return nullptr;
    static const int styles[] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
    int style = int(r.style);
    style = styles[(style >= 0 && style < 4) ? style : 0];
    // Setting the style empties the face's glyph cache, so only when it differs.
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);

    // Must come before the breaking: afterwards each sequence decodes and no NUL remains to end a
    // C string early.
    std::string text = TextRasterizer::SanitizeUtf8(r.text);
    std::string_view all(text);
    size_t start = 0;
    while (true) {
        size_t nl = all.find('\n', start);
        std::string_view para = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Drops the CR of a CRLF line end, which would otherwise be laid out as a character.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        BreakParagraph(font, para, r.wrapWidth >= 1 ? r.wrapWidth : -1, lay.lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float spacing = std::isfinite(r.lineSpacing) ? std::clamp(r.lineSpacing, 0.f, 10.f) : 1.f;
    int fontHeight = TTF_FontHeight(font);
    lay.step = int(std::lround(float(TTF_FontLineSkip(font)) * spacing));
    // With a font height of 30, a step of 34 and maxHeight 100, (100 - 30) / 34 + 1 keeps 3 lines,
    // 98 pixels high. The divisor is at least 1 because a line spacing of 0 makes the step 0.
    if (r.maxHeight >= 0) {
        // Keep only whole lines that fit.
        size_t fit = r.maxHeight >= fontHeight ? size_t((r.maxHeight - fontHeight) / std::max(lay.step, 1)) + 1 : 0;
        if (lay.lines.size() > fit) lay.lines.resize(fit);
    }
    for (auto& line : lay.lines) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        // Empty lines are stored with width 0, so `widths` keeps the same indices as `lines`.
        lay.widths.push_back(w);
        lay.width = std::max(lay.width, w);
    }
    // Text with no visible width keeps height 0, and so gives an empty image. Otherwise the last
    // line counts with its full font height, not the step.
    if (lay.width > 0 && !lay.lines.empty())
        lay.height = int(lay.lines.size() - 1) * lay.step + fontHeight;
    return font;
}

} // namespace

void TextRasterizer::SetDefaultFontPath(std::string path)
{
    FontCache& c = Cache();
    // An empty path hands the choice back to the settings, which the next DefaultFontPath call
    // reads again.
    c.defaultSetByCode = !path.empty();
    c.settingsRead = false;
    if (!path.empty()) c.defaultPath = std::move(path);
}

const std::string& TextRasterizer::DefaultFontPath()
{
    FontCache& c = Cache();
    // Read again whenever the resource folder changes (--assets, tests).
    if (!c.defaultSetByCode && (!c.settingsRead || c.settingsRoot != Resources::Root())) {
        // Recorded before looking for the file, so a folder without settings is not searched again
        // on every call.
        c.settingsRead = true;
        c.settingsRoot = Resources::Root();
        c.defaultPath = BUILT_IN_FONT;
        if (!Resources::FindFile("Settings/UI", {".json"}).empty())
            if (auto s = Resources::Load<UiSettings>("Settings/UI"); s && !s->fontPath.empty()) c.defaultPath = s->fontPath;
    }
    return c.defaultPath;
}

std::string TextRasterizer::ResolveFontPath(const std::string& font)
{
    // A path that does not start with '/' is taken as relative to the resource folder.
    const std::string& p = font.empty() ? DefaultFontPath() : font;
    if (!p.empty() && p[0] != '/') return Resources::Root() + "/" + p;
    return p;
}

std::string TextRasterizer::SanitizeUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len = 0;
        char32_t cp = Decode(text, i, len);
        if (len == 0) {
            // Each undecodable byte becomes U+FFFD, and decoding resumes at the very next byte, so
            // valid text after it survives.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            // Length, not value, marks an error: a NUL decodes with length 1 and is dropped here.
            if (cp != 0) out.append(text, i, len);
            i += len;
        }
    }
    return out;
}

bool TextRasterizer::Measure(const TextRasterRequest& request, int& width, int& height)
{
    Layout lay;
    width = height = 0;
    if (!Prepare(request, lay)) return false;
    width = lay.width;
    height = lay.height;
    return true;
}

bool TextRasterizer::Rasterize(const TextRasterRequest& request, Texture& out)
{
    Layout lay;
    TTF_Font* font = Prepare(request, lay);
    // A larger layout is clipped at the right and bottom, not scaled down. Without a font the
    // layout is empty, so the texture becomes 0 by 0 and no older image remains.
    out.width = std::min(lay.width, MAX_TEXTURE_SIDE);
    out.height = std::min(lay.height, MAX_TEXTURE_SIDE);
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // White glyphs: the quad's colour tints them, so a colour change needs no new image.
    for (size_t i = 0; i < out.pixels.size(); i += 4) out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;
    out.MarkChanged();
    if (!font) return false;

    for (size_t li = 0; li < lay.lines.size(); ++li) {
        if (int(li) * lay.step >= out.height) break;
        if (lay.lines[li].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, lay.lines[li].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // The copy below takes alpha from the top 8 bits of each 32-bit pixel, which holds only
        // for this format.
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!conv) continue;
            s = conv;
        }
        int x0 = request.hAlign == 1 ? (lay.width - lay.widths[li]) / 2 : request.hAlign == 2 ? lay.width - lay.widths[li] : 0;
        int y0 = int(li) * lay.step;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            int ty = y0 + y;
            // A glyph row may fall outside a clipped texture, so both coordinates are checked
            // before writing.
            if (ty < 0 || ty >= out.height) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < s->w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= out.width) continue;
                uint8_t a = uint8_t(row[x] >> 24);
                uint8_t& dst = out.pixels[(size_t(ty) * size_t(out.width) + size_t(tx)) * 4 + 3];
                // Keeps the stronger alpha, so when tight line spacing makes lines overlap, the
                // empty parts of one do not erase the other.
                dst = std::max(dst, a);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return true;
}

// Grows by one with each Measure or Rasterize call, failed ones included, so a steady count shows
// that callers are reusing their results.
uint64_t TextRasterizer::LayoutCount() { return Cache().layouts; }

bool TextRasterizer::HasGlyph(const std::string& fontPath, int pixelSize, char32_t codePoint)
{
    // Opens the face through the cache like any layout, so it can evict another one.
    TTF_Font* font = OpenFont(ResolveFontPath(fontPath), pixelSize);
    if (!font) return false;
    return TTF_GlyphIsProvided32(font, Uint32(codePoint)) != 0;
}

} // namespace engine
