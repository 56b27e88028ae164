#pragma once
// Writes reflected fields as JSON, in the format the reader takes: for saving, debug dumps and
// clones of live objects. Engine-internal.
#include "engine/content/Fields.h"
#include "engine/content/internal/JsonReader.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine::content {

class JsonWriter final : public Fields {
public:
    // `pathOf` names an object of the file being written ("Level/Enemy"), or nothing when it lies
    // outside it. With a `clone` table, references outside the file and every resource are kept
    // as live handles instead of paths.
    using PathOf = std::function<std::optional<std::string>(GameObject*)>;
    JsonWriter(nlohmann::ordered_json& out, PathOf pathOf, CloneTable* clone = nullptr);

    // Enumerations as their numbers instead of their names (for peers that read numbers).
    bool enumsAsNumbers = false;

    bool IsReading() const override { return false; }
    using Fields::Value;
    void Value(bool& v) override { Top() = v; }
    void Value(int& v) override { Top() = v; }
    void Value(float& v) override;
    void Value(std::string& v) override { Top() = v; }
    void Value(Vector2& v) override;
    void Value(Vector3& v) override;
    void Value(Vector4& v) override;
    void Value(Color& v) override;
    void Value(Quaternion& v) override;

    // Writes a record's fields into the current (object) value.
    template <class F>
    void WriteObject(F&& reflect)
    {
        if (!Top().is_object()) Top() = nlohmann::ordered_json::object();
        reflect(static_cast<Fields&>(*this));
    }

protected:
    bool EnterField(const char* name) override;
    void LeaveField() override;
    void EnumValue(int& v, const EnumNames& names) override;
    size_t BeginList(size_t currentSize) override;
    bool EnterElement(size_t i) override;
    void LeaveElement() override;
    void EndList() override {}
    bool BeginRecord() override;
    void EndRecord() override {}
    void ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*), Object* (*accept)(Object*),
                   std::function<void(ObjectId)> assign) override;
    void AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load) override;

private:
    nlohmann::ordered_json& Top() { return *stack.back(); }
    std::vector<nlohmann::ordered_json*> stack;
    PathOf pathOf;
    CloneTable* clone;
};

// Numbers as written: floats rounded to the precision a float holds, so dumps stay readable.
nlohmann::ordered_json FloatJson(float f);

} // namespace engine::content
