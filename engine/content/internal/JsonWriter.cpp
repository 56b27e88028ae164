/*
 * Writes reflected fields into a JSON tree through a stack of pointers, the top one being the
 * value to fill. Entering a field or element creates it in its parent and pushes its address;
 * leaving pops it. Adding a sibling may move the members already in the parent, so a field or
 * element must be left before the next one is entered.
 */
#include "engine/content/internal/JsonWriter.h"

#include "engine/content/Resources.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::content {

using json = nlohmann::ordered_json;

json FloatJson(float f)
{
    if (!std::isfinite(f)) return 0; // JSON has no NaN or infinity
    // The shortest text that reads back as the same float.
    char buf[32];
    // Nine significant digits are enough for any float. 0.1f stops at 6 digits as "0.1", while
    // 16777216 needs 8.
    for (int prec = 6; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    double d = std::strtod(buf, nullptr);
    // Whole values become integers, so 2 is written and not 2.0. The limit of 1e15 keeps the cast
    // well inside int64_t.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return int64_t(d);
    return d;
}

JsonWriter::JsonWriter(json& out, PathOf pathOf, CloneTable* clone) : pathOf(std::move(pathOf)), clone(clone)
{
    stack.push_back(&out);
}

bool JsonWriter::EnterField(const char* name)
{
    if (!Top().is_object()) Top() = json::object();
    stack.push_back(&Top()[name]);
    return true;
}

void JsonWriter::LeaveField() { stack.pop_back(); }

void JsonWriter::Value(float& v) { Top() = FloatJson(v); }
void JsonWriter::Value(Vector2& v) { Top() = json::array({FloatJson(v.x), FloatJson(v.y)}); }
void JsonWriter::Value(Vector3& v) { Top() = json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
void JsonWriter::Value(Vector4& v) { Top() = json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}); }
void JsonWriter::Value(Color& v) { Top() = json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}); }

void JsonWriter::Value(Quaternion& v)
{
    // Euler angles come back from the quaternion with float noise: 9.999998 for an authored 10.
    // A ten-thousandth of a degree keeps files readable and round trips stable.
    auto angle = [](float a) {
        // 9.999998 becomes 99999.98, rounds to 100000 and comes back as 10.
        float r = float(std::round(double(a) * 1e4) / 1e4);
        return FloatJson(r == 0.f ? 0.f : r);
    };
    Vector3 e = v.EulerAngles();
    Top() = json::array({angle(e.x), angle(e.y), angle(e.z)});
}

void JsonWriter::EnumValue(int& v, const EnumNames& names)
{
    // A value without a name is written as its number even when names are wanted.
    if (const char* n = names.NameOf(v); n && !enumsAsNumbers) Top() = n;
    else Top() = v;
}

size_t JsonWriter::BeginList(size_t currentSize)
{
    Top() = json::array();
    return currentSize;
}

bool JsonWriter::EnterElement(size_t i)
{
    json& arr = Top();
    while (arr.size() <= i) arr.push_back(nullptr);
    stack.push_back(&arr[i]);
    return true;
}

void JsonWriter::LeaveElement() { stack.pop_back(); }

bool JsonWriter::BeginRecord()
{
    Top() = json::object();
    return true;
}

void JsonWriter::ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*),
                           Object* (*accept)(Object*), std::function<void(ObjectId)> assign)
{
    Object* o = ObjectTable::Get().Resolve(current);
    // An object already marked for destruction is written like a dead one, so the output doesn't
    // point at something about to go.
    if (!o || o->IsDestroyRequested()) {
        Top() = nullptr;
        return;
    }
    auto* comp = dynamic_cast<Component*>(o);
    GameObject* go = comp ? comp->gameObject() : dynamic_cast<GameObject*>(o);
    std::optional<std::string> path = go && pathOf ? pathOf(go) : std::nullopt;
    // The path comes first even in a clone: a reference inside the tree must lead to the copy, and
    // only one leading outside keeps the live id.
    if (!path && clone) {
        Top() = json{{"object", json::array({current.index, current.generation})}};
        return;
    }
    if (!path) {
        // Outside the file: written for reading, not for loading back.
        Top() = json{{"ref", go ? go->name : std::string()}, {"outside", true}};
        return;
    }
    json r{{"ref", *path}};
    if (comp) r["component"] = comp->TypeName();
    Top() = std::move(r);
}

void JsonWriter::AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load)
{
    if (!asset) {
        Top() = nullptr;
        return;
    }
    if (clone) {
        // The table's shared_ptr keeps the resource alive until the clone is read. An asset used
        // twice gets two entries, which does no harm.
        clone->assets.push_back(asset);
        Top() = json{{"asset#", clone->assets.size() - 1}};
        return;
    }
    std::string path = Resources::PathOf(asset.get());
    // Resources made at run time (cut meshes) have no path.
    Top() = path.empty() ? json{{"asset", nullptr}} : json{{"asset", path}};
}

} // namespace engine::content
