// Draws the game's sprites into a folder (default assets/Sprites): level digits, coin, pause,
// video and play icons, the rounded panel and button shapes the UI tints, and the weapon icons of
// the gallery (Weapons/Weapon1..6) and the texture of the faces a cut leaves (CrossSection/CutFace).
//
//   artgen [OUT_DIR] [FONT] [ASSETS_DIR]   (ASSETS_DIR: where the weapon templates are, default OUT_DIR/..)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// A five-pointed star pointing up, of outer radius r, its inner corners at rf * r (distance in
// pixels, image y down).
float Star(float x, float y, float cx, float cy, float r, float rf)
{
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    float px = std::fabs(x - cx), py = cy - y;
    float d1 = std::max(k1x * px + k1y * py, 0.f);
    px -= 2 * d1 * k1x;
    py -= 2 * d1 * k1y;
    float d2 = std::max(k2x * px + k2y * py, 0.f);
    px -= 2 * d2 * k2x;
    py -= 2 * d2 * k2y;
    px = std::fabs(px);
    py -= r;
    float bax = rf * -k1y * r, bay = rf * k1x * r - r;
    float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.f, 1.f);
    float dx = px - bax * h, dy = py - bay * h;
    float side = py * bax - px * bay;
    return std::sqrt(dx * dx + dy * dy) * (side > 0 ? 1.f : -1.f);
}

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

// A weapon's blade as the game builds it: the outline of its template's mesh, the bevel and the hub,
// and the colours of its two materials.
struct BladeLook {
    std::vector<std::pair<float, float>> outline;
    float bevel = 0, hub = 0;
    Rgba colour{0.8f, 0.8f, 0.8f, 1}, hubColour{0.25f, 0.27f, 0.32f, 1};
};

Rgba HexColour(const std::string& hex, Rgba fallback)
{
    unsigned v = 0;
    if (hex.size() < 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%6x", &v) != 1) return fallback;
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1.f};
}

nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
    return j;
}

Rgba MaterialColour(const std::string& assets, const nlohmann::json& ref, Rgba fallback)
{
    if (!ref.is_object() || !ref.contains("asset")) return fallback;
    nlohmann::json m = ReadJson(assets + "/" + ref["asset"].get<std::string>() + ".json");
    return m.is_object() && m.contains("color") && m["color"].is_string() ? HexColour(m["color"].get<std::string>(), fallback) : fallback;
}

// The blade mesh of a weapon template: the first Blade primitive in its object tree.
bool FindBlade(const std::string& assets, const nlohmann::json& node, BladeLook& look)
{
    if (!node.is_object()) return false;
    if (node.contains("components"))
        for (const auto& c : node["components"]) {
            if (c.value("type", "") != "MeshFilter" || !c.contains("primitive") || c["primitive"].value("shape", "") != "Blade") continue;
            const auto& p = c["primitive"];
            for (const auto& q : p.value("outline", nlohmann::json::array()))
                if (q.is_array() && q.size() == 2) look.outline.push_back({q[0].get<float>(), q[1].get<float>()});
            look.bevel = p.value("bevel", 0.f);
            look.hub = p.value("hubRadius", 0.f);
            for (const auto& r : node["components"])
                if (r.value("type", "") == "MeshRenderer" && r.contains("materials")) {
                    const auto& mats = r["materials"];
                    if (mats.size() > 0) look.colour = MaterialColour(assets, mats[0], look.colour);
                    if (mats.size() > 1) look.hubColour = MaterialColour(assets, mats[1], look.hubColour);
                }
            return look.outline.size() >= 3;
        }
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (FindBlade(assets, child, look)) return true;
    return false;
}

// Signed distance to a polygon (negative inside) and the outward normal of the nearest edge.
float PolygonDistance(const std::vector<std::pair<float, float>>& poly, float x, float y, float& nx, float& ny)
{
    float best = 1e30f;
    bool inside = false;
    float area = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        auto [ax, ay] = poly[i];
        auto [bx, by] = poly[(i + 1) % n];
        area += ax * by - bx * ay;
    }
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        auto [ax, ay] = poly[i];
        auto [bx, by] = poly[(i + 1) % n];
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
        float ex = bx - ax, ey = by - ay;
        float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / std::max(ex * ex + ey * ey, 1e-9f), 0.f, 1.f);
        float d = std::hypot(x - ax - ex * t, y - ay - ey * t);
        if (d < best) {
            best = d;
            float len = std::max(std::hypot(ex, ey), 1e-9f);
            // Outward for either winding.
            float s = area > 0 ? 1.f : -1.f;
            nx = s * ey / len;
            ny = -s * ex / len;
        }
    }
    return inside ? -best : best;
}

// One weapon icon, 160 x 160: the blade face-on as the game draws it, lit from the top-left, with
// the bevel catching the light, the hub, a dark outline and a soft drop shadow.
bool WeaponIcon(const BladeLook& look, const std::string& path)
{
    const float S = 160.f, C = 80.f;
    float reach = 0;
    for (auto [x, y] : look.outline) reach = std::max(reach, std::hypot(x, y));
    float k = 62.f / std::max(reach, 1e-3f);
    std::vector<std::pair<float, float>> poly, inner;
    float shrink = 1.f - std::clamp(look.bevel, 0.f, 0.9f);
    for (auto [x, y] : look.outline) {
        // Mesh y grows upwards, picture rows downwards.
        poly.push_back({C + x * k, C - y * k});
        inner.push_back({C + x * k * shrink, C - y * k * shrink});
    }
    float nx = 0, ny = 0;
    auto outer = [&](float x, float y) { return PolygonDistance(poly, x, y, nx, ny); };
    Rgba base = look.colour;
    Rgba rim{base.r * 0.3f, base.g * 0.3f, base.b * 0.35f, 1.f};
    SDL_Surface* s = NewSurface(int(S), int(S));
    Paint(s, [&](float x, float y) { return outer(x - 3, y - 5) - 1; }, [](float, float) { return Solid(0, 0, 0, 0.28f); });
    Paint(s, [&](float x, float y) { return outer(x, y) - 4; }, [=](float, float) { return rim; });
    const float lx = -0.45f, ly = -0.55f, lz = 0.7f; // towards the light, z out of the picture
    auto lit = [&](float nnx, float nny, float nnz, float x, float y) {
        float ndl = std::max(nnx * lx + nny * ly + nnz * lz, 0.f);
        // A broad highlight from the top-left corner of the face.
        float spec = std::pow(std::max(nnx * (lx * 0.5f) + nny * (ly * 0.5f) + nnz * 0.85f, 0.f), 24.f) * 0.45f;
        float sweep = 0.12f * std::clamp(1.f - (x + y) / S, -1.f, 1.f);
        auto ch = [&](float c) { return std::clamp(c * (0.42f + 0.72f * ndl + sweep) + spec, 0.f, 1.f); };
        return Solid(ch(base.r), ch(base.g), ch(base.b));
    };
    Paint(s, outer, [&](float x, float y) {
        float ix, iy;
        bool onFace = PolygonDistance(inner, x, y, ix, iy) < 0;
        if (onFace || look.bevel <= 0) return lit(0, 0, 1, x, y);
        outer(x, y);
        // The bevel slopes out to the rim: its normal leans towards the nearest edge.
        float len = std::hypot(nx * 0.8f, ny * 0.8f, 0.6f);
        return lit(nx * 0.8f / len, ny * 0.8f / len, 0.6f / len, x, y);
    });
    if (look.hub > 0) {
        float r = look.hub * k;
        Rgba h = look.hubColour;
        Paint(s, [=](float x, float y) { return Circle(x, y, C, C, r + 2.5f); }, [=](float, float) { return rim; });
        Paint(s, [=](float x, float y) { return Circle(x, y, C, C, r); }, [=](float x, float y) {
            float t = std::clamp(0.5f + ((C - x) + (C - y)) / (4.f * r), 0.f, 1.f);
            float g = 0.7f + 0.6f * t;
            return Solid(std::min(h.r * g, 1.f), std::min(h.g * g, 1.f), std::min(h.b * g, 1.f));
        });
        Paint(s, [=](float x, float y) { return Circle(x, y, C - r * 0.3f, C - r * 0.3f, r * 0.28f); },
              [](float, float) { return Solid(1, 1, 1, 0.55f); });
    }
    return Save(s, path);
}

// The gallery's weapon icons, drawn from the blades of the weapon templates (Weapons/Slicer1..6).
bool WeaponIcons(const std::string& assets, const std::string& dir)
{
    bool ok = true;
    for (int i = 1; i <= 6; ++i) {
        BladeLook look;
        std::string templ = assets + "/Weapons/Slicer" + std::to_string(i) + ".json";
        if (!FindBlade(assets, ReadJson(templ), look)) {
            std::fprintf(stderr, "artgen: no blade mesh in %s\n", templ.c_str());
            ok = false;
            continue;
        }
        ok &= WeaponIcon(look, dir + "/Weapon" + std::to_string(i) + ".png");
    }
    return ok;
}

// A smooth value noise in 0..1 with a period of `cells` across the picture.
float ValueNoise(float x, float y, int cells, unsigned seed)
{
    auto hash = [&](int i, int j) {
        unsigned h = unsigned((i % cells + cells) % cells) * 374761393u + unsigned((j % cells + cells) % cells) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
    };
    int i = int(std::floor(x)), j = int(std::floor(y));
    float fx = x - float(i), fy = y - float(j);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(i, j) + (hash(i + 1, j) - hash(i, j)) * fx;
    float b = hash(i, j + 1) + (hash(i + 1, j + 1) - hash(i, j + 1)) * fx;
    return a + (b - a) * fy;
}

// The face a cut leaves, light grey so that each weapon's cut material tints it: soft growth
// rings around the middle, a mottled grain and fine speckles.
bool CutFace(const std::string& path)
{
    const int S = 128;
    SDL_Surface* s = NewSurface(S, S);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = (float(x) + 0.5f) / float(S), v = (float(y) + 0.5f) / float(S);
            float wobble = 0.04f * (ValueNoise(u * 6, v * 6, 6, 3) - 0.5f);
            float r = std::hypot(u - 0.5f, v - 0.5f) + wobble;
            float rings = 0.5f + 0.5f * std::cos(r * 2 * 3.14159265f * 9.f);
            float grain = ValueNoise(u * 16, v * 16, 16, 7) * 0.6f + ValueNoise(u * 40, v * 40, 40, 11) * 0.4f;
            float speck = ValueNoise(u * 96, v * 96, 96, 19) > 0.86f ? 1.f : 0.f;
            float k = 0.9f - 0.1f * rings - 0.12f * (grain - 0.5f) - 0.1f * speck + 0.08f * std::max(0.f, 0.25f - r) / 0.25f;
            uint8_t g = uint8_t(std::clamp(k, 0.f, 1.f) * 255.f + 0.5f);
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return Save(s, path);
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : "assets/Sprites";
    std::string fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The weapon icons are drawn from the weapon templates beside the sprites.
    std::string assets = argc > 3 ? argv[3] : (std::filesystem::path(dir) / "..").lexically_normal().string();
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

    // Star of the win panel: gold with a darker rim, lit from the top, a soft shadow below.
    SDL_Surface* star = NewSurface(128, 128);
    Paint(star, [](float x, float y) { return Star(x, y, 64, 72, 58, 0.5f) - 3.f; }, [](float, float) { return Solid(0, 0, 0, 0.22f); });
    Paint(star, [](float x, float y) { return Star(x, y, 64, 66, 58, 0.5f) - 3.f; }, [](float, float) { return Solid(0.85f, 0.5f, 0.05f); });
    Paint(star, [](float x, float y) { return Star(x, y, 64, 66, 50, 0.5f) - 2.f; },
          [](float, float y) { float k = std::clamp((y - 14.f) / 100.f, 0.f, 1.f); return Solid(1.f, 0.93f - 0.22f * k, 0.35f - 0.2f * k); });
    Paint(star, [](float x, float y) { return std::max(Star(x, y, 64, 66, 42, 0.5f), y - 60.f); }, [](float, float) { return Solid(1, 1, 0.85f, 0.35f); });
    ok &= Save(star, dir + "/UI/Star.png");

    SDL_Surface* round = NewSurface(128, 128);
    Paint(round, [](float x, float y) { return Circle(x, y, 64, 66, 60); }, [](float, float) { return Solid(0, 0, 0, 0.25f); });
    Paint(round, [](float x, float y) { return Circle(x, y, 64, 62, 60); }, [](float, float y) { float k = 1.f - (y / 128.f) * 0.15f; return Solid(k, k, k); });
    ok &= Save(round, dir + "/UI/Round.png");

    std::string weaponDir = dir + "/Weapons";
    std::error_code ec;
    std::filesystem::create_directories(weaponDir, ec);
    ok &= WeaponIcons(assets, weaponDir);
    std::filesystem::create_directories(dir + "/CrossSection", ec);
    ok &= CutFace(dir + "/CrossSection/CutFace.png");

    TTF_CloseFont(font);
    TTF_CloseFont(outlineFont);
    TTF_Quit();
    std::printf(ok ? "artgen: sprites written to %s\n" : "artgen: some sprites failed\n", dir.c_str());
    return ok ? 0 : 1;
}
