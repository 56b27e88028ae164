#pragma once
// The 32 physics layers: names, masks, and the collision matrix.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t GetMask(std::string_view name) { return GetMask({name}); }

    static void SetLayerName(int layer, std::string name);
    // Whether bodies on layers a and b collide (symmetric).
    static bool LayersCollide(int a, int b);
    static void SetLayersCollide(int a, int b, bool collide);
    // Back to the built-in table: layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
    // 5 "UI", the others unnamed; every pair of layers collides.
    static void ResetToDefaults();

    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    // Everything except "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
};

} // namespace engine
