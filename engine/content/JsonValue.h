#pragma once
// Untyped JSON for outside texts (bridge messages, remote files): parse, then read members by name.
// Nothing here throws: a text that is not JSON parses to a failure with its reason, and a member
// that is missing or of another type reads as failure, so callers log and drop instead of crashing.
//
//   engine::JsonValue msg = engine::JsonValue::Parse(text);
//   std::optional<int> id = msg.GetInt("iMsgId");
//   if (!id) engine::Debug::LogError("no iMsgId in " + text);
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonValue {
public:
    JsonValue();
    ~JsonValue();
    JsonValue(const JsonValue& other);
    JsonValue& operator=(const JsonValue& other);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(JsonValue&&) noexcept;

    // A value, or (Valid() false) the parse error in Error().
    static JsonValue Parse(std::string_view text);

    bool Valid() const;
    const std::string& Error() const { return error; }
    bool IsObject() const;
    bool Has(std::string_view name) const;

    // A member of an object; empty when the value is not an object, the member is missing or it
    // has another type. An integer member must be a whole number that fits 32 bits.
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<std::string> GetString(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;

    // The value as compact JSON text ("" when not valid), for log lines.
    std::string Dump() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string error;
};

} // namespace engine
