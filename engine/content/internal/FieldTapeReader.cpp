/*
 * Replays recorded steps into reflected fields, with one cursor that moves forward as Reflect
 * makes its calls. Next checks that the step at the cursor has the kind asked for; the other
 * methods take their step from it and turn it into a value, a flag or a count. The first mismatch
 * sets a failure flag that stays set, so later calls change nothing. Values written before that
 * stay written, which is why the caller must check Fits() before it relies on the result.
 */
#include "engine/content/internal/FieldTapeReader.h"

#include <cstring>

namespace engine::content {

using Op = FieldTape::Op;

// On a mismatch the cursor stays where it is and the flag blocks later calls, even one whose kind
// would match again.
const FieldTape::Step* FieldTapeReader::Next(Op op)
{
    if (failed || pos >= tape.steps.size() || tape.steps[pos].op != op) {
        failed = true;
        return nullptr;
    }
    return &tape.steps[pos++];
}

// An absent field is a single step with no value step behind it, so returning false keeps the
// cursor in line.
bool FieldTapeReader::EnterField(const char* name)
{
    const FieldTape::Step* s = Next(Op::Field);
    if (!s) return false;
    // The same call site passes the same literal; another one with the same text is as good.
    if (s->name != name && std::strcmp(s->name, name) != 0) {
        failed = true;
        return false;
    }
    return s->present;
}

void FieldTapeReader::Value(bool& v)
{
    if (const FieldTape::Step* s = Next(Op::Bool)) v = s->present;
}

void FieldTapeReader::Value(int& v)
{
    if (const FieldTape::Step* s = Next(Op::Int)) v = s->i;
}

void FieldTapeReader::Value(float& v)
{
    if (const FieldTape::Step* s = Next(Op::Float)) v = s->v[0];
}

void FieldTapeReader::Value(std::string& v)
{
    if (const FieldTape::Step* s = Next(Op::String)) v = tape.strings[s->index];
}

// Writes the members whose mask bit is set: mask 0b10 changes out[1] alone. Callers fill `out`
// from the current value first, so the rest survive, also when the step does not match.
template <size_t N>
void FieldTapeReader::Members(float* out, Op op)
{
    const FieldTape::Step* s = Next(op);
    if (!s) return;
    for (size_t k = 0; k < N; ++k)
        if (s->mask & (1u << k)) out[k] = s->v[k];
}

void FieldTapeReader::Value(Vector2& v)
{
    float a[2] = {v.x, v.y};
    Members<2>(a, Op::Vector2);
    v = {a[0], a[1]};
}

void FieldTapeReader::Value(Vector3& v)
{
    float a[3] = {v.x, v.y, v.z};
    Members<3>(a, Op::Vector3);
    v = {a[0], a[1], a[2]};
}

void FieldTapeReader::Value(Vector4& v)
{
    float a[4] = {v.x, v.y, v.z, v.w};
    Members<4>(a, Op::Vector4);
    v = {a[0], a[1], a[2], a[3]};
}

void FieldTapeReader::Value(Color& v)
{
    float a[4] = {v.r, v.g, v.b, v.a};
    Members<4>(a, Op::Color);
    v = {a[0], a[1], a[2], a[3]};
}

void FieldTapeReader::Value(Quaternion& v)
{
    const FieldTape::Step* s = Next(Op::Quaternion);
    if (!s) return;
    // 0x80 cannot come from three angle bits (at most 0x7), so it marks v as a finished rotation.
    if (s->mask == FieldTape::FULL_ROTATION) {
        v = {s->v[0], s->v[1], s->v[2], s->v[3]};
        return;
    }
    // Some angles only (or none, {}): the others come from the rotation as it is, as the file
    // reader does.
    Vector3 e = v.EulerAngles();
    float a[3] = {e.x, e.y, e.z};
    for (int k = 0; k < 3; ++k)
        if (s->mask & (1u << k)) a[k] = s->v[k];
    v = Quaternion::Euler(a[0], a[1], a[2]);
}

void FieldTapeReader::EnumValue(int& v, const EnumNames&)
{
    if (const FieldTape::Step* s = Next(Op::Enum)) v = s->i;
}

size_t FieldTapeReader::BeginList(size_t currentSize)
{
    const FieldTape::Step* s = Next(Op::List);
    return s ? s->index : currentSize;
}

// The index is not needed, because elements were recorded in the order they are asked for.
bool FieldTapeReader::EnterElement(size_t)
{
    const FieldTape::Step* s = Next(Op::Element);
    return s && s->present;
}

bool FieldTapeReader::BeginRecord()
{
    const FieldTape::Step* s = Next(Op::Record);
    return s && s->present;
}

void FieldTapeReader::ObjectRef(ObjectId, const char* typeName, Object* (*pick)(GameObject*), Object* (*accept)(Object*),
                                std::function<void(ObjectId)> assign)
{
    const FieldTape::Step* s = Next(Op::ObjectRef);
    if (!s) return;
    if (s->name != typeName && std::strcmp(s->name, typeName) != 0) {
        failed = true;
        return;
    }
    // The type name is checked before this, so a null reference has to be recorded with its name
    // too.
    if (!s->present) {
        assign(ObjectId{});
        return;
    }
    const FieldTape::Ref& r = tape.refs[s->index];
    refs.push_back(PendingRef{r.path, r.component, typeName, pick, accept, std::move(assign), r.where});
}

void FieldTapeReader::AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn)
{
    const FieldTape::Step* s = Next(Op::AssetRef);
    if (!s) return;
    if (!s->present) {
        asset.reset();
        return;
    }
    const FieldTape::Asset& a = tape.assets[s->index];
    // The lock keeps the resource alive until it is handed over; an expired one, or one of another
    // type, makes the whole tape unfit.
    std::shared_ptr<void> held = a.asset.lock();
    if (!held || *a.type != type) {
        failed = true;
        return;
    }
    asset = std::move(held);
}

} // namespace engine::content
