/*
 * Turns a swipe on the screen into one or two thrown blades. Update follows the finger from press
 * to release, moves the aim line and works out an angle and a scale. ThrowSlicer picks the weapon,
 * the size and the screen points, and SpawnBlade creates each blade and pushes it away from the
 * camera. The start and end positions are shared state: both must be set before ThrowSlicer runs.
 */
#include "game/combat/KnifeController.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "game/combat/BladeFeel.h"
#include "game/combat/SlicerController.h"
#include "game/level/DataManager.h"
#include "game/presentation/AudioManager.h"
#include "game/shell/GameApp.h"

#include <cmath>

using namespace engine;

void KnifeController::Reflect(Fields& f)
{
    f("weaponDataSO", weaponDataSO);
    f("maxDistance", maxDistance);
    f("scaleMultiplier", scaleMultiplier);
    f("spawnAhead", spawnAhead);
    f("aimLineDepth", aimLineDepth);
    f("throwForceMultiplier", throwForceMultiplier);
    f("sizeConfig", sizeConfig);
    f("line", line);
    f("lineObject", lineObject);
}

void KnifeController::Start()
{
    // Taken once: a camera that becomes the main one later is not picked up here.
    mainCamera = Camera::main();
    if (lineObject) lineObject->SetActive(false);
}

Vector3 KnifeController::WorldAtAimDepth(Vector2 screen) const
{
    // Without a camera (none in the scene, or gone with its object) the aim line shrinks to the
    // origin and the release still reaches the throw, which reports the missing camera.
    Camera* cam = mainCamera.Get();
    return cam ? cam->ScreenToWorldPoint(screen.x, screen.y, aimLineDepth) : Vector3{};
}

void KnifeController::Update()
{
    // Throwing needs the game scene's shell (a scene without one throws nothing).
    auto shell = GameApp::Instance();
    if (!shell || !shell->IsGaming()) return;
    // A press on a button (pause, offers) is the button's, not the start of a swipe.
    if (Input::GetMouseButtonDown(0) && !UISystem::PressStartedOverUI()) {
        if (auto audio = AudioManager::Instance(); audio && !isDragging) audio->PlaySFX("点击", 1.f, 0.f, 0.f, false);
        Vector3 p = Input::mousePosition();
        touchStartPosition = {p.x, p.y};
        isDragging = true;
        if (lineObject) lineObject->SetActive(true);
        Vector3 start = WorldAtAimDepth(touchStartPosition);
        // Both ends start at the finger, so the line does not show the previous swipe.
        if (line) line->UpdateLine(start, start);
    }
    if (isDragging) {
        Vector3 p = Input::mousePosition();
        if (line) line->UpdateLine(WorldAtAimDepth(touchStartPosition), WorldAtAimDepth({p.x, p.y}));
    }
    // Needs isDragging, so releasing a press that began on a button throws nothing.
    if (Input::GetMouseButtonUp(0) && isDragging) {
        Vector3 p = Input::mousePosition();
        touchEndPosition = {p.x, p.y};
        // The swipe's direction in degrees: from (100, 100) to (300, 300) gives 45. A tap without
        // movement gives 0 and still throws.
        float angle = std::atan2(touchEndPosition.y - touchStartPosition.y, touchEndPosition.x - touchStartPosition.x) * 57.29578f;
        // Only the vertical distance counts. With a multiplier of 0.01, 150 pixels up or down give
        // 1.5, while a level swipe gets the minimum of 0.5.
        float scale = Mathf::Clamp(std::fabs(touchEndPosition.y - touchStartPosition.y) * scaleMultiplier, 0.5f, 2.f);
        ThrowSlicer(angle, scale);
        isDragging = false;
        if (auto audio = AudioManager::Instance()) audio->PlaySFX("滑动发射1", 1.f, 0.f, 0.f, false);
        if (lineObject) lineObject->SetActive(false);
    }
}

void KnifeController::ThrowSlicer(float rotationAngle, float scaleValue)
{
    const WeaponData* weapon = weaponDataSO ? weaponDataSO->GetCurrentWeapon() : nullptr;
    if (!weapon || !weapon->template_) {
        Debug::LogError("No weapon template found for the current weapon");
        return;
    }
    float sizeFactor = scaleValue;
    auto store = DataManager::Instance();
    // Table value and swipe scale multiply: 1.2 from the table and 1.5 from the swipe make 1.8.
    // Without a store level 1 is used; without a table the swipe scale stands alone.
    if (sizeConfig) sizeFactor = sizeConfig->ValueAtLevel(store ? store->GetWeaponSizeLevel() : 1) * scaleValue;
    else Debug::LogError("KnifeController: size table not assigned");
    // Counts throws, not blades, and comes before spawning because both blades of a double throw
    // carry this number.
    ++throwsStarted;

    auto shell = GameApp::Instance();
    if (!shell || !shell->IsDoubleSlicerEnabled()) {
        // A single blade starts from the middle of the swipe.
        SpawnBlade(*weapon, (touchStartPosition + touchEndPosition) * 0.5f, rotationAngle, sizeFactor);
        return;
    }
    Vector2 s = touchStartPosition;
    Vector2 swipe = touchEndPosition - touchStartPosition;
    Vector2 u = swipe.Normalized();
    float d = swipe.Magnitude();
    // The two blades sit at 40 and 60 percent of the swipe: from x 100 to x 600 that is x 300 and
    // x 400. The second is turned 45 degrees further.
    SpawnBlade(*weapon, s + u * (0.4f * d), rotationAngle, sizeFactor);
    SpawnBlade(*weapon, s + u * (0.6f * d), rotationAngle + 45.f, sizeFactor);
}

void KnifeController::SpawnBlade(const WeaponData& weapon, Vector2 screenPoint, float angle, float sizeFactor)
{
    Camera* cam = mainCamera.Get();
    if (!cam) {
        Debug::LogError("KnifeController: no main camera to throw from");
        return;
    }
    Ray ray = cam->ScreenPointToRay(screenPoint);
    Vector3 aim = ray.GetPoint(maxDistance);
    Vector3 camPos = cam->transform()->GetPosition();
    // Measured from the camera's position, because the blade also starts from there, spawnAhead
    // along the same line.
    Vector3 direction = (aim - camPos).Normalized();

    GameObject* blade = Instantiate(weapon.template_, camPos + direction * spawnAhead, Quaternion::identity(), nullptr,
                                    "the template of weapon " + std::to_string(weapon.id) + " \"" + weapon.name + "\"");
    if (!blade) return;
    blade->transform()->SetRotation(Quaternion::Euler(0, 0, angle));
    Vector3 own = blade->transform()->GetLocalScale();
    // Multiplies the template's own scale, so its proportions survive. This must stay ahead of
    // FitToView, which measures the blade at its world size.
    blade->transform()->SetLocalScale(own * sizeFactor);
    Rigidbody* body = blade->GetComponentInChildren<Rigidbody>(true);
    // A template without a body still flies: one is added to the root.
    if (!body) body = blade->AddComponent<Rigidbody>();
    body->interpolation = RigidbodyInterpolation::Interpolate;
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    body->AddForce(direction * throwForceMultiplier, ForceMode::Impulse);
    // Drawn at its size in front of the camera from the first frame on.
    if (auto* feel = blade->GetComponent<BladeFeel>()) feel->FitToView();
    if (auto* slicer = blade->GetComponentInChildren<SlicerController>(true)) slicer->throwId = throwsStarted;
    // Counts blades actually created, so a double throw can add 2 here but only 1 to
    // throwsStarted.
    ++throwsMade;
}
