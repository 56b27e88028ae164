/*
 * Turns pairs of vertex and fragment shader sources into linked OpenGL ES programs and keeps the
 * driver's binaries on disk, so a later start can skip compiling. Build tries Load first; when
 * that gives 0 it compiles and links, then hands the program to Store, which replaces the file. A
 * file counts only if its key, made from the driver's strings and a hash of the sources, equals
 * the current one. A cache file that is refused or cannot be written costs time, not the program:
 * only a compile or link error makes Build return 0.
 */
#include "engine/render/backend/ProgramCache.h"

#include "engine/core/Debug.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// `h` lets calls be chained: passing one result as the next start value hashes several blocks as
// if they were one. Stored files carry these hashes, so changing the arithmetic makes Load refuse
// them.
uint64_t Fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

GLuint Compile(GLenum type, const char* src, std::string& error)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // One byte less than the zeroed buffer is offered, so the text stays terminated even when
        // the log is cut.
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 with `error` set on failure; otherwise the caller owns the program.
GLuint Link(const char* vs, const char* fs, bool retrievable, std::string& error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    // Shaders still attached are only marked here; GL frees them once the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

const char* GlText(GLenum name)
{
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can give null, from which no std::string may be built.
    return s ? s : "?";
}

#ifndef __EMSCRIPTEN__
constexpr char MAGIC[8] = {'D', 'S', 'G', 'L', 'P', 'R', 'O', 'G'};
// Raise this whenever the order or size of the stored fields changes: Load then refuses older
// files and Build writes them anew.
constexpr uint32_t LAYOUT = 1;

// Reads the numbers of a file in order, refusing to read past its end.
struct Reader {
    const std::vector<char>& bytes;
    size_t at = 0;
    bool Take(void* out, size_t n)
    {
        // `at` never passes the size, so the subtraction cannot wrap, whereas `at + n` could. With
        // 10 bytes and `at` 8, a Take of 4 fails (4 > 2) and leaves `at` at 8.
        if (n > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return true;
    }
    bool U32(uint32_t& v)
    {
        unsigned char b[4];
        if (!Take(b, 4)) return false;
        // Lowest byte first, put together by shifts, so the result doesn't depend on the machine's
        // byte order: 04 03 02 01 gives 0x01020304. PutU32 must mirror this.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t& v)
    {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        v = uint64_t(hi) << 32 | lo;
        return true;
    }
};

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, uint64_t v)
{
    PutU32(out, uint32_t(v));
    PutU32(out, uint32_t(v >> 32));
}
#endif

} // namespace

// With a folder given, a GL context must already be current, since the driver is asked for its
// binary formats. With none on offer, `usable` isn't set and Build leaves the disk alone.
ProgramCache::ProgramCache(std::string folder) : folder(std::move(folder))
{
#ifndef __EMSCRIPTEN__
    if (!this->folder.empty()) {
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        usable = formats > 0;
    }
#endif
}

std::string ProgramCache::FileOf(const char* name) const
{
    return folder.empty() ? std::string() : folder + "/" + name + ".bin";
}

std::string ProgramCache::Key(const char* vs, const char* fs) const
{
    // Another driver, or another version of it, may read a binary otherwise (or crash on it); other
    // sources make another program.
    uint64_t h = Fnv1a(vs, std::strlen(vs) + 1);
    h = Fnv1a(fs, std::strlen(fs) + 1, h);
    // 16 hex digits and the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    return std::string(GlText(GL_VENDOR)) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n" + hash;
}

unsigned ProgramCache::Build(const char* name, const char* vs, const char* fs, std::string& error)
{
    lastCached = false;
    if (!usable) return Link(vs, fs, false, error);
    std::string key = Key(vs, fs);
    // Load leaves `error` untouched, so a refused file is no failure for the caller.
    if (GLuint cached = Load(name, key)) {
        lastCached = true;
        return cached;
    }
    GLuint program = Link(vs, fs, true, error);
    if (program) Store(name, key, program);
    return program;
}

// The browser's WebGL has no program binaries: there `usable` stays false.
#ifdef __EMSCRIPTEN__
unsigned ProgramCache::Load(const char*, const std::string&) { return 0; }
void ProgramCache::Store(const char*, const std::string&, unsigned) {}
#else
unsigned ProgramCache::Load(const char* name, const std::string& key)
{
    std::string file = FileOf(name);
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return 0; // none yet
    auto refuse = [&](const std::string& why) {
        Debug::Log("OpenGL ES: " + file + " is not used (" + why + "); the " + name + " program is compiled again");
        return 0u;
    };
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) return refuse("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    std::vector<char> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(size))) return refuse("cannot be read");
    Reader r{bytes};
    char magic[sizeof MAGIC];
    uint32_t layout = 0, keyLength = 0, format = 0, length = 0;
    uint64_t hash = 0;
    if (!r.Take(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return refuse("not a program file");
    if (!r.U32(layout) || layout != LAYOUT) return refuse("another layout");
    if (!r.U32(keyLength)) return refuse("cut short");
    // Comparing lengths first means a damaged length never decides how much is allocated for
    // `fileKey`.
    if (keyLength != key.size()) return refuse("another driver or other sources");
    std::string fileKey(keyLength, '\0');
    if (!r.Take(fileKey.data(), keyLength)) return refuse("cut short");
    if (fileKey != key) return refuse("another driver or other sources");
    if (!r.U32(format) || !r.U32(length) || !r.U64(hash)) return refuse("cut short");
    // The binary must fill exactly the rest of the file. The fields before it take 32 bytes plus
    // the key, so with a key of 60 bytes a file of 1092 must state a length of 1000.
    if (length != bytes.size() - r.at) return refuse("cut short or overlong");
    const char* binary = bytes.data() + r.at;
    if (Fnv1a(binary, length) != hash) return refuse("damaged");
    // Errors left by earlier GL calls are drained first; otherwise the check below would blame
    // them on this binary.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, GLenum(format), binary, GLsizei(length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A driver may turn down a binary even under a matching key, for example by not knowing its
    // format, so the link status decides as well.
    if (glGetError() != GL_NO_ERROR || !ok) {
        glDeleteProgram(program);
        return refuse("the driver does not take it");
    }
    return program;
}

void ProgramCache::Store(const char* name, const std::string& key, unsigned program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return; // this driver keeps none for this program
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write less than it announced; the length and hash stored below must cover
    // only the real bytes.
    binary.resize(size_t(written));

    std::string out(MAGIC, sizeof MAGIC);
    PutU32(out, LAYOUT);
    PutU32(out, uint32_t(key.size()));
    out += key;
    PutU32(out, format);
    PutU32(out, uint32_t(binary.size()));
    PutU64(out, Fnv1a(binary.data(), binary.size()));
    out.append(binary.data(), binary.size());

    // Written beside and renamed over: a start stopped half-way leaves the old file or none.
    std::string file = FileOf(name);
    std::string part = file + ".part";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) {
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        o.write(out.data(), std::streamsize(out.size()));
        // Closing flushes what is still buffered, so a full disk shows up in the test below,
        // before the rename. A failed open is caught there too.
        o.close();
        if (!o) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(part, file, ec);
    if (ec) {
        // Copied first because remove overwrites `ec`.
        std::string why = ec.message();
        std::filesystem::remove(part, ec);
        // Warned about once per cache object; later calls still try to store.
        if (!storeFailed) Debug::LogWarning("OpenGL ES: compiled programs cannot be kept in " + folder + ": " + why);
        storeFailed = true;
    }
}
#endif

} // namespace engine
