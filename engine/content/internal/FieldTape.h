#pragma once
// What one Reflect read from a file, in the order it asked: which fields were there and the
// values as authored, already converted. A JsonReader records it while it reads a template's
// fields the first time; FieldTapeReader plays it into later instances without any JSON.
// Engine-internal.
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine::content {

class FieldTape {
public:
    // One call of the Fields interface and its outcome.
    enum class Op : uint8_t {
        Field,      // name; present: the record has it
        Bool,       // present: the value
        Int,        // i
        Float,      // v[0]
        String,     // index into strings
        Vector2,    // v, mask: the members authored (a partial {"x": 1} keeps the others)
        Vector3,    // as Vector2
        Vector4,    // as Vector2
        Color,      // as Vector2 (r, g, b, a)
        Quaternion, // mask FULL_ROTATION: v is the rotation (x, y, z, w); else Euler angles, mask as Vector2
        Enum,       // i
        List,       // index: the number of elements
        Element,    // present: the element is there
        Record,     // present: the value is an object
        ObjectRef,  // name: the reference's C++ type; present: a path (index into refs), else null
        AssetRef,   // present: a resource (index into assets), else null
    };
    static constexpr uint8_t FULL_ROTATION = 0x80;

    struct Step {
        Op op;
        bool present = false;
        uint8_t mask = 0;
        const char* name = nullptr;
        union {
            float v[4];
            int i;
            uint32_t index;
        };
        Step() : v{0, 0, 0, 0} {}
    };
    struct Ref {
        std::string path;
        std::string component;
        std::string where; // the log's place when it was read, for the lines of a reference that does not resolve
    };
    struct Asset {
        std::weak_ptr<void> asset; // the resource cache holds it; an expired one means the cache was cleared
        const std::type_info* type;
    };

    std::vector<Step> steps;
    std::vector<std::string> strings;
    std::vector<Ref> refs;
    std::vector<Asset> assets;

    Step& Add(Op op)
    {
        steps.emplace_back().op = op;
        return steps.back();
    }
    void AddField(const char* name, bool present)
    {
        Step& s = Add(Op::Field);
        s.name = name;
        s.present = present;
    }
    void AddFlag(Op op, bool present) { Add(op).present = present; }
    void AddInt(Op op, int i) { Add(op).i = i; }
    void AddFloats(Op op, const float* v, int n, uint8_t mask)
    {
        Step& s = Add(op);
        for (int k = 0; k < n; ++k) s.v[k] = v[k];
        s.mask = mask;
    }
    void AddString(const std::string& value)
    {
        Add(Op::String).index = uint32_t(strings.size());
        strings.push_back(value);
    }
    void AddCount(uint32_t n) { Add(Op::List).index = n; }
};

} // namespace engine::content
