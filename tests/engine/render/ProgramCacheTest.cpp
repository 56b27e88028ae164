// Compiled programs kept on disk: loaded by the next start, and any file that cannot be trusted
// refused with its reason while the program is compiled again.
#include "engine/core/Debug.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/render/backend/SdlGlWindow.h"
#include "tests/support/TestApp.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

// The version line must be the first thing in the source, so it follows the opening bracket
// directly. The fixed location 0 matches the attribute that SetUp enables.
const char* VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* FS = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

std::string ReadAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary and closes at the end of the statement, so the bytes are written out
// before the next cache opens the file.
void WriteAll(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Reads the low byte first. The cast to uint8_t comes before widening because char may be signed,
// and a byte such as 0xFF would otherwise fill the upper bits with ones. The caller must make sure
// that four bytes exist at the offset.
uint32_t U32At(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        window = SdlGlWindow::Create(SdlGlWindow::Kind::Offscreen, 32, 32, "test", error);
        if (!window) GTEST_SKIP() << "no OpenGL ES context can be created here: " << error;
        GLint formats = 0;
        // Needs the context made above. With no binary format the driver has nothing to store, and
        // the tests of this fixture would have no file to look at.
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
        dir = TestApp::MakeTempDir();
        folder = dir + "/shaders";
        glGenBuffers(1, &vbo);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // One triangle larger than the view: its long edge runs along x + y = 2 and touches the
        // corner (1, 1), so it covers the whole target.
        const float triangle[] = {-1, -1, 3, -1, -1, 3};
        glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    void TearDown() override
    {
        // Without a window there is no context for the GL calls below. The buffers are deleted
        // while the context still exists, and dir stays empty if SetUp skipped before making it.
        if (!window) return;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        window.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // The program fills the target with its colour: the centre pixel, as 0..255 per channel.
    std::array<int, 3> Drawn(unsigned program)
    {
        glViewport(0, 0, 32, 32);
        glClearColor(0, 0, 0, 1);
        // Clearing to black first means that a program which draws nothing reads back as zeros and
        // not as the picture of the program before.
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        // Sets the uniform of the program in use, so it has to come after glUseProgram.
        glUniform4f(glGetUniformLocation(program, "uColor"), 0.2f, 0.4f, 0.6f, 1.f);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        unsigned char px[4] = {};
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }
    // A program built by a new cache on the folder (as by the next start).
    unsigned Build(bool& cached, const char* fs = FS)
    {
        // The cache object ends with this call, so a later hit can only come from the folder. The
        // program outlives the cache, and the caller deletes it.
        ProgramCache cache(folder);
        std::string error;
        unsigned p = cache.Build("test", VS, fs, error);
        EXPECT_NE(p, 0u) << error;
        cached = cache.LastWasCached();
        return p;
    }

    const std::array<int, 3> COLOUR = {51, 102, 153};
    std::unique_ptr<SdlGlWindow> window;
    std::string dir, folder;
    GLuint vbo = 0, vao = 0;
};

} // namespace

TEST_F(ProgramFiles, AProgramCompiledOnceIsLoadedByTheNextStartAndDrawsTheSame)
{
    // Starts as true so that the false checked below must have been set by the build.
    bool cached = true;
    unsigned first = Build(cached);
    EXPECT_FALSE(cached);
    EXPECT_TRUE(std::filesystem::exists(folder + "/test.bin"));
    EXPECT_EQ(Drawn(first), COLOUR);

    LogCapture log;
    unsigned second = Build(cached);
    EXPECT_TRUE(cached);
    EXPECT_EQ(Drawn(second), COLOUR);
    EXPECT_TRUE(log.Entries().empty());
    glDeleteProgram(first);
    glDeleteProgram(second);
}

TEST_F(ProgramFiles, AFileThatCannotBeTrustedIsRefusedWithItsReasonAndTheProgramCompiledAgain)
{
    // Has to give the same hash as the cache writes into the file, so that a case can alter the
    // binary and still pass the check for damage.
    auto fnv = [](const char* p, size_t n) {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
        return h;
    };
    // Where the binary starts: magic, layout, key length, key, format, length, hash.
    auto binaryAt = [](const std::string& b) { return size_t(8 + 4 + 4 + U32At(b, 12) + 4 + 4 + 8); };
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        const char* reason;
    };
    // The edits follow the file's layout: byte 8 starts the layout number, bytes 12 to 15 hold the
    // key length and byte 16 starts the key. Setting byte 15 to 0x7F makes the length more than
    // two billion, far past the end of the file, and cutting to 20 bytes leaves four bytes of key.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "not a program file"},
        {"another kind of file", [](std::string& b) { b = "{\"frames\": 1}"; }, "not a program file"},
        {"another layout", [](std::string& b) { b[8] = 2; }, "another layout"},
        {"another driver", [](std::string& b) { b[16] ^= 0x20; }, "another driver or other sources"},
        {"a key length past the end", [](std::string& b) { b[15] = char(0x7F); }, "another driver or other sources"},
        {"cut in its key", [](std::string& b) { b.resize(20); }, "cut short"},
        {"cut in its header", [&](std::string& b) { b.resize(binaryAt(b) - 3); }, "cut short"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 10); }, "cut short or overlong"},
        {"overlong", [](std::string& b) { b += "tail"; }, "cut short or overlong"},
        {"damaged", [](std::string& b) { b.back() ^= 0x01; }, "damaged"},
        {"whole but refused by the driver",
         [&](std::string& b) {
             // The binary is overwritten at its old length and its hash, stored low byte first in
             // the eight bytes before it, is made to match. The cache's own checks then pass, and
             // only the driver is left to refuse it.
             size_t at = binaryAt(b);
             for (size_t i = at; i < b.size(); ++i) b[i] = char(0xA5 ^ i);
             uint64_t h = fnv(b.data() + at, b.size() - at);
             for (int i = 0; i < 8; ++i) b[at - 8 + i] = char((h >> (8 * i)) & 0xFF);
         },
         "the driver does not take it"},
    };
    bool cached = false;
    glDeleteProgram(Build(cached));
    const std::string file = folder + "/test.bin";
    const std::string good = ReadAll(file);
    // Guarantees that the fixed offsets used by the cases lie inside the file.
    ASSERT_GT(good.size(), 40u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good file, so the changes do not add up.
        std::string bytes = good;
        c.change(bytes);
        WriteAll(file, bytes);
        LogCapture log;
        unsigned p = Build(cached);
        EXPECT_FALSE(cached);
        // The full line is compared, so the reason must be the expected one. A key length past the
        // end, for example, has to be reported as a foreign key and not as a short file.
        EXPECT_TRUE(log.Contains("OpenGL ES: " + file + " is not used (" + c.reason + "); the test program is compiled again"))
            << (log.Entries().empty() ? std::string("no line") : log.Entries().front().text);
        EXPECT_EQ(Drawn(p), COLOUR);
        glDeleteProgram(p);
        // Written again whole: the start after takes it.
        glDeleteProgram(Build(cached));
        EXPECT_TRUE(cached);
    }

    // Too large to be read at all.
    std::filesystem::resize_file(file, ProgramCache::MAX_FILE_BYTES + 1);
    // The file is one byte over the limit and still begins with valid content, so only its size
    // can be the reason to refuse it.
    LogCapture log;
    unsigned p = Build(cached);
    EXPECT_FALSE(cached);
    EXPECT_TRUE(log.Contains("is not used (larger than"));
    EXPECT_EQ(Drawn(p), COLOUR);
    glDeleteProgram(p);

    // Other sources under the same name make another program.
    const char* otherFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor.bgra; }
)";
    p = Build(cached, otherFs);
    EXPECT_FALSE(cached);
    // The shader swaps red and blue, so 51, 102, 153 turns into 153, 102, 51. The old program
    // loaded by name alone would show the first order.
    EXPECT_EQ(Drawn(p), (std::array<int, 3>{153, 102, 51}));
    glDeleteProgram(p);
}

TEST_F(ProgramFiles, AFolderThatCannotBeWrittenIsReportedOnceAndProgramsStillBuild)
{
    WriteAll(dir + "/blocker", "a file where the folder would be");
    // A regular file cannot contain a folder, so creating this path fails whatever rights the user
    // has.
    folder = dir + "/blocker/shaders";
    LogCapture log;
    // One cache serves all three builds, unlike in Build, because the single report is expected
    // from one cache object.
    ProgramCache cache(folder);
    for (int i = 0; i < 3; ++i) {
        std::string error;
        unsigned p = cache.Build("test", VS, FS, error);
        ASSERT_NE(p, 0u) << error;
        EXPECT_FALSE(cache.LastWasCached());
        EXPECT_EQ(Drawn(p), COLOUR);
        glDeleteProgram(p);
    }
    EXPECT_EQ(log.Count("compiled programs cannot be kept in " + folder), 1);
}
