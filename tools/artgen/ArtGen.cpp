// Draws the game's sprites into a folder (default assets/Sprites): level digits, coin, pause,
// video and play icons, the rounded panel and button shapes the UI tints, and the weapon icons of
// the gallery (Weapons/Weapon1..6).
//
//   artgen [OUT_DIR] [FONT]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

// A regular n-pointed star: outer radius ro, inner radius ri, first point straight up, turned by rot.
float Star(float x, float y, float cx, float cy, int n, float ro, float ri, float rot = 0.f)
{
    const float pi = 3.14159265f;
    float px = x - cx, py = y - cy;
    float a = std::atan2(px, -py) - rot;
    float seg = 2 * pi / float(n);
    a = std::fmod(a + 100 * seg, seg) - seg * 0.5f; // angle from the nearest point's bisector
    float r = std::hypot(px, py);
    // Signed distance to the straight edge from the point (ro on the bisector) to the notch (ri
    // half a segment away); positive on the far side from the centre.
    float qx = r * std::cos(a), qy = std::fabs(r * std::sin(a));
    float ax = ro, ay = 0, bx = ri * std::cos(seg * 0.5f), by = ri * std::sin(seg * 0.5f);
    float ex = bx - ax, ey = by - ay;
    return ((qx - ax) * ey - (qy - ay) * ex) / std::hypot(ex, ey);
}

// A leaf (vesica) along the vertical axis: intersection of two discs of radius r, width w.
float Leaf(float x, float y, float cx, float cy, float halfLen, float halfWidth)
{
    float r = (halfLen * halfLen + halfWidth * halfWidth) / (2 * halfWidth);
    float off = r - halfWidth;
    return std::max(Circle(x, y, cx - off, cy, r), Circle(x, y, cx + off, cy, r));
}

// Light from the top-left: a gradient between two tints.
std::function<Rgba(float, float)> Shade(Rgba light, Rgba dark, float size)
{
    return [=](float x, float y) {
        float k = std::clamp((x + y) / (2 * size), 0.f, 1.f);
        return Rgba{light.r + (dark.r - light.r) * k, light.g + (dark.g - light.g) * k, light.b + (dark.b - light.b) * k, 1.f};
    };
}

// The six weapon icons of the gallery, 160 x 160, each with a dark outline so it reads on any tile.
bool WeaponIcons(const std::string& dir)
{
    bool ok = true;
    const float S = 160.f, C = 80.f;
    auto outlined = [&](SDL_Surface* s, const std::function<float(float, float)>& sdf, Rgba outline, Rgba light, Rgba dark) {
        Paint(s, [&](float x, float y) { return sdf(x - 3, y - 5) - 1; }, [](float, float) { return Solid(0, 0, 0, 0.28f); });
        Paint(s, [&](float x, float y) { return sdf(x, y) - 5; }, [=](float, float) { return outline; });
        Paint(s, sdf, Shade(light, dark, S));
    };

    // 1 流星镖: a four-pointed steel star with a hub.
    SDL_Surface* w1 = NewSurface(160, 160);
    auto star4 = [=](float x, float y) { return Star(x, y, C, C, 4, 60, 20, 0.f); };
    outlined(w1, star4, Solid(0.12f, 0.14f, 0.2f), Solid(0.93f, 0.96f, 1.f), Solid(0.48f, 0.55f, 0.66f));
    Paint(w1, [=](float x, float y) { return Circle(x, y, C, C, 13); }, [](float, float) { return Solid(0.12f, 0.14f, 0.2f); });
    Paint(w1, [=](float x, float y) { return Circle(x, y, C, C, 6); }, [](float, float) { return Solid(0.9f, 0.75f, 0.3f); });
    ok &= Save(w1, dir + "/Weapon1.png");

    // 2 柳叶刀: a willow-leaf blade with a wrapped grip, tilted.
    SDL_Surface* w2 = NewSurface(160, 160);
    const float c45 = 0.70710678f;
    auto rot = [=](float x, float y, float& u, float& v) {
        float dx = x - C, dy = y - C;
        u = C + dx * c45 - dy * c45;
        v = C + dx * c45 + dy * c45;
    };
    auto blade2 = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return Leaf(u, v, C, C - 14, 56, 17);
    };
    auto grip2 = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return RoundRect(u, v, C, C + 56, 8, 18, 4);
    };
    outlined(w2, [=](float x, float y) { return std::min(blade2(x, y), grip2(x, y)); }, Solid(0.1f, 0.16f, 0.12f),
             Solid(0.8f, 1.f, 0.86f), Solid(0.3f, 0.62f, 0.42f));
    Paint(w2, grip2, [](float, float y) { return std::fmod(y, 10.f) < 5 ? Solid(0.45f, 0.26f, 0.12f) : Solid(0.62f, 0.38f, 0.18f); });
    ok &= Save(w2, dir + "/Weapon2.png");

    // 3 月牙刃: a silver-blue crescent.
    SDL_Surface* w3 = NewSurface(160, 160);
    auto moon = [=](float x, float y) { return std::max(Circle(x, y, C, C, 64), -Circle(x, y, C + 26, C - 22, 54)); };
    outlined(w3, moon, Solid(0.1f, 0.12f, 0.26f), Solid(0.86f, 0.92f, 1.f), Solid(0.4f, 0.5f, 0.9f));
    ok &= Save(w3, dir + "/Weapon3.png");

    // 4 雷霆镖: a purple six-pointed star with a golden bolt.
    SDL_Surface* w4 = NewSurface(160, 160);
    auto star6 = [=](float x, float y) { return Star(x, y, C, C, 6, 62, 32, 0.f); };
    outlined(w4, star6, Solid(0.16f, 0.06f, 0.26f), Solid(0.85f, 0.62f, 1.f), Solid(0.45f, 0.2f, 0.72f));
    auto bolt = [=](float x, float y) {
        // Two slanted bars offset sideways: a zig-zag flash.
        float a = RoundRect(x + (y - C) * 0.35f, y, C + 4, C - 16, 8, 24, 2);
        float b = RoundRect(x + (y - C) * 0.35f, y, C - 4, C + 16, 8, 24, 2);
        return std::min(a, b);
    };
    Paint(w4, [&](float x, float y) { return bolt(x, y) - 3; }, [](float, float) { return Solid(0.3f, 0.12f, 0.04f); });
    Paint(w4, bolt, [](float, float) { return Solid(1.f, 0.86f, 0.2f); });
    ok &= Save(w4, dir + "/Weapon4.png");

    // 5 火焰轮: a red ring with eight flame teeth.
    SDL_Surface* w5 = NewSurface(160, 160);
    auto wheel = [=](float x, float y) {
        float ring = std::max(Star(x, y, C, C, 8, 64, 46, 0.2f), -Circle(x, y, C, C, 24));
        return ring;
    };
    outlined(w5, wheel, Solid(0.3f, 0.06f, 0.02f), Solid(1.f, 0.82f, 0.22f), Solid(0.92f, 0.22f, 0.08f));
    Paint(w5, [=](float x, float y) { return std::max(Circle(x, y, C, C, 38), -Circle(x, y, C, C, 28)); },
          [](float, float) { return Solid(1.f, 0.55f, 0.1f); });
    ok &= Save(w5, dir + "/Weapon5.png");

    // 6 龙牙: a curved ivory fang with a jade guard.
    SDL_Surface* w6 = NewSurface(160, 160);
    auto fang = [=](float x, float y) {
        // Half a leaf, turned a little: a curved outer edge and a straight inner one, pointed at the top.
        const float cs = 0.966f, sn = 0.259f;
        float dx = x - C, dy = y - C;
        float u = C + dx * cs + dy * sn, v = C - dx * sn + dy * cs;
        return std::max(Leaf(u + 12, v, C, C - 2, 66, 34), u - (C - 2));
    };
    auto guard = [=](float x, float y) { return RoundRect(x, y, C - 2, 124, 34, 9, 5); };
    outlined(w6, [=](float x, float y) { return std::min(fang(x, y), guard(x, y)); }, Solid(0.2f, 0.14f, 0.06f),
             Solid(1.f, 0.97f, 0.86f), Solid(0.82f, 0.7f, 0.48f));
    Paint(w6, guard, [](float, float) { return Solid(0.2f, 0.66f, 0.45f); });
    ok &= Save(w6, dir + "/Weapon6.png");
    return ok;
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

    std::string weaponDir = dir + "/Weapons";
    std::error_code ec;
    std::filesystem::create_directories(weaponDir, ec);
    ok &= WeaponIcons(weaponDir);

    TTF_CloseFont(font);
    TTF_CloseFont(outlineFont);
    TTF_Quit();
    std::printf(ok ? "artgen: sprites written to %s\n" : "artgen: some sprites failed\n", dir.c_str());
    return ok ? 0 : 1;
}
