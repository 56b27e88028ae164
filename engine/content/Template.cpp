/*
 * Ties a resource path to shared, read-only template data, which must not be null because Name
 * reads through it.
 */
#include "engine/content/Template.h"

#include "engine/content/internal/ContentFiles.h"

namespace engine {

Template::Template(std::string path, std::shared_ptr<const content::TemplateData> data)
    : path(std::move(path)), data(std::move(data))
{
}

Template::~Template() = default;

const std::string& Template::Name() const { return data->rootName; }

} // namespace engine
