#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy itself.
#include "engine/math/Matrix4x4.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner(owner) {}

    GameObject* gameObject() const { return owner; }

    Vector3 GetLocalPosition() const { return localPosition; }
    Quaternion GetLocalRotation() const { return localRotation; }
    Vector3 GetLocalScale() const { return localScale; }
    Vector3 GetLocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose, through every parent.
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vector3 GetLossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    // The world directions of local +z, +x and +y.
    Vector3 Forward() const { return GetRotation() * Vector3::forward(); }
    Vector3 Right() const { return GetRotation() * Vector3::right(); }
    Vector3 Up() const { return GetRotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    // Turns forward towards the point; nothing changes when the point is where the transform is.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());
    void Translate(Vector3 worldDelta) { SetPosition(GetPosition() + worldDelta); }
    // Turns by Euler angles about its own axes.
    void Rotate(Vector3 eulerLocal) { SetLocalRotation(localRotation * Quaternion::Euler(eulerLocal)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    // Points take position, rotation and scale; directions rotation only; vectors rotation and scale.
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return GetRotation().Inverse() * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    Transform* GetParent() const { return parent; }
    // The topmost parent (itself at the root).
    Transform* root();
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    // A null parent moves the object to the root of its scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return int(children.size()); }
    // Null outside 0..ChildCount()-1.
    Transform* GetChild(int i) const { return (i >= 0 && i < int(children.size())) ? children[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return children; }
    // Slash-separated path of child names, e.g. "Panel/Button".
    Transform* Find(std::string_view path) const;
    // True for itself and for anything below `other`.
    bool IsChildOf(const Transform* other) const;

    // Its place among its parent's children (or its scene's roots); indices past the end mean last.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Grows whenever the world pose of this transform changes (also through a parent).
    uint64_t Version() const { return version; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    std::vector<Transform*>& SiblingList();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    mutable Matrix4x4 world;
    mutable bool dirty = true;
    uint64_t version = 1;
};

} // namespace engine
