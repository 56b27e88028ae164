#pragma once
// Lookups and small steps the start panels share: children by name, the age images, placeholders.
#include "game/publishing/entry/Age.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace QZR {

class PanelParts {
public:
    // The direct child called `name`, or null (also for a null parent).
    static engine::GameObject* Child(engine::GameObject* parent, std::string_view name);
    // The first object called `name` below `root` (depth first), or null.
    static engine::GameObject* Descendant(engine::GameObject* root, std::string_view name);
    // The Button / Text on that descendant, or null.
    static engine::Button* ButtonIn(engine::GameObject* root, std::string_view name);
    static engine::Text* TextIn(engine::GameObject* root, std::string_view name);
    // Shows the image of `age` and hides the other two; a value outside the enumeration shows the
    // 8+ image when `otherShows8`, else none.
    static void ShowAge(engine::GameObject* age8, engine::GameObject* age12, engine::GameObject* age16, Age age,
                        bool otherShows8);
    // Every `from` in `text` becomes `to`.
    static void Replace(std::string& text, std::string_view from, std::string_view to);
};

} // namespace QZR
