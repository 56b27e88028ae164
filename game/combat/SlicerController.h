#pragma once
// A thrown blade: spins with its speed, plays hit sounds when it grazes something, and once, on the
// first frame its cutting box finds something sliceable, damages the first target and either
// sticks into it or cuts everything in the box in two.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/content/Template.h"
#include "engine/slicing/SlicedHull.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/presentation/CameraController.h"

#include <optional>
#include <string>

class SlicerController : public engine::Component {
    ENGINE_COMPONENT(SlicerController)
public:
    engine::MaterialPtr crossSectionMaterial;
    int sliceableLayer = 0; // layer mask (bits)
    int hitableLayer = 0;   // layer mask (bits)
    engine::Ref<engine::GameObject> cutPlane;
    engine::Vector3 boxSize{5.f, 0.1f, 5.f}; // half extents along the cut plane's axes
    std::shared_ptr<engine::Template> explosionEffect;
    engine::Ref<engine::GameObject> renderer;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<CameraController> cameraController;
    std::shared_ptr<AttributeConfigSO> damageConfig;

    bool hasSliced = false;
    float rotationSpeed = 0.f;
    float rotation = 0.f;
    float outOfSightTimer = 0.f;
    engine::Ref<engine::Camera> mainCamera;
    float soundCooldown = 0.2f;
    float lastSoundTime = 0.f;
    std::string lastHitTag;
    long throwId = -1; // the throw that let the blade go (-1: none, a blade placed in a scene)

    // Mass per unit of volume of a cut piece.
    static constexpr float PIECE_DENSITY = 5.f;

    // Hits and cuts made by all blades (the autoplay summary reports them).
    static inline int totalHits = 0;
    static inline int totalCuts = 0;

    std::optional<engine::SlicedHull> SliceObject(engine::GameObject* obj, engine::MaterialPtr material);
    void AddHullComponents(engine::GameObject* piece);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void CheckVisibility();
    void HandleHitSound(engine::Collider* collider);
    std::vector<engine::Collider*> QueryBox(int mask) const;
    void Cut(const std::vector<engine::Collider*>& hits);
    // A target the cut takes apart dies of it through its death events (the level counts it),
    // whether or not it was the one the blade damaged; one already dead is left alone.
    static void KillCutTarget(engine::GameObject* obj);
    // The way the blade was going when it struck (the camera's view when it stood still).
    engine::Vector3 BlowDirection() const;
    static void TintBurst(engine::GameObject* fx, engine::GameObject* target);
};
