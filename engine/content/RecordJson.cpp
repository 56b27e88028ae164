/*
 * Runs a reflect function against a JSON writer and gives the resulting object as one line of
 * text.
 */
#include "engine/content/RecordJson.h"

#include "engine/content/internal/JsonWriter.h"

namespace engine {

std::string WriteRecordJson(const std::function<void(Fields&)>& reflect)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    content::JsonWriter writer(out, [](GameObject*) { return std::optional<std::string>(); });
    writer.enumsAsNumbers = true;
    writer.WriteObject(reflect);
    // Invalid UTF-8 in a string is replaced, where the default handler would throw.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
