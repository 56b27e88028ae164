#pragma once
// Fills reflected fields from a JSON value, logging every problem with its file, object and field
// and keeping the field's previous value. Engine-internal (the only place besides the writer that
// sees nlohmann-json).
#include "engine/content/Fields.h"
#include "engine/content/internal/ContentLog.h"
#include "engine/content/internal/FieldTape.h"

#include <nlohmann/json.hpp>

namespace engine::content {

// A reference read from a file, resolved once all objects of the file exist.
struct PendingRef {
    std::string path;      // "Level/Enemy"
    std::string component; // optional type name of a component on that object
    const char* typeName;  // the field's C++ type, for log lines
    Object* (*pick)(GameObject*);
    Object* (*accept)(Object*);
    std::function<void(ObjectId)> assign;
    std::string where; // ContentLog::Where() at the time it was read
};

class RefSink {
public:
    virtual ~RefSink() = default;
    virtual void AddRef(PendingRef ref) = 0;
};

// Live resources and objects carried through a clone of a live object tree, by index.
struct CloneTable {
    std::vector<std::shared_ptr<void>> assets;
};

class JsonReader final : public Fields {
public:
    // `refs` takes object references (null: they are not allowed, e.g. in data assets);
    // `clone` allows the internal forms written for clones.
    JsonReader(const nlohmann::ordered_json& node, ContentLog& log, RefSink* refs, const CloneTable* clone = nullptr);

    // Records every call and its outcome on `tape` as it reads (null: none); for a tape to play
    // back the same fields, the reader is used for one ReadObject.
    void Record(FieldTape* t) { tape = t; }

    bool IsReading() const override { return true; }
    int ErrorCount() const override { return log.errors; }
    using Fields::Value;
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(float& v) override;
    void Value(std::string& v) override;
    void Value(Vector2& v) override;
    void Value(Vector3& v) override;
    void Value(Vector4& v) override;
    void Value(Color& v) override;
    void Value(Quaternion& v) override;

    // Reads a record's fields at the top level (the node must be an object); keys named in
    // `ignored` or not read by Reflect are reported as unknown, except those in `ignored`.
    template <class F>
    void ReadObject(F&& reflect, std::initializer_list<std::string_view> ignored = {})
    {
        if (!BeginRecord()) return;
        reflect(static_cast<Fields&>(*this));
        FinishRecord(ignored);
    }

protected:
    bool EnterField(const char* name) override;
    void LeaveField() override;
    void EnumValue(int& v, const EnumNames& names) override;
    size_t BeginList(size_t currentSize) override;
    bool EnterElement(size_t i) override;
    void LeaveElement() override;
    void EndList() override;
    bool BeginRecord() override;
    void EndRecord() override;
    void ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*), Object* (*accept)(Object*),
                   std::function<void(ObjectId)> assign) override;
    void AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load) override;

private:
    struct Frame {
        const nlohmann::ordered_json* node;
        bool valid = true; // a list frame that is not an array reads no elements
        std::vector<std::string> seen; // fields of a record that Reflect asked for and found
    };
    const nlohmann::ordered_json& Top() const { return *stack.back().node; }
    void WrongKind(const char* expected);
    // `mask` gets a bit per member authored (all of them for a list).
    template <size_t N>
    bool Numbers(float (&out)[N], const char* const (&keys)[N], const char* expected, uint8_t& mask);
    void ReadInt(int& v);
    uint8_t ReadColor(Color& v); // the members authored, as Numbers' mask
    void ReadEnum(int& v, const EnumNames& names);
    void FinishRecord(std::initializer_list<std::string_view> ignored);

    std::vector<Frame> stack;
    ContentLog& log;
    RefSink* refs;
    const CloneTable* clone;
    FieldTape* tape = nullptr;
};

// "a number", "a string", ... for log lines.
const char* KindName(const nlohmann::ordered_json& j);

} // namespace engine::content
