/*
 * Keeps one process-wide table of 32 layer names and a bit matrix with one row per layer, which
 * the static LayerMask methods read and write. The table starts with its defaults and returns to
 * them through ResetToDefaults or the registered static reset.
 */
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"

#include <array>

namespace engine {

namespace {
struct LayerTable {
    std::array<std::string, 32> names;
    std::array<uint32_t, 32> collide;
    LayerTable() { Reset(); }
    void Reset()
    {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collide.fill(0xFFFFFFFFu);
    }
};
LayerTable& Table()
{
    static LayerTable t;
    return t;
}
StaticReset g_reset([] { Table().Reset(); });
} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < 32; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return (layer >= 0 && layer < 32) ? Table().names[layer] : std::string(); }

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // The -1 of an unknown name must not reach the shift. "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer >= 0 && layer < 32) Table().names[layer] = std::move(name);
}

bool LayerMask::LayersCollide(int a, int b)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (Table().collide[a] >> b) & 1u;
}

void LayerMask::SetLayersCollide(int a, int b, bool c)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& t = Table();
    // Both rows change together, because LayersCollide reads only row a.
    if (c) { t.collide[a] |= 1u << b; t.collide[b] |= 1u << a; }
    else { t.collide[a] &= ~(1u << b); t.collide[b] &= ~(1u << a); }
}

void LayerMask::ResetToDefaults() { Table().Reset(); }

} // namespace engine
