/*
 * Carries a blade from its release to its one strike. Each frame Update removes a blade that has
 * been far away too long, plays hit sounds and spins the model; LateUpdate then looks for
 * something sliceable, and the first collider found decides between sticking and Cut. Cut replaces
 * objects with two halves, gives these their physics through AddHullComponents and passes on
 * deaths, piece counts and sounds. hasSliced ends the strike for good, whichever way it went,
 * while the list of objects cut in a frame is shared by all blades.
 */
#include "game/combat/SlicerController.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/geometry/MeshMeasures.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/slicing/SliceObject.h"
#include "engine/slicing/SlicedPiece.h"
#include "game/combat/CutPiece.h"
#include "game/level/LevelManager.h"
#include "game/level/Cuttable.h"
#include "game/level/CuttablePart.h"
#include "game/level/DataManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/FigureFeel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"

using namespace engine;

namespace {
StaticReset g_reset([] {
    SlicerController::totalHits = 0;
    SlicerController::totalCuts = 0;
});
} // namespace

void SlicerController::Reflect(Fields& f)
{
    f("crossSectionMaterial", crossSectionMaterial);
    f("sliceableLayer", sliceableLayer);
    f("hitableLayer", hitableLayer);
    f("cutPlane", cutPlane);
    f("boxSize", boxSize);
    f("explosionEffect", explosionEffect);
    f("renderer", renderer);
    f("rigidBody", rigidBody);
    f("damageConfig", damageConfig);
}

void SlicerController::Start()
{
    Camera* cam = Camera::main();
    mainCamera = cam;
    cameraController = cam ? cam->GetComponent<CameraController>() : nullptr;
    // A missing config is reported but does not stop the blade: LateUpdate then hits with damage
    // 0.
    if (!damageConfig) Debug::LogError("Damage config not assigned!");
}

std::vector<Collider*> SlicerController::QueryBox(int mask) const
{
    // The box sits on the same plane SliceObject cuts along, so what it finds lies at or near the
    // cut. As half extents, the default (5, 0.1, 5) spans 10 by 0.2 by 10 units.
    Transform* plane = cutPlane ? cutPlane->transform() : transform();
    return Physics::OverlapBox(plane->GetPosition(), boxSize, plane->GetRotation(), uint32_t(mask));
}

void SlicerController::CheckVisibility()
{
    Camera* cam = mainCamera.Get();
    if (!cam) return;
    if (Vector3::Distance(transform()->GetPosition(), cam->transform()->GetPosition()) > 50.f) {
        // Time beyond 50 units adds up and is not cleared when the blade comes near again.
        outOfSightTimer += Time::deltaTime;
        if (outOfSightTimer >= 1.5f) Destroy(gameObject());
    }
}

void SlicerController::Update()
{
    CheckVisibility();
    auto hits = QueryBox(hitableLayer);
    if (!hits.empty() && !hasSliced) HandleHitSound(hits.front());

    float speed = rigidBody ? rigidBody->GetVelocity().Magnitude() : 0.f;
    rotationSpeed = speed > 0.1f ? speed * -50.f : 0.f;
    rotation = Time::time * rotationSpeed;
    if (renderer) renderer->transform()->SetLocalRotation(Quaternion::Euler(-90.f, rotation, 0.f));
}

void SlicerController::HandleHitSound(Collider* collider)
{
    if (!collider) return;
    const std::string& tag = collider->gameObject()->tag;
    float now = Time::time;
    // Never twice in a row for the same tag, however far apart.
    if (now - lastSoundTime < soundCooldown || tag == lastHitTag) return;
    std::string clip;
    if (tag == "铁") clip = Random::value() < 0.5f ? "击铁1" : "击铁2";
    else if (tag == "木") clip = Random::value() < 0.5f ? "击木1" : "击木2";
    else clip = "普通撞击";
    if (auto audio = AudioManager::Instance()) audio->PlaySFX(clip, 1.f, 0.f, 0.f, false);
    lastSoundTime = now;
    lastHitTag = tag;
}

void SlicerController::LateUpdate()
{
    if (hasSliced) return;
    auto hits = QueryBox(sliceableLayer);
    if (hits.empty()) return;
    GameObject* first = hits.front()->gameObject();
    if (auto* target = first->GetComponent<Cuttable>()) {
        float damage = 0.f;
        auto store = DataManager::Instance();
        if (damageConfig) damage = damageConfig->ValueAtLevel(store ? store->GetWeaponDamageLevel() : 1);
        ++totalHits;
        target->TakeDamage(damage);
        FigureFeel::HitFigureOf(first, BlowDirection());
        // Health left means the blade sticks. At 0 or below, or when the first object has no
        // Cuttable, control falls through to Cut with the whole box.
        if (target->currentHealth > 0.f) {
            if (auto* body = GetComponent<Rigidbody>()) {
                // Physics must let go of the blade before it is hung on the target, or it would go
                // on flying by its own velocity instead of following the target.
                body->isKinematic = true;
                body->interpolation = RigidbodyInterpolation::None;
            }
            transform()->SetParent(first->transform(), true);
            hasSliced = true;
            if (cameraController) {
                // The blade sinks in and stays, quivering.
                if (auto audio = AudioManager::Instance()) audio->PlaySFX("扎入", 1.f, 0.f, 0.f, false);
                cameraController->TriggerCollisionShake();
            }
            return;
        }
    }
    Cut(hits);
}

void SlicerController::Cut(const std::vector<Collider*>& hits)
{
    if (explosionEffect) {
        GameObject* fx = Instantiate(explosionEffect, transform()->GetPosition(), transform()->GetRotation(), nullptr);
        if (fx) {
            fx->transform()->SetLocalScale(transform()->GetLocalScale() * 0.8f);
            Destroy(fx, 2.f);
            TintBurst(fx, hits.front()->gameObject());
        }
    }
    // A killed target is marked for removal but still cut this frame. An object already cut this
    // frame (by another blade, or through a second collider) is not cut twice.
    static long cutFrame = -1;
    static std::vector<ObjectId> cutThisFrame;
    if (cutFrame != Time::frameCount) {
        cutFrame = Time::frameCount;
        cutThisFrame.clear();
    }
    // Death events raised below may destroy the colliders of later targets, so they are held as
    // Refs and looked up again at their turn.
    std::vector<Ref<Collider>> targets(hits.begin(), hits.end());
    int pieces = 0;
    for (auto& ref : targets) {
        Collider* c = ref.Get();
        // Set before the checks below: the blade is spent even if no target can be cut.
        hasSliced = true;
        if (!c) continue;
        GameObject* obj = c->gameObject();
        if (std::find(cutThisFrame.begin(), cutThisFrame.end(), obj->Id()) != cutThisFrame.end()) continue;
        auto hull = SliceObject(obj, nullptr);
        if (!hull) continue;
        GameObject* lower = hull->CreateLowerHull(obj, crossSectionMaterial);
        GameObject* upper = hull->CreateUpperHull(obj, crossSectionMaterial);
        if (lower) AddHullComponents(lower);
        if (upper) AddHullComponents(upper);
        pieces += (lower ? 1 : 0) + (upper ? 1 : 0);
        // Noted after a successful cut, so another blade may still try an object this one could
        // not cut.
        cutThisFrame.push_back(obj->Id());
        KillCutTarget(obj);
        Destroy(obj);
        ++totalCuts;
        if (cameraController) {
            if (auto audio = AudioManager::Instance()) audio->PlaySFX("切割1", 1.f, 0.f, 0.f, false);
            cameraController->TriggerSliceShake();
        }
    }
    // The best moment counts frames from 0, hence one less than frameCount. The blade reports its
    // sum: two objects cut into two halves each give 4. A blade placed in a scene has throwId -1
    // and reports nothing.
    if (auto flow = LevelManager::Instance(); flow && throwId >= 0) flow->bestMoment.AddPieces(throwId, Time::frameCount - 1, pieces);
}

void SlicerController::KillCutTarget(GameObject* obj)
{
    Cuttable* target = obj->GetComponent<Cuttable>();
    if (!target) return;
    // A limb cut off is its figure's death.
    if (auto* part = dynamic_cast<CuttablePart*>(target); part && part->owner) target = part->owner.Get();
    // The blade's damage may have killed it already, or another limb of the same figure cut a
    // moment ago; a second Die would raise the death event twice.
    if (target->IsDead()) return;
    // Zeroed before Die, so listeners already find the target dead and a nested call stops at the
    // check above.
    target->currentHealth = 0.f;
    target->Die();
}

Vector3 SlicerController::BlowDirection() const
{
    Vector3 v = rigidBody ? rigidBody->GetVelocity() : Vector3{};
    if (v.Magnitude() > 0.1f) return v.Normalized();
    Camera* cam = mainCamera.Get();
    return cam ? cam->transform()->Forward() : Vector3::forward();
}

void SlicerController::TintBurst(GameObject* fx, GameObject* target)
{
    // The solid chunks of the burst (its blended bursts) fly off in the colours of what was cut;
    // the glowing sparks keep their own.
    std::vector<Color> colours;
    if (auto* r = target->GetComponent<MeshRenderer>())
        for (const MaterialPtr& m : r->materials)
            if (m && colours.size() < 3) colours.push_back(m->color.WithAlpha(1.f));
    if (colours.empty()) return;
    const Color& c = colours.front();
    // Adds a lighter shade of the first colour by moving each channel 35% of the way to 1: 0.2
    // becomes 0.2 + 0.8 * 0.35 = 0.48.
    colours.push_back(Color(c.r + (1.f - c.r) * 0.35f, c.g + (1.f - c.g) * 0.35f, c.b + (1.f - c.b) * 0.35f, 1.f));
    for (ParticleBurst* burst : fx->GetComponentsInChildren<ParticleBurst>())
        if (!burst->additive) burst->colors = colours;
}

// Empty when the object has no mesh to cut. Otherwise the cut goes through the plane's position
// with its up axis as the normal, the thin direction of the default box in QueryBox.
std::optional<SlicedHull> SlicerController::SliceObject(GameObject* obj, MaterialPtr material)
{
    if (!obj || !obj->GetComponent<MeshFilter>()) return std::nullopt;
    Transform* plane = cutPlane ? cutPlane->transform() : transform();
    return engine::SliceObject(obj, plane->GetPosition(), plane->Up(), std::move(material));
}

void SlicerController::AddHullComponents(GameObject* piece)
{
    piece->layer = 9;
    // A half of an enemy is no enemy: the camera rig and the level look for live ones by tag.
    if (piece->tag == "Enemy") piece->tag = "Untagged";
    auto* body = piece->AddComponent<Rigidbody>();
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    // A piece weighs what its volume does, so small pieces fly farther from the same burst.
    if (auto* filter = piece->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
        Vector3 s = piece->transform()->GetLossyScale();
        // The mesh volume is in local units; the product of the scales brings it to world units,
        // and the absolute values keep a mirrored piece from a negative mass.
        float volume = float(std::fabs(MeshVolume(*filter->sharedMesh()))) * std::fabs(s.x * s.y * s.z);
        // Volume 0.2 gives mass 1; volumes under 0.05 stay at 0.25 and those over 1 stay at 5.
        body->mass = std::clamp(volume * PIECE_DENSITY, 0.25f, 5.f);
    }
    body->interpolation = RigidbodyInterpolation::Interpolate;
    auto* collider = piece->AddComponent<MeshCollider>();
    collider->convex = true;
    // The cut already found the piece's convex hull: a collider built from those few corners costs
    // a fraction of one built from every vertex of the piece.
    auto* cut = piece->GetComponent<SlicedPiece>();
    // Four corners are the fewest that enclose a volume; with fewer, the piece's own mesh serves
    // as the collider.
    if (cut && cut->convexHull.vertices.size() >= 4) {
        auto hullMesh = std::make_shared<Mesh>();
        hullMesh->name = "ConvexHull";
        hullMesh->vertices = cut->convexHull.vertices;
        hullMesh->subMeshes.push_back(cut->convexHull.triangles);
        collider->sharedMesh = std::move(hullMesh);
    } else if (auto* filter = piece->GetComponent<MeshFilter>()) {
        collider->sharedMesh = filter->sharedMesh();
    }
    body->AddExplosionForce(100.f, piece->transform()->GetPosition(), 20.f);
    piece->AddComponent<CutPiece>();
}
