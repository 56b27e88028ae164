#include "game/prompts/PromptTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/prompts/HUDWnd.h"
#include "game/prompts/Toast.h"
#include "game/publishing/ads/Notices.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterPromptTypes()
{
    TypeRegistry::RegisterComponent<HUDWnd>();
    TypeRegistry::RegisterComponent<Toast>();
    // What the scenes' controls call.
    ActionRegistry::Register("CloseWnd", &HUDWnd::CloseWnd);
    // The ad framework's notices are the game's toasts.
    QZR::AdFrame::Notices::SetShower([](const std::string& text) { Toast::showToast(text, ToastLength::LENGTH_SHORT); });
}
