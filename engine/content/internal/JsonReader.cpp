/*
 * Walks a JSON document in step with the calls Reflect makes. A stack of frames points at the
 * current node: EnterField and EnterElement push a frame and a matching entry on the log's field
 * path, and the Leave calls pop both, so they must be paired. The value methods convert the top
 * node, or log an error and leave the field as it was. When a tape is set, they also record the
 * outcome for later playback. Object references are not resolved here but handed to the sink,
 * while resources are loaded at once.
 */
#include "engine/content/internal/JsonReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine::content {

using json = nlohmann::ordered_json;
using Op = FieldTape::Op;

// The library stores numbers in three ways (signed, unsigned, float), which read the same to an
// author, so they share one text.
const char* KindName(const json& j)
{
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

namespace {
// A JSON number a float can hold: converting a larger one is undefined.
bool FitsFloat(const json& j) { return j.is_number() && std::fabs(j.get<double>()) <= double(FLT_MAX); }
} // namespace

// The frames hold pointers into `node`, so the document must outlive the reader and stay
// unchanged. The root frame stays at the bottom of the stack, which keeps Top() valid.
JsonReader::JsonReader(const json& node, ContentLog& log, RefSink* refs, const CloneTable* clone)
    : log(log), refs(refs), clone(clone)
{
    stack.push_back(Frame{&node});
}

void JsonReader::WrongKind(const char* expected)
{
    const json& j = Top();
    std::string got = KindName(j);
    // Short values are quoted, as in "expected true or false, got a number (5)". Null is left out
    // because its kind already says it, and objects because only their kind matters here.
    if (!j.is_null() && (j.is_primitive() || j.is_array())) {
        std::string text = j.dump();
        if (text.size() <= 60) got += " (" + text + ")";
    }
    log.Error(std::string("expected ") + expected + ", got " + got);
}

bool JsonReader::EnterField(const char* name)
{
    Frame& f = stack.back();
    // A node that is not an object counts as having no fields. A key with a null value does count
    // as found, and the value method then decides whether null is acceptable.
    auto it = f.node->is_object() ? f.node->find(name) : f.node->end();
    bool found = f.node->is_object() && it != f.node->end();
    // The tape keeps the pointer and not a copy, so `name` must live as long as the tape.
    if (tape) tape->AddField(name, found);
    if (!found) return false;
    // This has to come before the push below: growing the stack may move the frames and leave `f`
    // dangling.
    f.seen.emplace_back(name);
    log.fields.emplace_back(name);
    stack.push_back(Frame{&*it});
    return true;
}

void JsonReader::LeaveField()
{
    stack.pop_back();
    log.fields.pop_back();
}

void JsonReader::Value(bool& v)
{
    if (Top().is_boolean()) v = Top().get<bool>();
    else WrongKind("true or false");
    // After a wrong kind this records the value the field kept, so playback still finds a step
    // here.
    if (tape) tape->AddFlag(Op::Bool, v);
}

void JsonReader::Value(int& v)
{
    ReadInt(v);
    if (tape) tape->AddInt(Op::Int, v);
}

void JsonReader::ReadInt(int& v)
{
    const json& j = Top();
    // is_number_integer() is true for unsigned numbers as well, so they are excluded here and
    // compared as uint64_t below; a huge one would not fit int64_t.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        int64_t x = j.get<int64_t>();
        if (x < INT_MIN || x > INT_MAX) log.Error("integer " + j.dump() + " is out of range");
        else v = int(x);
    } else if (j.is_number_unsigned()) {
        uint64_t x = j.get<uint64_t>();
        if (x > uint64_t(INT_MAX)) log.Error("integer " + j.dump() + " is out of range");
        else v = int(x);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // A float is accepted when it is a whole number, so 3.0 reads as 3 and 2.5 is an error.
        // The range is tested before the cast, because converting a double outside int's range is
        // undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= double(INT_MIN) && d <= double(INT_MAX)) v = int(d);
        else WrongKind("an integer");
    } else {
        WrongKind("an integer");
    }
}

void JsonReader::Value(float& v)
{
    if (FitsFloat(Top())) v = float(Top().get<double>());
    else if (Top().is_number()) log.Error("number " + Top().dump() + " is beyond the range of a float");
    else WrongKind("a number");
    if (tape) tape->AddFloats(Op::Float, &v, 1, 1);
}

void JsonReader::Value(std::string& v)
{
    if (Top().is_string()) v = Top().get<std::string>();
    else WrongKind("a string");
    if (tape) tape->AddString(v);
}

// Checks every member before writing the first one, so a failure leaves `out` untouched and `mask`
// 0. With N = 3 a list gives mask 0b111, and {"x": 1, "z": 3} gives 0b101 and leaves out[1] alone.
// A list of another length falls through to the error at the end.
template <size_t N>
bool JsonReader::Numbers(float (&out)[N], const char* const (&keys)[N], const char* expected, uint8_t& mask)
{
    const json& j = Top();
    mask = 0;
    if (j.is_array() && j.size() == N) {
        for (size_t i = 0; i < N; ++i)
            if (!FitsFloat(j[i])) {
                WrongKind(expected);
                return false;
            }
        for (size_t i = 0; i < N; ++i) out[i] = float(j[i].get<double>());
        mask = uint8_t((1u << N) - 1);
        return true;
    }
    if (j.is_object()) {
        // {"x": 1, "y": 2}: members left out keep their values.
        for (size_t i = 0; i < N; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            if (!FitsFloat(*it)) {
                WrongKind(expected);
                return false;
            }
        }
        for (size_t i = 0; i < N; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            out[i] = float(it->template get<double>());
            mask |= uint8_t(1u << i);
        }
        return true;
    }
    WrongKind(expected);
    return false;
}

// `a` starts as the current value, so members the file leaves out are written back unchanged.
// After an error the tape gets mask 0, and playback then keeps the instance's own value.
void JsonReader::Value(Vector2& v)
{
    float a[2] = {v.x, v.y};
    static const char* const k[2] = {"x", "y"};
    uint8_t mask;
    if (Numbers(a, k, "a list of 2 numbers", mask)) v = {a[0], a[1]};
    if (tape) tape->AddFloats(Op::Vector2, a, 2, mask);
}

void JsonReader::Value(Vector3& v)
{
    float a[3] = {v.x, v.y, v.z};
    static const char* const k[3] = {"x", "y", "z"};
    uint8_t mask;
    if (Numbers(a, k, "a list of 3 numbers", mask)) v = {a[0], a[1], a[2]};
    if (tape) tape->AddFloats(Op::Vector3, a, 3, mask);
}

void JsonReader::Value(Vector4& v)
{
    float a[4] = {v.x, v.y, v.z, v.w};
    static const char* const k[4] = {"x", "y", "z", "w"};
    uint8_t mask;
    if (Numbers(a, k, "a list of 4 numbers", mask)) v = {a[0], a[1], a[2], a[3]};
    if (tape) tape->AddFloats(Op::Vector4, a, 4, mask);
}

void JsonReader::Value(Color& v)
{
    uint8_t mask = ReadColor(v);
    if (tape) {
        float a[4] = {v.r, v.g, v.b, v.a};
        tape->AddFloats(Op::Color, a, 4, mask);
    }
}

// Takes a hex string, a list of three or four numbers, or an object with some of the members. `v`
// is assigned only after the whole value has been accepted; each failure returns 0, meaning that
// no member was authored. {"a": 0.5} returns 0b1000 and keeps r, g and b.
uint8_t JsonReader::ReadColor(Color& v)
{
    const json& j = Top();
    if (j.is_string()) {
        Color c;
        if (!Color::FromHex(j.get_ref<const std::string&>().c_str(), c)) {
            WrongKind("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return 0;
        }
        v = c;
        return 0xF;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1 and not at v.a, so a list of three numbers does not inherit the old
        // transparency.
        float a[4] = {v.r, v.g, v.b, 1.f};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FitsFloat(j[i])) {
                WrongKind("a colour [r, g, b] or [r, g, b, a]");
                return 0;
            }
            a[i] = float(j[i].get<double>());
        }
        v = {a[0], a[1], a[2], a[3]};
        return 0xF; // [r, g, b] is opaque whatever the colour was
    }
    if (j.is_object()) {
        float a[4] = {v.r, v.g, v.b, v.a};
        static const char* const k[4] = {"r", "g", "b", "a"};
        uint8_t mask;
        if (!Numbers(a, k, "a colour [r, g, b] or [r, g, b, a]", mask)) return 0;
        v = {a[0], a[1], a[2], a[3]};
        return mask;
    }
    WrongKind("a colour [r, g, b, a] or \"#RRGGBBAA\"");
    return 0;
}

void JsonReader::Value(Quaternion& v)
{
    // Rotations are authored as Euler angles in degrees.
    Vector3 e = v.EulerAngles();
    // Angles left out come from the current rotation: {"y": 90} on angles (10, 0, 0) gives (10,
    // 90, 0).
    float a[3] = {e.x, e.y, e.z};
    static const char* const k[3] = {"x", "y", "z"};
    uint8_t mask;
    if (Numbers(a, k, "Euler angles [x, y, z]", mask)) v = Quaternion::Euler(a[0], a[1], a[2]);
    if (!tape) return;
    if (mask == 0x7) {
        // All three angles: the rotation itself, so an instance converts nothing.
        float q[4] = {v.x, v.y, v.z, v.w};
        tape->AddFloats(Op::Quaternion, q, 4, FieldTape::FULL_ROTATION);
    } else {
        // A partial rotation depends on the one it is applied to, so the tape keeps the authored
        // angles and each instance combines them with its own rotation.
        tape->AddFloats(Op::Quaternion, a, 3, mask);
    }
}

// The tape stores the resulting number, so playback needs no lookup in `names`.
void JsonReader::EnumValue(int& v, const EnumNames& names)
{
    ReadEnum(v, names);
    if (tape) tape->AddInt(Op::Enum, v);
}

void JsonReader::ReadEnum(int& v, const EnumNames& names)
{
    const json& j = Top();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& e : names.entries)
            if (e.first == s) {
                v = e.second;
                return;
            }
        // Listing the accepted names lets the author correct the file from the log line alone.
        std::string all;
        for (const auto& e : names.entries) all += (all.empty() ? "" : ", ") + e.first;
        log.Error("unknown value \"" + s + "\" (one of " + all + ")");
        return;
    }
    if (j.is_number_integer()) {
        int x = v;
        ReadInt(x);
        // A number names a value only when the kind has it; otherwise the default stays.
        bool known = names.entries.empty();
        for (const auto& e : names.entries) known = known || e.second == x;
        if (known)
            v = x;
        else
            log.Error("unknown value " + std::to_string(x) + " (not one of the kind's values)");
        return;
    }
    // A float ends up here even when it is whole: 2.0 is refused, although ReadInt would take it.
    WrongKind("a name or an integer");
}

size_t JsonReader::BeginList(size_t currentSize)
{
    Frame& f = stack.back();
    if (f.node->is_array()) {
        if (tape) tape->AddCount(uint32_t(f.node->size()));
        return f.node->size();
    }
    WrongKind("a list");
    // The caller is told the current size, and this flag makes EnterElement refuse every index, so
    // no element is read from a node that is not a list.
    f.valid = false;
    if (tape) tape->AddCount(uint32_t(currentSize));
    return currentSize;
}

bool JsonReader::EnterElement(size_t i)
{
    Frame& f = stack.back();
    bool there = f.valid && i < f.node->size();
    if (tape) tape->AddFlag(Op::Element, there);
    if (!there) return false;
    // Taken before the push, which may move the frame `f` refers to; the element itself lives in
    // the document and does not move.
    const json* e = &(*f.node)[i];
    log.fields.push_back("[" + std::to_string(i) + "]");
    stack.push_back(Frame{e});
    return true;
}

void JsonReader::LeaveElement()
{
    stack.pop_back();
    log.fields.pop_back();
}

void JsonReader::EndList() {}

// Pushes no frame: the record is the node already on top. EndRecord therefore has to run before
// the LeaveField or LeaveElement that pops it, since the names seen are kept in that frame.
bool JsonReader::BeginRecord()
{
    bool record = Top().is_object();
    if (tape) tape->AddFlag(Op::Record, record);
    if (!record) WrongKind("an object");
    return record;
}

void JsonReader::EndRecord() { FinishRecord({}); }

void JsonReader::FinishRecord(std::initializer_list<std::string_view> ignored)
{
    Frame& f = stack.back();
    const json& j = *f.node;
    // `seen` holds only keys that were found, so three keys with three reads need no scan. This
    // counts on Reflect asking for each field once.
    if (f.seen.size() >= j.size()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (auto ig : ignored) known = known || ig == key;
        for (const std::string& s : f.seen) known = known || key == s;
        if (!known) {
            // The key is pushed for the one warning only, so that the log line names the unknown
            // field itself.
            log.fields.push_back(key);
            log.Warning("unknown field (ignored)");
            log.fields.pop_back();
        }
    }
}

// Handles null, {"ref": path} with an optional "component", and, with a clone table, {"object":
// [a, b]} for a live object. Null and live objects are assigned at once; a path waits in the sink,
// as its target may not exist yet. On an error `assign` is not called, so the field keeps its
// value. Errors and the live form record no reference step, so a tape made from them will not fit
// on playback.
void JsonReader::ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*),
                           Object* (*accept)(Object*), std::function<void(ObjectId)> assign)
{
    const json& j = Top();
    if (j.is_null()) {
        if (tape) tape->Add(Op::ObjectRef).name = typeName;
        assign(ObjectId{});
        return;
    }
    if (j.is_object()) {
        auto ref = j.find("ref");
        if (ref != j.end() && ref->is_string()) {
            if (!refs) {
                log.Error("object references can only point to objects of a scene or template");
                return;
            }
            // The place is stored as text now, because the log will have moved on when the
            // reference is resolved.
            PendingRef p{ref->get<std::string>(), {}, typeName, pick, accept, std::move(assign), log.Where()};
            auto comp = j.find("component");
            if (comp != j.end()) {
                if (!comp->is_string()) {
                    log.Error("\"component\" must be a type name");
                    return;
                }
                p.component = comp->get<std::string>();
            }
            if (tape) {
                FieldTape::Step& s = tape->Add(Op::ObjectRef);
                s.name = typeName;
                s.present = true;
                s.index = uint32_t(tape->refs.size());
                // Copied before `p` is moved into the sink below.
                tape->refs.push_back({p.path, p.component, p.where});
            }
            refs->AddRef(std::move(p));
            return;
        }
        auto raw = j.find("object");
        if (clone && raw != j.end() && raw->is_array() && raw->size() == 2 && (*raw)[0].is_number_unsigned() &&
            (*raw)[1].is_number_unsigned()) {
            // A clone keeps references to objects outside the cloned tree.
            ObjectId id{(*raw)[0].get<uint32_t>(), (*raw)[1].get<uint32_t>()};
            Object* o = ObjectTable::Get().Resolve(id);
            // The object may be gone or of a type the field does not accept; the reference then
            // becomes an empty id.
            assign(o && accept(o) ? id : ObjectId{});
            return;
        }
    }
    WrongKind("a reference {\"ref\": \"path/from/root\"} or null");
}

// Null and {"asset": null} both clear the field. A path that fails to load leaves the old resource
// in place and records no step, so the tape does not fit later and the file is read again.
void JsonReader::AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load)
{
    const json& j = Top();
    auto none = [&] {
        // A default step has `present` false, which playback takes as a null resource.
        if (tape) tape->Add(Op::AssetRef);
        asset.reset();
    };
    if (j.is_null()) {
        none();
        return;
    }
    if (j.is_object()) {
        auto a = j.find("asset");
        if (a != j.end() && a->is_string()) {
            std::string path = a->get<std::string>();
            std::shared_ptr<void> loaded = load(path);
            if (!loaded) {
                log.Error("asset \"" + path + "\" could not be loaded as " + DemangledTypeName(type.name()));
                return;
            }
            if (tape) {
                FieldTape::Step& s = tape->Add(Op::AssetRef);
                s.present = true;
                s.index = uint32_t(tape->assets.size());
                // The tape takes a weak reference, so recording does not keep the resource alive.
                // It must be stored before `loaded` is moved from.
                tape->assets.push_back({loaded, &type});
            }
            asset = std::move(loaded);
            return;
        }
        if (a != j.end() && a->is_null()) {
            none();
            return;
        }
        auto slot = j.find("asset#");
        // The number is an index into the clone's table of live resources, so 0 is the first; one
        // past the end is reported as a wrong kind.
        if (clone && slot != j.end() && slot->is_number_unsigned() && slot->get<size_t>() < clone->assets.size()) {
            asset = clone->assets[slot->get<size_t>()];
            return;
        }
    }
    WrongKind("a resource {\"asset\": \"path\"} or null");
}

} // namespace engine::content
