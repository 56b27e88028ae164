#pragma once
// Turns a swipe into thrown blades: a press starts the aim line, the release throws the current
// weapon's blade from the camera with the swipe's angle and scale.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/CreateLine.h"
#include "game/combat/WeaponDataSO.h"

#include <memory>

class KnifeController : public engine::Component {
    ENGINE_COMPONENT(KnifeController)
public:
    std::shared_ptr<WeaponDataSO> weaponDataSO;
    float maxDistance = 100.f;
    float scaleMultiplier = 0.1f;
    float throwForceMultiplier = 10.f;
    // Depth of the aim line in front of the camera, metres: nearer than every figure, so that none
    // is drawn over it.
    float aimLineDepth = 2.5f;
    float spawnAhead = 1.f; // metres in front of the camera where a blade starts, past the near plane
    std::shared_ptr<AttributeConfigSO> sizeConfig;
    engine::Ref<CreateLine> line;
    engine::Ref<engine::GameObject> lineObject;

    engine::Ref<engine::Camera> mainCamera;
    engine::Vector2 touchStartPosition;
    engine::Vector2 touchEndPosition;
    bool isDragging = false;

    // Throws the current weapon; angle in degrees about the world z axis, scale from the swipe.
    void ThrowSlicer(float rotationAngle, float scaleValue);
    // Thrown blades so far (the autoplay summary counts them).
    int throwsMade = 0;
    long throwsStarted = 0; // swipes let go (a double throw is one, of two blades)

    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void SpawnBlade(const WeaponData& weapon, engine::Vector2 screenPoint, float angle, float sizeFactor);
    engine::Vector3 WorldAtAimDepth(engine::Vector2 screen) const;
};
