/*
 * Encodes RGBA frames into a looping WebP animation and decodes such a file back into memory. The
 * constructor sets up the encoder, AddFrame feeds it in display order, and Save closes the
 * animation and writes it out, so it comes after the last frame. A failed setup or frame sets
 * `failed`, after which AddFrame and Save return false without reaching the encoder. Read is
 * independent of this state and uses a decoder of its own.
 */
#include "engine/media/AnimatedWebp.h"

#include "engine/core/Debug.h"

#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

struct AnimatedWebp::Impl {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config {};
};

bool AnimatedWebp::Available() { return true; }

AnimatedWebp::AnimatedWebp(int width, int height, int frameMs, float quality)
    : impl(std::make_unique<Impl>()), width(width), height(height), frameMs(frameMs), quality(quality)
{
    WebPAnimEncoderOptions options;
    // Both calls return zero when the libwebp headers and the linked library disagree on their
    // ABI. The object still gets constructed, with a null encoder, and `failed` keeps the other
    // methods away from it.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&impl->config)) {
        Debug::LogError("Clip: this libwebp cannot be set up");
        failed = true;
        return;
    }
    options.anim_params.loop_count = 0; // plays round and round
    impl->config.quality = quality;
    impl->config.method = 2; // a few seconds of clip in well under a second of encoding
    impl->encoder = WebPAnimEncoderNew(width, height, &options);
    if (!impl->encoder) {
        Debug::LogError("Clip: no WebP encoder for " + std::to_string(width) + "x" + std::to_string(height));
        failed = true;
    }
}

AnimatedWebp::~AnimatedWebp()
{
    if (impl->encoder) WebPAnimEncoderDelete(impl->encoder);
}

bool AnimatedWebp::AddFrame(const std::vector<uint8_t>& rgba, int srcWidth, int srcHeight)
{
    if (failed) return false;
    // Widening to size_t before multiplying keeps large sizes from overflowing int. A 640x360
    // frame needs 921600 bytes; a longer buffer is accepted and its tail ignored.
    if (srcWidth <= 0 || srcHeight <= 0 || rgba.size() < size_t(srcWidth) * size_t(srcHeight) * 4) {
        Debug::LogError("Clip: a frame of " + std::to_string(srcWidth) + "x" + std::to_string(srcHeight) + " has too few pixels");
        failed = true;
        return false;
    }
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Has to be set before the import, which then fills the ARGB buffer instead of converting to
    // YUV.
    picture.use_argb = 1;
    picture.width = srcWidth;
    picture.height = srcHeight;
    // The timestamp is the frame's start: with frameMs 40, the fourth frame (frames == 3) starts
    // at 120 ms. The chain stops at the first step that fails, and rescaling is left out when the
    // sizes already match.
    bool good = WebPPictureImportRGBA(&picture, rgba.data(), srcWidth * 4) &&
                (srcWidth == width && srcHeight == height ? true : WebPPictureRescale(&picture, width, height) != 0) &&
                WebPAnimEncoderAdd(impl->encoder, &picture, frames * frameMs, &impl->config);
    // The encoder keeps no reference to the picture, so it is freed here on success and failure
    // alike.
    WebPPictureFree(&picture);
    if (!good) {
        Debug::LogError(std::string("Clip: frame ") + std::to_string(frames) + " could not be encoded: " +
                        WebPAnimEncoderGetError(impl->encoder));
        failed = true;
        return false;
    }
    // Counted only after success, because the count also gives the next frame's start time and the
    // clip's end in Save.
    ++frames;
    return true;
}

bool AnimatedWebp::Save(const std::string& file)
{
    if (failed) return false;
    WebPData data;
    WebPDataInit(&data);
    // The end of the last frame.
    bool good = WebPAnimEncoderAdd(impl->encoder, nullptr, frames * frameMs, nullptr) &&
                WebPAnimEncoderAssemble(impl->encoder, &data);
    if (!good) {
        Debug::LogError(std::string("Clip: the animation could not be put together: ") + WebPAnimEncoderGetError(impl->encoder));
        WebPDataClear(&data);
        return false;
    }
    std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.bytes), std::streamsize(data.size));
        // Flushing brings out late write errors such as a full disk. The enclosing block then
        // closes the stream before the rename, which some platforms refuse for an open file.
        good = bool(out.flush());
    }
    WebPDataClear(&data);
    std::error_code ec;
    if (good) std::filesystem::rename(part, file, ec);
    if (!good || ec) {
        Debug::LogError("Clip: cannot write " + file + (ec ? ": " + ec.message() : std::string()));
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

bool AnimatedWebp::Read(const std::string& file, int& width, int& height, std::vector<AnimationFrame>& out, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only points into `bytes`, which therefore has to outlive the decoder.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        error = "this libwebp cannot decode";
        return false;
    }
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) {
        error = file + " is no animated WebP";
        return false;
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    width = int(info.canvas_width);
    height = int(info.canvas_height);
    out.clear();
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
            error = file + ": frame " + std::to_string(out.size()) + " cannot be decoded";
            WebPAnimDecoderDelete(decoder);
            return false;
        }
        AnimationFrame f;
        // `pixels` belongs to the decoder and is overwritten by the next frame, hence the copy.
        f.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        // The decoder gives each frame's end; ours is its start.
        f.timestampMs = timestamp;
        out.push_back(std::move(f));
    }
    WebPAnimDecoderDelete(decoder);
    // Shifts ends to starts: 40, 80, 120 become 0, 40, 80. Going backwards, out[i - 1] still holds
    // its end time when it is read.
    for (size_t i = out.size(); i-- > 0;) out[i].timestampMs = i ? out[i - 1].timestampMs : 0;
    return true;
}

} // namespace engine
