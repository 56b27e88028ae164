#pragma once
// A text file among the resources (.txt, .json, .csv), loaded as it is.
#include <string>

namespace engine {

class TextAsset {
public:
    std::string text;
};

} // namespace engine
