/*
 * Wraps an nlohmann::json value behind a pointer, where null means no valid value. Parse turns
 * nesting problems and parser exceptions into an error text, and the getters go through Has before
 * looking a member up, so a non-object or a missing name ends as an empty optional.
 */
#include "engine/content/JsonValue.h"

#include "engine/core/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace engine {

struct JsonValue::Impl {
    nlohmann::json value;
};

JsonValue::JsonValue() = default;
JsonValue::~JsonValue() = default;
// A unique_ptr cannot be copied, so the JSON tree is cloned and the two values share nothing.
JsonValue::JsonValue(const JsonValue& other) : impl(other.impl ? std::make_unique<Impl>(*other.impl) : nullptr), error(other.error) {}
JsonValue& JsonValue::operator=(const JsonValue& other)
{
    if (this != &other) {
        impl = other.impl ? std::make_unique<Impl>(*other.impl) : nullptr;
        error = other.error;
    }
    return *this;
}
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;

JsonValue JsonValue::Parse(std::string_view text)
{
    JsonValue v;
    // Checked before the parser runs; an empty result means the nesting is acceptable.
    if (std::string deep = JsonNestingProblem(text); !deep.empty()) {
        v.error = deep;
        return v;
    }
    try {
        v.impl = std::make_unique<Impl>(Impl{nlohmann::json::parse(text.begin(), text.end())});
    } catch (const std::exception& e) {
        v.impl.reset();
        v.error = e.what();
    }
    return v;
}

bool JsonValue::Valid() const { return impl != nullptr; }
bool JsonValue::IsObject() const { return impl && impl->value.is_object(); }

// A member whose value is JSON null still counts as present; the typed getters then give nullopt
// for it.
bool JsonValue::Has(std::string_view name) const { return IsObject() && impl->value.contains(name); }

std::optional<int> JsonValue::GetInt(std::string_view name) const
{
    if (!Has(name)) return std::nullopt;
    const nlohmann::json& m = impl->value.find(name).value();
    // Must come before the signed test, which is also true for unsigned numbers:
    // 18446744073709551615 read as int64 would wrap to -1 and pass the range check. Here
    // 3000000000 exceeds 2147483647 and gives nullopt.
    if (m.is_number_unsigned()) {
        auto u = m.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(u);
    }
    // Negative numbers such as -5 land here. 3.0 is stored as a float, so it fails both tests.
    if (m.is_number_integer()) {
        auto i = m.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return int(i);
    }
    return std::nullopt;
}

std::optional<std::string> JsonValue::GetString(std::string_view name) const
{
    if (!Has(name)) return std::nullopt;
    const nlohmann::json& m = impl->value.find(name).value();
    if (!m.is_string()) return std::nullopt;
    return m.get<std::string>();
}

std::optional<bool> JsonValue::GetBool(std::string_view name) const
{
    if (!Has(name)) return std::nullopt;
    const nlohmann::json& m = impl->value.find(name).value();
    if (!m.is_boolean()) return std::nullopt;
    return m.get<bool>();
}

std::string JsonValue::Dump() const
{
    if (!impl) return "";
    // Replacement instead of throwing on invalid UTF-8 inside strings.
    return impl->value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
