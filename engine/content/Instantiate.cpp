/*
 * Templates and live objects both become new trees through a TreeBuilder working between
 * BeginConstruction and EndConstruction, with deferred activations applied last. A live object is
 * first written to a JSON tree and then built from it, with one CloneTable passed to the writer
 * and then to the builder. Failures are logged and do not throw to the caller when they derive
 * from std::exception.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/Resources.h"
#include "engine/content/internal/TreeBuilder.h"
#include "engine/content/internal/TreeWriter.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Builds within one construction, so Awake/OnEnable run once everything is in place; `place`
// positions the new root before they run.
template <class Build, class Place>
GameObject* Construct(Build&& build, Place&& place)
{
    World& world = World::Get();
    content::TreeBuilder builder;
    world.BeginConstruction();
    GameObject* go = nullptr;
    try {
        go = build(builder);
        if (go) place(go);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Instantiate failed: ") + e.what());
    }
    // Reached after a caught exception too, so the world never stays in construction. A throw from
    // build leaves go null.
    world.EndConstruction();
    builder.ApplyDeferredActivations();
    return go;
}

void ReportMissing(std::string_view what)
{
    std::string line = "Instantiate: the template is missing";
    if (!what.empty()) line += " (" + std::string(what) + ")";
    Debug::LogError(line);
}

} // namespace

GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent, std::string_view what)
{
    if (!tpl) {
        ReportMissing(what);
        return nullptr;
    }
    // The empty place step leaves the root at the placement the template gives it.
    return Construct([&](content::TreeBuilder& b) { return b.BuildTemplate(*tpl, parent); }, [](GameObject*) {});
}

GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Vector3 position, Quaternion rotation, Transform* parent,
                        std::string_view what)
{
    if (!tpl) {
        ReportMissing(what);
        return nullptr;
    }
    return Construct([&](content::TreeBuilder& b) { return b.BuildTemplate(*tpl, parent); },
                     [&](GameObject* go) { go->transform()->SetPositionAndRotation(position, rotation); });
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent)
{
    auto tpl = Resources::Load<Template>(templatePath);
    if (!tpl) return nullptr;
    return Instantiate(tpl, parent);
}

static GameObject* Clone(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation)
{
    // An object already marked for destruction counts as missing, so it is not copied.
    if (!original || original->IsDestroyRequested()) {
        Debug::LogError("Instantiate: the original object is missing");
        return nullptr;
    }
    // Declared before the builder, which keeps a pointer to it, and filled by WriteClone before
    // any building starts.
    content::CloneTable table;
    nlohmann::ordered_json tree = content::TreeWriter::WriteClone(original, table);
    Vector3 worldPos = original->transform()->GetPosition();
    Quaternion worldRot = original->transform()->GetRotation();
    World& world = World::Get();
    content::TreeBuilder builder(&table);
    world.BeginConstruction();
    GameObject* go = nullptr;
    try {
        go = builder.BuildTree(tree, "copy of \"" + original->name + "\"", parent);
        if (go) {
            // position and rotation come as a pair, so testing one is enough. A given pose wins
            // even under a parent. Without either, the world pose is restored: an original at
            // local x 1 under an unrotated, unscaled parent at x 10 gives a root copy at x 11, not
            // 1.
            if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
            else if (!parent) go->transform()->SetPositionAndRotation(worldPos, worldRot);
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Instantiate failed: ") + e.what());
    }
    world.EndConstruction();
    builder.ApplyDeferredActivations();
    return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) { return Clone(original, parent, nullptr, nullptr); }

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent)
{
    return Clone(original, parent, &position, &rotation);
}

} // namespace engine
