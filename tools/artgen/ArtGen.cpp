// Draws the game's sprites into a folder (default assets/Sprites): level digits, coin, pause,
// video and play icons, and the rounded panel and button shapes the UI tints.
//
//   artgen [OUT_DIR] [FONT]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a;
};

SDL_Surface* NewSurface(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

// Paints with a signed distance function (negative inside), antialiased over one pixel.
void Paint(SDL_Surface* s, const std::function<float(float, float)>& sdf, const std::function<Rgba(float, float)>& colour)
{
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float d = sdf(fx, fy);
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (cover <= 0.f) continue;
            Rgba c = colour(fx, fy);
            uint8_t* p = px + y * s->pitch + x * 4;
            float a = c.a * cover;
            float da = p[3] / 255.f;
            float oa = a + da * (1 - a);
            auto mix = [&](int i, float v) {
                float dv = p[i] / 255.f;
                float o = oa > 0 ? (v * a + dv * da * (1 - a)) / oa : 0;
                p[i] = uint8_t(std::clamp(o, 0.f, 1.f) * 255.f + 0.5f);
            };
            mix(0, c.r);
            mix(1, c.g);
            mix(2, c.b);
            p[3] = uint8_t(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
        }
}

float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r)
{
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

Rgba Solid(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }

bool Save(SDL_Surface* s, const std::string& path)
{
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// A big golden digit with a dark outline and a soft drop shadow.
bool Digit(TTF_Font* font, TTF_Font* outlineFont, int d, const std::string& path)
{
    char text[2] = {char('0' + d), 0};
    SDL_Surface* out = NewSurface(128, 160);
    SDL_Surface* shadow = TTF_RenderUTF8_Blended(outlineFont, text, SDL_Color{0, 0, 0, 90});
    SDL_Surface* border = TTF_RenderUTF8_Blended(outlineFont, text, SDL_Color{90, 40, 10, 255});
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 214, 74, 255});
    if (!shadow || !border || !fill) return false;
    int outline = TTF_GetFontOutline(outlineFont);
    SDL_Rect r{(128 - border->w) / 2 + 4, (160 - border->h) / 2 + 6, border->w, border->h};
    SDL_SetSurfaceBlendMode(shadow, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(shadow, nullptr, out, &r);
    r.x -= 4;
    r.y -= 6;
    SDL_BlitSurface(border, nullptr, out, &r);
    SDL_Rect f{r.x + outline, r.y + outline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &f);
    SDL_FreeSurface(shadow);
    SDL_FreeSurface(border);
    SDL_FreeSurface(fill);
    return Save(out, path);
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : "assets/Sprites";
    std::string fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 132);
    TTF_Font* outlineFont = TTF_OpenFont(fontPath.c_str(), 132);
    if (!font || !outlineFont) {
        std::fprintf(stderr, "artgen: cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontStyle(outlineFont, TTF_STYLE_BOLD);
    TTF_SetFontOutline(outlineFont, 7);

    bool ok = true;
    for (int d = 0; d <= 9; ++d) ok &= Digit(font, outlineFont, d, dir + "/Digits/" + std::to_string(d) + ".png");

    // Coin: a gold disc with a rim and a square hole, like an old copper coin.
    SDL_Surface* coin = NewSurface(96, 96);
    Paint(coin, [](float x, float y) { return Circle(x, y, 48, 48, 44); }, [](float, float) { return Solid(0.72f, 0.45f, 0.08f); });
    Paint(coin, [](float x, float y) { return Circle(x, y, 48, 48, 38); },
          [](float x, float y) { return Solid(1.f, 0.82f - (y / 96.f) * 0.2f, 0.25f); });
    Paint(coin, [](float x, float y) { return RoundRect(x, y, 48, 48, 11, 11, 2); }, [](float, float) { return Solid(0.72f, 0.45f, 0.08f); });
    ok &= Save(coin, dir + "/UI/Coin.png");

    // Pause: two white bars.
    SDL_Surface* pause = NewSurface(96, 96);
    Paint(pause, [](float x, float y) { return std::min(RoundRect(x, y, 34, 48, 9, 30, 4), RoundRect(x, y, 62, 48, 9, 30, 4)); },
          [](float, float) { return Solid(1, 1, 1); });
    ok &= Save(pause, dir + "/UI/Pause.png");

    // Video: a play triangle in a rounded frame.
    SDL_Surface* video = NewSurface(96, 96);
    Paint(video, [](float x, float y) { return RoundRect(x, y, 48, 48, 42, 32, 10); }, [](float, float) { return Solid(0.95f, 0.3f, 0.25f); });
    Paint(video,
          [](float x, float y) {
              // Triangle pointing right: left edge at x = 37, tip at x = 67.
              float left = 37.f - x;
              float slope = 18.f / 30.f;
              float side = (std::fabs(y - 48.f) - (67.f - x) * slope) / std::sqrt(1.f + slope * slope);
              return std::max(left, side);
          },
          [](float, float) { return Solid(1, 1, 1); });
    ok &= Save(video, dir + "/UI/Video.png");

    // Plain rounded shapes, white so that the UI can tint them.
    SDL_Surface* button = NewSurface(360, 120);
    Paint(button, [](float x, float y) { return RoundRect(x, y, 180, 62, 176, 56, 50); }, [](float, float) { return Solid(0, 0, 0, 0.25f); });
    Paint(button, [](float x, float y) { return RoundRect(x, y, 180, 57, 176, 55, 50); },
          [](float, float y) { float k = 1.f - (y / 120.f) * 0.18f; return Solid(k, k, k); });
    ok &= Save(button, dir + "/UI/Button.png");

    SDL_Surface* panel = NewSurface(512, 512);
    Paint(panel, [](float x, float y) { return RoundRect(x, y, 256, 256, 250, 250, 48); }, [](float, float) { return Solid(1, 1, 1); });
    ok &= Save(panel, dir + "/UI/Panel.png");

    SDL_Surface* round = NewSurface(128, 128);
    Paint(round, [](float x, float y) { return Circle(x, y, 64, 66, 60); }, [](float, float) { return Solid(0, 0, 0, 0.25f); });
    Paint(round, [](float x, float y) { return Circle(x, y, 64, 62, 60); }, [](float, float y) { float k = 1.f - (y / 128.f) * 0.15f; return Solid(k, k, k); });
    ok &= Save(round, dir + "/UI/Round.png");

    TTF_CloseFont(font);
    TTF_CloseFont(outlineFont);
    TTF_Quit();
    std::printf(ok ? "artgen: sprites written to %s\n" : "artgen: some sprites failed\n", dir.c_str());
    return ok ? 0 : 1;
}
