#pragma once
// A perspective camera. Screen points are pixels with the origin at the bottom-left; viewport
// points run 0..1; the z of both is the depth in world units in front of the camera plane.
// The conversions use engine::Screen's size, so they work headless too.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;          // layers drawn by this camera
    float depth = 0;               // cameras draw in increasing depth
    // Distance fog towards the background colour, from fogStart to fogEnd world units away;
    // off while fogEnd <= fogStart.
    float fogStart = 0;
    float fogEnd = 0;
    // With a solid-colour clear: a sky from the background colour at the horizon up to skyTopColor
    // overhead, drawn behind everything.
    bool skyGradient = false;
    Color skyTopColor{0.32f, 0.58f, 0.92f, 1.f};

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera on an active object tagged "MainCamera" (the first made), or null.
    static Camera* main();
    // Enabled cameras in creation order.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Left-handed view space: x right, y up, z forward (scale of the object ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Clip space of the GPU from view space (z flipped into the right-handed clip convention).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The point at depth `screen.z` in front of the camera plane, on the ray through the pixel.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToWorldPoint(float x, float y, float depth) const { return ScreenToWorldPoint(Vector3{x, y, depth}); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the pixel (z of the argument ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }
    Ray ViewportPointToRay(Vector3 viewport) const;
};

} // namespace engine
