/*
 * Draws one frame: the active cameras in order of depth, then the 2D overlay over them. For a
 * camera, the scene objects are gathered from their static lists, turned into batches and vertex
 * arrays, and handed to the backend. The shadow pass and the view pass append to one instance
 * array, cleared once per camera, and their batches name ranges in it. Matrices are cached on the
 * renderers and rebuilt when a version number changes. The order of calls matters: shadow map,
 * view, meshes, then the effects that lie over them.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRibbon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

RenderSystem* g_current = nullptr;

// A layer outside 0..31 has no bit in the mask and counts as visible; testing that first also
// avoids an undefined shift. With mask 5 (binary 101), layer 2 passes and layer 1 does not.
bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || (uint32_t(mask) >> uint32_t(layer)) & 1u; }

// World matrix, normal matrix (inverse transpose of the upper 3x3) and largest axis scale.
void UpdatePose(MeshRenderer& r, const Transform& t)
{
    MeshRenderer::PoseCache& pose = r.pose;
    Matrix4x4 m = t.LocalToWorldMatrix();
    // Multiplied on the right, the offset acts in the object's own space, before its position,
    // rotation and scale.
    if (r.HasRenderOffset()) m = m * r.RenderOffset();
    std::memcpy(pose.data.model, m.m, sizeof pose.data.model);
    const float* a = m.m; // column-major: a[col * 4 + row]
    auto A = [a](int r, int c) { return a[c * 4 + r]; };
    // Cofactors of the upper 3x3, signs included. For a pure scale of (1, 2, 3) the diagonal is 6,
    // 3, 2 and det is 6, so the normals are scaled by 1, 1/2, 1/3.
    float c00 = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
    float c01 = A(1, 2) * A(2, 0) - A(1, 0) * A(2, 2);
    float c02 = A(1, 0) * A(2, 1) - A(1, 1) * A(2, 0);
    float c10 = A(0, 2) * A(2, 1) - A(0, 1) * A(2, 2);
    float c11 = A(0, 0) * A(2, 2) - A(0, 2) * A(2, 0);
    float c12 = A(0, 1) * A(2, 0) - A(0, 0) * A(2, 1);
    float c20 = A(0, 1) * A(1, 2) - A(0, 2) * A(1, 1);
    float c21 = A(0, 2) * A(1, 0) - A(0, 0) * A(1, 2);
    float c22 = A(0, 0) * A(1, 1) - A(0, 1) * A(1, 0);
    float det = A(0, 0) * c00 + A(0, 1) * c01 + A(0, 2) * c02;
    // The inverse transpose is the cofactor matrix over the determinant; a flat scale has no
    // inverse, and the cofactors alone still point the normals the right way.
    float inv = std::fabs(det) > 1e-20f ? 1.f / det : 1.f;
    // Column-major 3x3: n[col * 3 + row] = cofactor(row, col) / det.
    float* n = pose.data.normal;
    n[0] = c00 * inv; n[1] = c10 * inv; n[2] = c20 * inv;
    n[3] = c01 * inv; n[4] = c11 * inv; n[5] = c21 * inv;
    n[6] = c02 * inv; n[7] = c12 * inv; n[8] = c22 * inv;
    // The length of a column is the scale along that axis. CollectMeshes multiplies the bounding
    // radius by the largest of the three.
    float sx = std::sqrt(A(0, 0) * A(0, 0) + A(1, 0) * A(1, 0) + A(2, 0) * A(2, 0));
    float sy = std::sqrt(A(0, 1) * A(0, 1) + A(1, 1) * A(1, 1) + A(2, 1) * A(2, 1));
    float sz = std::sqrt(A(0, 2) * A(0, 2) + A(1, 2) * A(1, 2) + A(2, 2) * A(2, 2));
    pose.maxScale = std::max(sx, std::max(sy, sz));
    // CollectMeshes compares these two stamps to decide whether the pose is out of date, so both
    // must be taken from the same state the matrices were built from.
    pose.version = t.Version();
    pose.offsetVersion = r.OffsetVersion();
}

// Six planes taken from a view-projection matrix, with their normals pointing inwards. A point is
// inside a plane when x, y, z times the normal plus w is not negative.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp)
    {
        auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vector4 a, Vector4 b, float s) { return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
        // Inside means -w <= x, y, z <= w in clip space, so each plane is the last row plus or
        // minus one of the others. With an identity matrix the first two become x + 1 >= 0 and 1 -
        // x >= 0.
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
        for (Vector4& p : planes) {
            // Unit normals turn the plane value into a world distance, which Sees can compare with
            // a radius. A plane without a normal is left as it is rather than divided by zero.
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
        }
    }
    // Rejects a sphere that lies wholly behind one plane. Near a corner of the frustum a sphere
    // just outside may still pass, which costs a draw but loses nothing visible. For the plane 1 -
    // x >= 0, a centre at x = 1.5 passes with radius 0.6 and fails with 0.4.
    bool Sees(Vector3 c, float radius) const
    {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
};

// Counts by letting ForEachOverlayDraw walk the quads with a callback that draws nothing. The
// static scratch vector keeps its storage between calls, so two threads must not be in here at
// once.
int OverlayDraws(const std::vector<Quad2D>& quads)
{
    static std::vector<uint8_t> slots;
    int draws = 0;
    ForEachOverlayDraw(quads, slots, [&](size_t, size_t, const Texture* const*, int) { ++draws; });
    return draws;
}

// Splits the quad along the diagonal from corner 0 to corner 2. The corners must run round the
// edge; in crossed order the two triangles would overlap and leave a gap.
void PushQuad(std::vector<EffectVertex>& out, const EffectVertex (&c)[4])
{
    out.push_back(c[0]);
    out.push_back(c[1]);
    out.push_back(c[2]);
    out.push_back(c[0]);
    out.push_back(c[2]);
    out.push_back(c[3]);
}

} // namespace

// The system built last becomes the current one.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> b) : backend(std::move(b)) { g_current = this; }

RenderSystem::~RenderSystem()
{
    // Destroying an older system leaves a newer one current. Destroying the current one leaves
    // null; an older system is not put back.
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::Render()
{
    stats = RenderStats{};
    if (!drawing) {
        // The 2D list is emptied even when nothing is drawn, or the quads of skipped frames would
        // pile up and appear together later.
        DrawList2D::Current().Clear();
        return;
    }
    int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    backend->BeginFrame(w, h);

    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested()) cams.push_back(c);
    // Lower depth is drawn first, so higher depth ends up on top. The stable sort keeps cameras of
    // equal depth in list order, so they do not swap places between frames.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // With no camera there is no view to ask for a clear, so the frame is cleared to black here.
    if (cams.empty()) backend->ClearOnly(Color::black());
    for (Camera* c : cams) DrawCamera(*c);

    DrawList2D& list = DrawList2D::Current();
    if (!list.Quads().empty()) {
        backend->Draw2D(list.Quads());
        stats.quads2D = int(list.Quads().size());
        stats.drawCalls += OverlayDraws(list.Quads());
    }
    list.Clear();
    backend->EndFrame();
}

// Fills the view and light settings first, then runs the passes. The member vectors are scratch
// space, overwritten by the next camera.
void RenderSystem::DrawCamera(const Camera& cam)
{
    ViewSetup view;
    view.view = cam.worldToCameraMatrix();
    view.projection = cam.projectionMatrix();
    view.cameraPosition = cam.transform()->GetPosition();
    view.clearColor = cam.backgroundColor;
    view.clearColorBuffer = cam.clearFlags == CameraClearFlags::SolidColor;
    view.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    // Fog needs a finite range of positive length; otherwise the view keeps its default fog
    // settings. Using the background colour lets distant surfaces fade into what is behind them.
    if (std::isfinite(cam.fogStart) && std::isfinite(cam.fogEnd) && cam.fogEnd > cam.fogStart) {
        view.fogStart = cam.fogStart;
        view.fogEnd = cam.fogEnd;
        view.fogColor = cam.backgroundColor;
    }
    // The gradient replaces a plain colour clear, so it is left out for cameras that keep the
    // colours already drawn. It counts as a draw call.
    if (cam.skyGradient && view.clearColorBuffer) {
        view.sky = true;
        view.skyHorizon = cam.backgroundColor;
        view.skyTop = cam.skyTopColor;
        ++stats.drawCalls;
    }

    // These values stand when there is no usable light: no direct light, and an even grey ambient.
    SceneLighting light;
    light.color = Color::black();
    light.ambientSky = light.ambientGround = Color(0.55f, 0.55f, 0.58f);
    const Light* sun = nullptr;
    // The first active light in the list lights the whole view, and the break ignores the rest. A
    // light of intensity 0 still takes that place.
    for (Light* l : Light::All()) {
        if (!l->isActiveAndEnabled() || l->IsDestroyRequested()) continue;
        // A negative or non-finite intensity counts as 0, but there is no upper limit: colour (1,
        // 0.5, 0) at intensity 2 gives (2, 1, 0).
        float k = std::isfinite(l->intensity) ? std::max(l->intensity, 0.f) : 0.f;
        light.color = Color(l->color.r * k, l->color.g * k, l->color.b * k, 1);
        Vector3 d = l->transform()->Forward().Normalized();
        light.direction = d == Vector3{} ? Vector3{0, -1, 0} : d;
        light.ambientSky = l->ambientSkyColor;
        light.ambientGround = l->ambientGroundColor;
        sun = l;
        break;
    }

    // Cleared once, before both passes. If the shadow pass adds 30 instances, the first batch of
    // the view starts at instance 30.
    instances.clear();
    if (sun && sun->shadows && std::isfinite(sun->shadowStrength) && sun->shadowStrength > 0 && std::isfinite(sun->shadowDistance) &&
        sun->shadowDistance > 0) {
        light.shadowViewProjection = ShadowViewProjection(cam, light.direction, sun->shadowDistance);
        light.shadowStrength = std::min(sun->shadowStrength, 1.f);
        // The camera's culling mask applies to casters too, so an object hidden from this camera
        // throws no shadow in its view. Culling uses the light's matrix, which keeps casters that
        // are off screen.
        CollectMeshes(cam.cullingMask, light.shadowViewProjection, view.cameraPosition, true, shadowBatches);
        if (!shadowBatches.empty()) {
            backend->DrawShadowMap(instances, shadowBatches, light.shadowViewProjection);
            // Shadow draws count both on their own and in the total; meshInstances below counts
            // the view pass alone.
            stats.shadowDrawCalls += int(shadowBatches.size());
            stats.drawCalls += int(shadowBatches.size());
        }
    }
    backend->BeginView(view, light);

    CollectMeshes(cam.cullingMask, view.projection * view.view, view.cameraPosition, false, batches);
    if (!batches.empty()) {
        backend->DrawMeshes(instances, batches);
        stats.drawCalls += int(batches.size());
        stats.meshBatches += int(batches.size());
        for (const MeshBatch& b : batches) stats.meshInstances += int(b.instanceCount);
    }
    CollectEffects(cam);
    if (!effectBatches.empty()) {
        backend->DrawEffects(effectVertices, effectBatches);
        stats.drawCalls += int(effectBatches.size());
        stats.effectVertices += int(effectVertices.size());
    }
}

Matrix4x4 RenderSystem::ShadowViewProjection(const Camera& cam, Vector3 lightDir, float distance)
{
    // A sphere around the part of the view that gets shadows: stable under camera turns.
    float th = std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.f) * 0.5f * Deg2Rad);
    // The sphere is centred halfway along the distance, so its radius reaches the far corners.
    // With a 60 degree field of view, distance 20 and aspect 1.5, hf is 11.55, wf is 17.32 and the
    // radius is about 23.1.
    float hf = distance * th, wf = hf * cam.aspect();
    float radius = std::sqrt(wf * wf + hf * hf + distance * distance * 0.25f);
    const Transform* t = cam.transform();
    Vector3 centre = t->GetPosition() + t->Forward() * (distance * 0.5f);

    // The up vector must not be parallel to the light, or the rotation is undefined. Within about
    // 8 degrees of vertical, forward is used instead.
    Vector3 up = std::fabs(lightDir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion rot = Quaternion::LookRotation(lightDir, up);
    // Whole shadow-map texels: the shadows do not crawl as the camera moves.
    const float texel = 2.f * radius / 2048.f;
    // Rounding is done along the light's own axes, where x and y run along the rows of the map.
    // With a texel of 0.5, x = 3.7 becomes 3.5. Depth along z does not shift the texels and stays
    // exact.
    Vector3 local = rot.Inverse() * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;
    // Casters up to one radius beyond the sphere towards the light still throw their shadows in.
    Vector3 eye = centre - lightDir * (radius * 2.f);
    Matrix4x4 lightView = Matrix4x4::TRS(eye, rot, Vector3::one()).Inverse();
    // The eye is two radii from the centre, so the sphere fills depths from one to three radii,
    // and the first radius holds the casters in front of it.
    return Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.f, radius * 3.f) * lightView;
}

// Works in three steps: find the visible sub-meshes and count the instances per batch, sort the
// batches, then copy the poses into consecutive ranges. The ranges can't be set earlier, because a
// batch may gain instances until the last renderer is visited. New instances go after those
// already in the array. With casters set, blended surfaces are skipped, so eye has no effect.
void RenderSystem::CollectMeshes(int cullingMask, const Matrix4x4& viewProj, Vector3 eye, bool casters, std::vector<MeshBatch>& out)
{
    scratchBatches.clear();
    batchDepth.clear();
    batchIndex.clear();
    entries.clear();
    out.clear();
    Frustum frustum(viewProj);

    for (MeshRenderer* r : MeshRenderer::All()) {
        if (r->IsDestroyRequested() || !r->isActiveAndEnabled()) continue;
        GameObject* go = r->gameObject();
        if (!InMask(cullingMask, go->layer)) continue;
        MeshFilter* filter = r->filter.Get();
        // The filter found is remembered on the renderer, which saves the component search on
        // later passes.
        if (!filter) {
            filter = r->GetComponent<MeshFilter>();
            r->filter = filter;
            if (!filter) continue;
        }
        const MeshPtr& mesh = filter->sharedMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const Transform& t = *go->transform();
        // Objects that have not moved skip the matrix work, and later passes and cameras reuse the
        // pose.
        if (r->pose.version != t.Version() || r->pose.offsetVersion != r->OffsetVersion()) UpdatePose(*r, t);
        // Written on each visit, because a change of overlay colour is not covered by the version
        // test above. It must be in place before the pose is copied into the instances below.
        const Color& over = r->overlayColor;
        float amount = std::isfinite(over.a) ? std::clamp(over.a, 0.f, 1.f) : 0.f;
        float* tint = r->pose.data.tint;
        tint[0] = over.r;
        tint[1] = over.g;
        tint[2] = over.b;
        tint[3] = amount;

        // Bounds left at zero (a mesh filled without RecalculateBounds) are never culled.
        const Bounds& b = mesh->bounds;
        const float* m = r->pose.data.model;
        // Without bounds the object's origin stands in for the centre and still serves for depth
        // sorting.
        Vector3 centre{m[12], m[13], m[14]};
        if (b.extents != Vector3{}) {
            centre = {m[0] * b.center.x + m[4] * b.center.y + m[8] * b.center.z + m[12],
                      m[1] * b.center.x + m[5] * b.center.y + m[9] * b.center.z + m[13],
                      m[2] * b.center.x + m[6] * b.center.y + m[10] * b.center.z + m[14]};
            // A sphere around the box fits whatever the rotation. Extents of (0.5, 0.5, 0.5) at
            // scale 2 give a radius of about 1.73.
            if (!frustum.Sees(centre, b.extents.Magnitude() * r->pose.maxScale)) {
                // Counted in the view pass alone, so the shadow pass does not count the same
                // object twice.
                if (!casters) ++stats.culled;
                continue;
            }
        }

        for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
            if (mesh->subMeshes[s].size() < 3) continue;
            const Material* mat = r->MaterialFor(s).get();
            bool opaque = mat->renderMode == RenderMode::Opaque;
            if (casters && !opaque) continue;
            // Sharing goes by address: two materials with equal settings but separate objects make
            // separate batches.
            BatchKey key{mesh.get(), int(s), mat};
            uint32_t index;
            if (!opaque) {
                // Blended surfaces are drawn one by one, farthest first.
                index = uint32_t(scratchBatches.size());
                scratchBatches.push_back({mesh, int(s), mat, 0, 0});
                batchDepth.push_back(Vector3::Distance(eye, centre));
            } else if (auto it = batchIndex.find(key); it != batchIndex.end()) {
                index = it->second;
            } else {
                index = uint32_t(scratchBatches.size());
                batchIndex.emplace(key, index);
                scratchBatches.push_back({mesh, int(s), mat, 0, 0});
                // A negative depth marks an opaque batch. The sort below depends on this, as
                // distances are never negative.
                batchDepth.push_back(-1.f);
            }
            ++scratchBatches[index].instanceCount;
            entries.push_back({index, r});
        }
    }
    if (scratchBatches.empty()) return;

    // Opaque batches in order of first appearance, then the blended ones back to front.
    std::vector<uint32_t> order(scratchBatches.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Depths of -1, 5, -1, 9 give the order 0, 2, 3, 1. Opaque batches compare as equal, so the
    // stable sort keeps them in place.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        bool ta = batchDepth[a] >= 0, tb = batchDepth[b] >= 0;
        if (ta != tb) return !ta;
        return ta && batchDepth[a] > batchDepth[b];
    });
    // The inverse of order: from a batch's scratch index to its place in out. The order 0, 2, 3, 1
    // gives ranks 0, 3, 1, 2.
    std::vector<uint32_t> rank(scratchBatches.size());
    out.reserve(scratchBatches.size());
    uint32_t first = uint32_t(instances.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
        MeshBatch b = scratchBatches[order[i]];
        b.firstInstance = first;
        first += b.instanceCount;
        // Reset to serve as the write position in the loop below, which brings it back to the full
        // count. Counts of 2, 1 and 3 starting at 10 give ranges that begin at 10, 12 and 13.
        b.instanceCount = 0;
        out.push_back(std::move(b));
    }
    instances.resize(first);
    for (const Entry& e : entries) {
        MeshBatch& b = out[rank[e.batch]];
        instances[b.firstInstance + b.instanceCount++] = e.renderer->pose.data;
    }
}

// Builds world-space quads for the effects, in drawing order: contact shadows, trails, lines,
// particles. They are not sorted by depth, so within these groups the list order decides what lies
// on top.
void RenderSystem::CollectEffects(const Camera& cam)
{
    effectVertices.clear();
    effectBatches.clear();
    Vector3 camPos = cam.transform()->GetPosition();
    Quaternion camRot = cam.transform()->GetRotation();
    Vector3 camRight = camRot * Vector3::right(), camUp = camRot * Vector3::up();

    // Neighbours with the same blend mode share a batch; a change of mode starts a new one, which
    // keeps the drawing order. Modes blended, blended, additive, blended give three batches.
    auto beginBatch = [&](bool additive) {
        uint32_t at = uint32_t(effectVertices.size());
        if (effectBatches.empty() || effectBatches.back().additive != additive) effectBatches.push_back({at, 0, additive});
    };
    // Recounts from the start of the batch, so it works for a new batch and for one that has
    // grown. It must run before the next beginBatch, or a batch could be closed with too small a
    // count.
    auto endBatch = [&] {
        EffectBatch& b = effectBatches.back();
        b.vertexCount = uint32_t(effectVertices.size()) - b.firstVertex;
    };

    // Contact shadows first: everything else of the effects lies over them.
    for (BlobShadow* blob : BlobShadow::All()) {
        if (blob->IsDestroyRequested() || !blob->isActiveAndEnabled()) continue;
        if (!InMask(cam.cullingMask, blob->gameObject()->layer)) continue;
        Vector3 c;
        float r, alpha;
        if (!blob->Footprint(c, r, alpha)) continue;
        Color k(0, 0, 0, alpha);
        Vector4 params{-1, -0.25f, 0, 0};
        // The quad lies flat in the xz plane, whatever way the object or the camera is turned.
        Vector3 x{r, 0, 0}, z{0, 0, r};
        EffectVertex q[4] = {
            {c - x - z, {-1, -1}, k, params},
            {c + x - z, {1, -1}, k, params},
            {c + x + z, {1, 1}, k, params},
            {c - x + z, {-1, 1}, k, params},
        };
        beginBatch(false);
        PushQuad(effectVertices, q);
        endBatch();
    }

    for (TrailRibbon* trail : TrailRibbon::All()) {
        if (trail->IsDestroyRequested() || !trail->isActiveAndEnabled()) continue;
        if (!InMask(cam.cullingMask, trail->gameObject()->layer)) continue;
        const auto& pts = trail->Points();
        // Written this way round, the test also rejects a lifetime that is not a number; the age
        // below is divided by it.
        if (pts.empty() || !(trail->lifetime > 0)) continue;
        // The path from the oldest point to the object itself (while it still leaves one).
        trailScratch.clear();
        for (const TrailRibbon::Point& p : pts) trailScratch.push_back({p.position, p.time});
        if (trail->emitting) trailScratch.push_back({trail->transform()->GetPosition(), Time::time});
        if (trailScratch.size() < 2) continue;
        beginBatch(trail->additive);
        // A band with a soft edge and a light core.
        Vector4 params{1, 0.25f, 0.9f, 0.25f};
        // Cross-section of the ribbon at point i. The direction runs from the previous point to
        // the next, so adjoining segments meet without a gap, and the side is turned towards the
        // camera. With lifetime 2, widths 0.4 to 0 and a point 1.5 seconds old, age is 0.75, width
        // 0.1 and fade 0.0625.
        auto edge = [&](size_t i, Vector3& left, Vector3& right, Color& c) {
            const TrailPoint& p = trailScratch[i];
            Vector3 along = trailScratch[std::min(i + 1, trailScratch.size() - 1)].position - trailScratch[i > 0 ? i - 1 : 0].position;
            Vector3 side = Vector3::Cross(along, camPos - p.position).Normalized();
            float age = std::clamp((Time::time - p.time) / trail->lifetime, 0.f, 1.f);
            float width = trail->startWidth + (trail->endWidth - trail->startWidth) * age;
            left = p.position - side * (width * 0.5f);
            right = p.position + side * (width * 0.5f);
            float fade = (1.f - age) * (1.f - age);
            c = trail->color.WithAlpha(trail->color.a * fade);
        };
        Vector3 l0, r0, l1, r1;
        Color c0, c1;
        edge(0, l0, r0, c0);
        for (size_t i = 1; i < trailScratch.size(); ++i) {
            edge(i, l1, r1, c1);
            EffectVertex q[4] = {
                {l0, {0.5f, -1}, c0, params},
                {l1, {0.5f, -1}, c1, params},
                {r1, {0.5f, 1}, c1, params},
                {r0, {0.5f, 1}, c0, params},
            };
            PushQuad(effectVertices, q);
            // The far edge of this quad is the near edge of the next.
            l0 = l1;
            r0 = r1;
            c0 = c1;
        }
        endBatch();
    }

    for (GlowLine* line : GlowLine::All()) {
        if (line->IsDestroyRequested() || !line->isActiveAndEnabled()) continue;
        if (!InMask(cam.cullingMask, line->gameObject()->layer)) continue;
        float width = line->EffectiveWidth();
        if (!std::isfinite(width) || width <= 0) continue;
        Vector3 a = line->WorldStart(), b = line->WorldEnd();
        float hw = width * 0.5f;
        Vector3 d = b - a;
        float len = d.Magnitude();
        // A line with no length has no direction; taking the camera's right makes it a round dot.
        Vector3 dir = len > 1e-6f ? d / len : camRight;
        Vector3 side = Vector3::Cross(dir, camPos - (a + b) * 0.5f).Normalized();
        // Seen exactly end on, the line and the view direction are parallel and their cross
        // product is zero.
        if (side == Vector3{}) side = camUp;
        Color c = line->EffectiveColor();
        float glow = std::clamp(line->EffectiveGlow(), 0.f, 1.f);
        // The core narrows as the glow grows but keeps at least 0.06, so full glow still has a
        // core.
        float core = std::clamp(1.f - glow, 0.06f, 1.f);
        float along = len / hw;
        bool additive = line->EffectiveAdditive();
        // Added light gets a hot white core; a blended line keeps its colour there.
        Vector4 params{along, core, glow, additive ? 0.6f : 0.1f};
        // Extended by half a width at each end so the ends come out round.
        Vector3 a0 = a - dir * hw, b0 = b + dir * hw;
        EffectVertex q[4] = {
            {a0 - side * hw, {-1, -1}, c, params},
            {b0 - side * hw, {along + 1, -1}, c, params},
            {b0 + side * hw, {along + 1, 1}, c, params},
            {a0 + side * hw, {-1, 1}, c, params},
        };
        beginBatch(additive);
        PushQuad(effectVertices, q);
        endBatch();
    }

    for (ParticleBurst* burst : ParticleBurst::All()) {
        if (burst->IsDestroyRequested() || !burst->isActiveAndEnabled() || !burst->IsAlive()) continue;
        if (!InMask(cam.cullingMask, burst->gameObject()->layer)) continue;
        beginBatch(burst->additive);
        // Added light gets a hot white centre; blended sparks keep their colour.
        Vector4 params = burst->additive ? Vector4{-1, 0.35f, 0.8f, 0.6f} : Vector4{-1, 0.6f, 0.5f, 0.15f};
        for (const ParticleBurst::Particle& p : burst->Particles()) {
            float s = burst->SizeOf(p) * 0.5f;
            if (s <= 0) continue;
            float fade = 1.f - std::clamp(p.age / p.life, 0.f, 1.f);
            Color c = p.color.WithAlpha(p.color.a * fade);
            // Built on the camera's axes, so the quad faces the camera.
            Vector3 r = camRight * s, u = camUp * s;
            EffectVertex q[4] = {
                {p.position - r - u, {-1, -1}, c, params},
                {p.position + r - u, {1, -1}, c, params},
                {p.position + r + u, {1, 1}, c, params},
                {p.position - r + u, {-1, 1}, c, params},
            };
            PushQuad(effectVertices, q);
        }
        endBatch();
    }
    // A burst whose remaining particles have shrunk to nothing opens a batch without adding
    // vertices. Such batches are removed so that they are neither drawn nor counted.
    effectBatches.erase(std::remove_if(effectBatches.begin(), effectBatches.end(), [](const EffectBatch& b) { return b.vertexCount == 0; }),
                        effectBatches.end());
}

} // namespace engine
