#pragma once
// Settings of the user interface, read from "Settings/UI" in the resource folder when present.
#include "engine/content/DataAsset.h"
#include "engine/content/Fields.h"

#include <string>

namespace engine {

class UiSettings : public DataAsset {
    ENGINE_DATA_ASSET(UiSettings)
public:
    // The font of labels that name none; a relative path is taken under the resource folder.
    std::string fontPath;

    void Reflect(Fields& f) override { f("fontPath", fontPath); }
};

} // namespace engine
