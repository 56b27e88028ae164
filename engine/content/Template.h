#pragma once
// A template: an object tree authored as JSON ("Enemies/Melee", "UI/Wnd/HUDWnd"), loaded once by
// Resources::Load<Template>(path) and copied into the scene by Instantiate.
#include <memory>
#include <string>

namespace engine {

namespace content {
struct TemplateData;
}

class Template {
public:
    Template(std::string path, std::shared_ptr<const content::TemplateData> data);
    ~Template();

    // The resource path it was loaded from.
    const std::string& Path() const { return path; }
    // The name of its root object.
    const std::string& Name() const;
    const content::TemplateData& Data() const { return *data; }

private:
    std::string path;
    std::shared_ptr<const content::TemplateData> data;
};

} // namespace engine
