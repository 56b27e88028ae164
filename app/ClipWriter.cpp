/*
 * Samples a replay at a fixed rate into a clip, through an encoder in memory or the page's canvas
 * recorder, chosen once in the constructor. For each frame the caller runs BeforeFrame, lets the
 * frame draw and then runs AfterFrame; Save follows when the clip is full or the replay ends. Both
 * frame methods ask Due, so that the frames drawn are the ones taken. The count `taken` also fixes
 * when the next frame is due. `failed` is final: AfterFrame then returns true to end the run, and
 * Save returns false.
 */
#include "app/ClipWriter.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/AnimatedWebp.h"
#include "engine/media/CanvasRecorder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextRasterizer.h"
#include "game/shell/ClipShare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace engine;

ClipWriter::ClipWriter(const Options& options, RenderSystem* renderer)
    : opts(options), renderer(renderer), onCanvas(!AnimatedWebp::Available() && CanvasRecorder::Available())
{
    // On the canvas path `clip` stays null, so code that uses it must come after the onCanvas
    // branch. A frame lasts 1000 / 20 = 50 ms.
    if (!onCanvas) clip = std::make_unique<AnimatedWebp>(WIDTH, HEIGHT, 1000 / FPS);
}

// Defined here because the header only declares AnimatedWebp, and the unique_ptr needs the
// complete type to delete it.
ClipWriter::~ClipWriter() = default;

int ClipWriter::FramesTaken() const { return taken; }

std::string ClipWriter::Caption() const
{
    std::string text = ClipShare::GAME_NAME;
    if (opts.clipLevel > 0) text += " · 第" + std::to_string(opts.clipLevel) + "关";
    return text;
}

bool ClipWriter::Due(double realTime) const
{
    // Taken at the recorded run's pace: the slow motion shows slow.
    return startTime < 0 || realTime + 1e-4 >= startTime + double(taken) / FPS;
}

void ClipWriter::BeforeFrame(long index, float realSeconds)
{
    // The frames between two taken ones are not drawn.
    bool take = index >= opts.clipFrom && taken < FRAMES && !failed && Due(Time::realtimeSinceStartup + double(std::max(0.f, realSeconds)));
    // The clock has not yet moved on for this frame, so its coming seconds were added above to
    // predict the time AfterFrame will see.
    if (renderer) renderer->SetDrawing(take);
}

bool ClipWriter::AfterFrame(long index)
{
    if (failed) return true;
    if (index < opts.clipFrom || taken >= FRAMES) return taken >= FRAMES;
    if (!Due(Time::realtimeSinceStartup)) return false;
    if (startTime < 0) startTime = Time::realtimeSinceStartup;
    if (onCanvas) {
        // The page's recorder takes the canvas as drawn and writes the caption itself.
        if (taken == 0 && !CanvasRecorder::Begin(WIDTH, HEIGHT, FPS, Caption())) {
            Debug::LogError("Clip: the page's recorder did not start");
            failed = true;
            return true;
        }
        CanvasRecorder::TakeFrame();
        ++taken;
        std::printf("clip-progress %d/%d frame %ld\n", taken, FRAMES, index);
        std::fflush(stdout);
        return taken >= FRAMES;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // A frame without pixels is skipped, not fatal: `taken` stays as it was, so the next frame is
    // due at once.
    if (!renderer || !renderer->ReadPixels(w, h, rgba)) {
        Debug::LogError("Clip: frame " + std::to_string(index) + " has no pixels");
        return false;
    }
    WriteCaptions(rgba, w, h);
    if (!clip->AddFrame(rgba, w, h)) return false;
    taken = clip->FrameCount();
    std::printf("clip-progress %d/%d frame %ld\n", taken, FRAMES, index);
    // Output to a pipe is buffered in blocks; without the flush ClipHost would get the progress
    // late.
    std::fflush(stdout);
    return taken >= FRAMES;
}

// Draws into the frame at its own size, before AddFrame receives it, so the text scales with the
// height: 1280 rows give 53-pixel letters. The caption is rasterized once and reused for later
// frames.
void ClipWriter::WriteCaptions(std::vector<uint8_t>& rgba, int w, int h)
{
    if (!caption) {
        // One line under the picture's own hint text: the game's name and the level.
        TextRasterRequest line;
        line.text = Caption();
        line.pixelSize = std::max(12, h / 24);
        line.style = FontStyle::Bold;
        caption = std::make_shared<Texture>();
        // Width 0 marks a failed rasterization: blit then returns at once, and later frames do not
        // try again.
        if (!TextRasterizer::Rasterize(line, *caption)) caption->width = 0;
    }
    // White letters over a soft dark shadow, so they read on the sky and on the ground.
    auto blit = [&](const Texture& t, int x0, int y0) {
        if (t.width <= 0 || t.height <= 0) return;
        int shadow = std::max(1, t.height / 16);
        // The shadow pass must come first, or it would darken the white letters. Its offset `dx`
        // applies both across and down.
        for (int pass = 0; pass < 2; ++pass) {
            int dx = pass == 0 ? shadow : 0;
            float level = pass == 0 ? 0.f : 255.f;
            float strength = pass == 0 ? 0.6f : 1.f;
            for (int y = 0; y < t.height; ++y) {
                int py = y0 + y + dx;
                if (py < 0 || py >= h) continue;
                for (int x = 0; x < t.width; ++x) {
                    int px = x0 + x + dx;
                    if (px < 0 || px >= w) continue;
                    float a = strength * t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3] / 255.f;
                    if (a <= 0.f) continue;
                    uint8_t* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
                    // Blends by the glyph's alpha alone and rounds to the nearest value: 100 under
                    // half-covered white becomes 50 + 127.5 + 0.5 = 178.
                    for (int c = 0; c < 3; ++c) p[c] = uint8_t(float(p[c]) * (1.f - a) + level * a + 0.5f);
                }
            }
        }
    };
    blit(*caption, (w - caption->width) / 2, h - h / 40 - caption->height);
}

bool ClipWriter::Save()
{
    // A repeated call after a success writes nothing again.
    if (saved) return true;
    if (failed) return false;
    if (taken == 0) {
        Debug::LogError("Clip: " + opts.clipFile + " not written: the replay ended before frame " + std::to_string(opts.clipFrom));
        return false;
    }
    if (onCanvas) {
        CanvasRecorder::Finish();
        saved = true;
        Debug::Log("Clip recorded by the page: " + std::to_string(taken) + " frames");
        return true;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(opts.clipFile).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!clip->Save(opts.clipFile)) return false;
    saved = true;
    Debug::Log("Clip written: " + opts.clipFile + " (" + std::to_string(clip->FrameCount()) + " frames)");
    return true;
}
