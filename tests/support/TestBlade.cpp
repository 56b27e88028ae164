/*
 * Assembles a blade from a kinematic body without gravity, a child object as cut plane and the
 * loaded damage table. Every reference is filled in before EndConstruction closes the construction
 * begun at the top.
 */
#include "tests/support/TestBlade.h"

#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/SlicerController.h"

using namespace engine;

SlicerController* MakeTestBlade(Vector3 at)
{
    World::Get().BeginConstruction();
    GameObject* go = GameObject::Create("Slicer");
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    GameObject* plane = GameObject::Create("cutPlane", go->transform());
    auto* blade = go->AddComponent<SlicerController>();
    blade->cutPlane = plane;
    blade->rigidBody = body;
    // Masks with one bit per layer: 2048 | 4096 = 6144 selects layers 11 and 12, while the hitable
    // mask 4096 selects 12 alone.
    blade->sliceableLayer = (1 << 11) | (1 << 12);
    blade->hitableLayer = 1 << 12;
    blade->damageConfig = Resources::Load<AttributeConfigSO>("Data/DamageTable");
    World::Get().EndConstruction();
    return blade;
}
