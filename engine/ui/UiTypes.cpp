/*
 * Makes the user interface known to content: its components and settings by type, its rectangles
 * as a separate block of an object, and a few widget methods as actions addressed by text. The
 * rect block works through two callbacks, one that moves the fields and one that tells whether
 * there are any.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/ObjectBlocks.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSettings.h"

namespace engine {

void RegisterUiTypes()
{
    TypeRegistry::RegisterComponent<Canvas>();
    TypeRegistry::RegisterComponent<RectTransform>();
    TypeRegistry::RegisterComponent<CanvasGroup>();
    TypeRegistry::RegisterComponent<Image>();
    TypeRegistry::RegisterComponent<Text>();
    TypeRegistry::RegisterComponent<Button>();
    TypeRegistry::RegisterComponent<Toggle>();
    TypeRegistry::RegisterComponent<Slider>();
    TypeRegistry::RegisterComponent<RectMask2D>();
    TypeRegistry::RegisterComponent<ScrollRect>();
    TypeRegistry::RegisterComponent<Animator>();
    TypeRegistry::RegisterDataAsset<UiSettings>();
    // Sprites come in through a loader of their own, not through the type registry.
    Sprite::RegisterLoader();

    // A UI object's rectangle is written as its own "rect" block beside "transform".
    ObjectBlock rect;
    rect.key = "rect";
    rect.componentType = "RectTransform";
    rect.reflect = [](GameObject* go, Fields& f) {
        auto* rt = go->GetComponent<RectTransform>();
        // Only reading may add the component. An object without one stays as it is when written,
        // so saving does not change it.
        if (!rt && f.IsReading()) rt = go->AddComponent<RectTransform>();
        if (rt) rt->Reflect(f);
    };
    rect.present = [](const GameObject* go) { return go->GetComponent<RectTransform>() != nullptr; };
    ObjectBlocks::Register(std::move(rect));

    // In C++ a member pointer has the type of the class that declares the method, so the explicit
    // argument keeps the owner fixed even for an inherited one.
    ActionRegistry::Register<GameObject>("GameObject", "SetActive", &GameObject::SetActive);
    ActionRegistry::Register<Animator>("Animator", "Play", &Animator::Play);
    ActionRegistry::Register<Toggle>("Toggle", "SetIsOn", &Toggle::SetIsOn);
    ActionRegistry::Register<Slider>("Slider", "SetValue", &Slider::SetValue);
    ActionRegistry::Register<Button>("Button", "Click", &Button::Click);
}

} // namespace engine
