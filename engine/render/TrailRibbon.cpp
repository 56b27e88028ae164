/*
 * Records where an object has been as a queue of timestamped positions, trimmed at the front by
 * age and count and extended at the back, while a shared list of enabled ribbons lets other code
 * find them through All.
 */
#include "engine/render/TrailRibbon.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {
EnabledList<TrailRibbon>& Enabled()
{
    static EnabledList<TrailRibbon> list;
    return list;
}
StaticReset g_reset([] { Enabled().Clear(); });
// Enough for a fast blade over its lifetime; a longer path drops its oldest points.
constexpr size_t MAX_POINTS = 64;
} // namespace

void TrailRibbon::Reflect(Fields& f)
{
    f("lifetime", lifetime);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("color", color);
    f("minVertexDistance", minVertexDistance);
    f("emitting", emitting);
    f("additive", additive);
}

void TrailRibbon::OnEnable()
{
    // Otherwise a ribbon switched on again could join its new path to the place where it was
    // switched off.
    points.clear();
    Enabled().Add(this);
}

void TrailRibbon::OnDisable() { Enabled().Remove(this); }

const std::vector<TrailRibbon*>& TrailRibbon::All() { return Enabled().Items(); }

void TrailRibbon::LateUpdate()
{
    float now = Time::time;
    while (!points.empty() && now - points.front().time > lifetime) points.pop_front();
    if (!emitting) return;
    Vector3 here = transform()->GetPosition();
    // With 0.08, a move of 0.05 adds nothing; the distance keeps growing from the last stored
    // point until it reaches 0.08.
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance) {
        points.push_back({here, now});
        if (points.size() > MAX_POINTS) points.pop_front();
    }
}

} // namespace engine
