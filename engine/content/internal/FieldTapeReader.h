#pragma once
// Plays a FieldTape into a Reflect: the fields the file had get the values it authored, with no
// JSON and no lookups by name. Each call must be the one the tape holds next; when Reflect asks
// for something else (it reads differently from the time it was recorded), the reader stops
// writing and Fits() says so, and the caller reads the fields from the file instead.
// Engine-internal.
#include "engine/content/Fields.h"
#include "engine/content/internal/FieldTape.h"
#include "engine/content/internal/JsonReader.h"

namespace engine::content {

class FieldTapeReader final : public Fields {
public:
    // Object references go to `refs`, for the caller to hand on once the whole tape fitted.
    FieldTapeReader(const FieldTape& tape, std::vector<PendingRef>& refs) : tape(tape), refs(refs) {}

    // As JsonReader::ReadObject: one record at the top.
    template <class F>
    void ReadObject(F&& reflect)
    {
        if (!BeginRecord()) return;
        reflect(static_cast<Fields&>(*this));
    }
    // Whether Reflect asked for exactly what the tape holds, all of it.
    bool Fits() const { return !failed && pos == tape.steps.size(); }

    bool IsReading() const override { return true; }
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

protected:
    bool EnterField(const char* name) override;
    void LeaveField() override {}
    void EnumValue(int& v, const EnumNames& names) override;
    size_t BeginList(size_t currentSize) override;
    bool EnterElement(size_t i) override;
    void LeaveElement() override {}
    void EndList() override {}
    bool BeginRecord() override;
    void EndRecord() override {}
    void ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*), Object* (*accept)(Object*),
                   std::function<void(ObjectId)> assign) override;
    void AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load) override;

private:
    // The next step if it is of kind `op`; otherwise null, and nothing more is played.
    const FieldTape::Step* Next(FieldTape::Op op);
    template <size_t N>
    void Members(float* out, FieldTape::Op op);

    const FieldTape& tape;
    std::vector<PendingRef>& refs;
    size_t pos = 0;
    bool failed = false;
};

} // namespace engine::content
