/*
 * Stores each node's position, rotation and scale relative to its parent and derives the world
 * values from them. Setters change the local values and mark the whole subtree dirty;
 * LocalToWorldMatrix rebuilds the cached matrix when it is next asked for. SetParent changes the
 * parent link and the sibling lists together, then tells the GameObject, so that its active state
 * follows the new parent.
 */
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Transform::MarkDirty()
{
    dirty = true;
    ++version;
    // Descends even when this node was already dirty, so the version of each descendant advances
    // with every change.
    for (Transform* c : children) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) { localPosition = p; MarkDirty(); }
void Transform::SetLocalRotation(Quaternion r) { localRotation = r.Normalized(); MarkDirty(); }
void Transform::SetLocalScale(Vector3 s) { localScale = s; MarkDirty(); }

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    if (dirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        // The parent refreshes itself first, so one call also rebuilds the dirty ancestors this
        // matrix depends on.
        world = parent ? parent->LocalToWorldMatrix() * local : local;
        dirty = false;
    }
    return world;
}

Vector3 Transform::GetPosition() const
{
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::GetRotation() const
{
    Quaternion r = localRotation;
    // Each parent multiplies from the left, so the root's rotation ends up outermost.
    for (Transform* p = parent; p; p = p->parent) r = p->localRotation * r;
    return r;
}

Vector3 Transform::GetLossyScale() const
{
    Vector3 s = localScale;
    // Multiplies axis by axis and ignores rotation, so the result is only approximate when a
    // rotated node sits under an uneven scale.
    for (Transform* p = parent; p; p = p->parent) s = Vector3::Scale(p->localScale, s);
    return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const
{
    if (!parent) {
        // Undoes translation, rotation and scale in that order: at position x 10 with scale 2 and
        // no rotation, world x 14 gives 2. An axis of zero scale gives 0 instead of a division by
        // zero.
        Vector3 d = localRotation.Inverse() * (p - localPosition);
        return {localScale.x != 0 ? d.x / localScale.x : 0, localScale.y != 0 ? d.y / localScale.y : 0,
                localScale.z != 0 ? d.z / localScale.z : 0};
    }
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const { return LocalToWorldMatrix().Inverse().MultiplyVector(v); }

void Transform::SetPosition(Vector3 p)
{
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion r)
{
    localRotation = parent ? (parent->GetRotation().Inverse() * r).Normalized() : r.Normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r)
{
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up)
{
    Vector3 d = worldPoint - GetPosition();
    // A point within about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const
{
    // The walk starts at this node, so a transform counts as its own child and SetParent also
    // refuses to put a node under itself.
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

std::vector<Transform*>& Transform::SiblingList()
{
    if (parent) return parent->children;
    return owner->scene()->RootTransforms();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // World values are read before relinking, because they depend on the old parent.
    Vector3 wp = GetPosition();
    Quaternion wr = GetRotation();
    Vector3 ws = GetLossyScale();

    Scene* oldScene = owner->scene();
    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        owner->SetSceneRecursive(newParent->owner->scene());
    } else {
        // A node without a parent stays in the scene it was in, as its last root.
        oldScene->RootTransforms().push_back(this);
    }

    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation = parent ? (parent->GetRotation().Inverse() * wr).Normalized() : wr;
        Vector3 ps = parent ? parent->GetLossyScale() : Vector3::one();
        // Divides the old world scale by the new parent's: 6 under a parent of 2 gives 3. Where
        // the parent's axis is 0, the world value is kept as the local one.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Marked before OnParentChanged, whose OnEnable or OnDisable callbacks may read world values.
    MarkDirty();
    owner->OnParentChanged();
}

// Descends one child name per path part, so "a/b" is child a, then its child b. Only the first
// child with a matching name is followed, and an empty path returns this node.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children)
            if (c->owner->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const
{
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the upper bound is the end of the list: among three siblings,
    // index 9 becomes 2.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

} // namespace engine
