/*
 * Ties the text file extensions to a loader that reads the whole file into a TextAsset, or logs
 * and gives null when it cannot be opened.
 */
#include "engine/content/ContentTypes.h"

#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Debug.h"

#include <fstream>
#include <sstream>

namespace engine {

void RegisterContentTypes()
{
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".csv"}, [](const std::string& file, const std::string& path) {
        // Binary mode keeps line endings and every other byte as stored.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Debug::LogError("Resources: cannot read " + file);
            return std::shared_ptr<TextAsset>();
        }
        std::stringstream s;
        s << in.rdbuf();
        auto asset = std::make_shared<TextAsset>();
        asset->text = s.str();
        return asset;
    });
}

} // namespace engine
