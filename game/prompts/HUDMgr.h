#pragma once
// The prompt service: finds or creates a prompt window and shows a message in it. Windows live
// under one prompt layer that survives scene changes, and are reused, never destroyed.
#include "game/prompts/HUDMessage.h"
#include "game/prompts/HUDWnd.h"

namespace QZR {

class HUDMgr {
public:
    // The window now showing the message, or null when the window or layer template is missing.
    static HUDWnd* ShowHUD(const HUDMessage& message);
    // A prompt window is up (shown and not fading out).
    static bool AnyShown();
    // The back key, offered to the prompt in front: true when a prompt took it (see HUDWnd::Back).
    static bool Back();
};

} // namespace QZR

using QZR::HUDMgr;
