/*
 * Passes scene queries on to the physics system and applies the global settings: gravity, trigger
 * reporting, layer names and which layers collide. Gravity and the trigger default are static
 * members, while names and the collision matrix are kept through LayerMask. After a change to the
 * matrix, a physics system that already exists is told to refilter its pairs. Loading a settings
 * file writes each valid member straight into this shared state, with layer names set before the
 * matrix that refers to them.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Statics.h"
#include "engine/math/Geometry.h"
#include "engine/physics/PhysicsSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Repeats the initial values from the header, so the two places must change together. Layer names
// and the collision matrix are not touched here.
StaticReset g_reset([] {
    Physics::gravity = Vector3(0.f, -9.81f, 0.f);
    Physics::queriesHitTriggers = true;
});

// Layers index the bits of a 32-bit mask, hence 0 to 31.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    return PhysicsSystem::Get().Raycast(origin, direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    RaycastHit hit;
    return PhysicsSystem::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    return PhysicsSystem::Get().Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers)
{
    return PhysicsSystem::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           uint32_t layerMask, QueryTriggerInteraction triggers)
{
    return PhysicsSystem::Get().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers)
{
    return PhysicsSystem::Get().OverlapSphere(position, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers must be 0..31, not " + std::to_string(layer1) + " and " +
                        std::to_string(layer2));
        return;
    }
    // "Ignore" is the opposite of "collide", hence the negation. With ignore true and a pair that
    // already does not collide, false == false returns early and spares the refiltering.
    if (LayerMask::LayersCollide(layer1, layer2) == !ignore) return;
    LayerMask::SetLayersCollide(layer1, layer2, !ignore);
    if (auto* s = PhysicsSystem::Existing()) s->RefilterPairs();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayerMask::LayersCollide(layer1, layer2); }

void Physics::SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

// Returns false when the file is unreadable, nested too deeply or not a JSON object. A bad member
// is logged and skipped, and the result is still true.
bool Physics::LoadSettings(const std::string& filePath)
{
    using nlohmann::json;
    const std::string where = "Physics settings " + filePath;
    std::ifstream in(filePath);
    if (!in) {
        Debug::LogWarning(where + ": cannot be read; using the default layers and gravity");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (std::string deep = JsonNestingProblem(text.str()); !deep.empty()) {
        Debug::LogError(where + ": " + deep + "; using the default layers and gravity");
        return false;
    }
    // Comments in the file count as bad text here, as the parser is not told to skip them.
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError(where + ": not a JSON object; using the default layers and gravity");
        return false;
    }

    if (auto it = doc.find("gravity"); it != doc.end()) {
        const json& g = *it;
        // Each within what a float holds (converting a larger number is undefined).
        auto fits = [](const json& n) { return n.is_number() && std::fabs(n.get<double>()) <= 1e6; };
        // The size test comes first so that the three elements exist. One unfit component rejects
        // the whole vector: [0, "x", 0] leaves gravity as it was.
        if (g.is_array() && g.size() == 3 && fits(g[0]) && fits(g[1]) && fits(g[2]))
            gravity = Vector3(float(g[0].get<double>()), float(g[1].get<double>()), float(g[2].get<double>()));
        else
            Debug::LogWarning(where + ": \"gravity\" must be three numbers of at most 1e6");
    }
    if (auto it = doc.find("queriesHitTriggers"); it != doc.end()) {
        if (it->is_boolean()) queriesHitTriggers = it->get<bool>();
        else Debug::LogWarning(where + ": \"queriesHitTriggers\" must be true or false");
    }

    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array() || it->size() > 32) {
            Debug::LogWarning(where + ": \"layers\" must be a list of at most 32 names");
        } else {
            // Runs over all 32 slots, not just the listed ones: a list of three names sets layers
            // 0 to 2 and gives 3 to 31 an empty name. An entry that is not a string also ends up
            // empty.
            for (int i = 0; i < 32; ++i) {
                std::string name;
                if (i < int(it->size())) {
                    const json& n = (*it)[size_t(i)];
                    if (n.is_string()) name = n.get<std::string>();
                    else Debug::LogWarning(where + ": layer " + std::to_string(i) + " must be named by a string");
                }
                LayerMask::SetLayerName(i, name);
            }
        }
    }

    // Each listed layer collides only with the layers it names; two layers touch when neither
    // excludes the other.
    if (auto it = doc.find("collisionMatrix"); it != doc.end()) {
        if (!it->is_object()) {
            Debug::LogWarning(where + ": \"collisionMatrix\" must map layer names to lists of layer names");
        } else {
            for (auto& [name, with] : it->items()) {
                int layer = LayerMask::NameToLayer(name);
                if (layer < 0) {
                    Debug::LogWarning(where + ": unknown layer \"" + name + "\" in \"collisionMatrix\"");
                    continue;
                }
                if (!with.is_array()) {
                    Debug::LogWarning(where + ": the layers \"" + name + "\" collides with must be a list");
                    continue;
                }
                uint32_t allowed = 0;
                for (const json& other : with) {
                    // A value that is not a string takes the same path as an unknown name: logged,
                    // skipped, and so not allowed.
                    int o = other.is_string() ? LayerMask::NameToLayer(other.get<std::string>()) : -1;
                    if (o < 0) {
                        Debug::LogWarning(where + ": unknown layer " + other.dump() + " listed for \"" + name + "\"");
                        continue;
                    }
                    // Names for layers 0 and 4 give 1 | 16 = 17; the loop below then turns off the
                    // other 30 pairs, including the layer with itself unless it is listed.
                    allowed |= 1u << o;
                }
                // Pairs are cleared here and never turned back on, so the order of the entries
                // does not matter. An empty list leaves the layer colliding with nothing.
                for (int o = 0; o < 32; ++o)
                    if (!((allowed >> o) & 1u)) LayerMask::SetLayersCollide(layer, o, false);
            }
        }
    }
    // Done once after the whole matrix, rather than for each changed pair.
    if (auto* s = PhysicsSystem::Existing()) s->RefilterPairs();
    return true;
}

} // namespace engine
