#pragma once
// The short notices the ad framework gives the player ("视频加载中", "暂无可观看的视频"), shown by the
// widget the game registers: the framework draws nothing of its own, so that any game can show
// them its way.
#include <functional>
#include <string>

namespace QZR::AdFrame {

class Notices {
public:
    using Shower = std::function<void(const std::string& text)>;
    // The one shower of the process (the game registers it at start); null: the notice is only logged.
    static void SetShower(Shower shower);
    // Shows `text` for a short while (through the registered shower, or the log without one).
    static void Show(const std::string& text);
};

} // namespace QZR::AdFrame
