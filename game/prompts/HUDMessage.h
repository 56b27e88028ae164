#pragma once
// A prompt request: texts, which buttons show, and the caller's actions.
#include "game/prompts/Scale.h"

#include <functional>
#include <string>

namespace QZR {

struct HUDMessage {
    int ID = 101;
    std::string Title = "提示";
    std::string Content = "提示内容";
    bool BtnShow = false;        // without buttons the prompt closes itself after 1.5 s
    bool CloseBtnEnable = false; // kept for callers: the × of a prompt with buttons always closes it, as cancel does
    bool CloseEnable = true;     // false: every close request is ignored
    std::string ConfirmText = "确认";
    std::string CancelText = "取消";
    std::function<void()> ShowAction;
    std::function<void()> ConfirmAction;
    std::function<void()> CancelAction;
    std::function<void()> HideAction;
    ::Scale Scale = ::Scale::Middle;
    bool confirmVideo = false;

    HUDMessage() = default;
    HUDMessage(std::string title, std::string content) : Title(std::move(title)), Content(std::move(content)) {}
};

} // namespace QZR

using QZR::HUDMessage;
