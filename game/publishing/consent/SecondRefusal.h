#pragma once
// A refuse button that asks once more: the first refusal shows why agreeing is needed and that a
// second one ends the game; the second refusal quits.
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace QZR {

class SecondRefusal {
public:
    static constexpr const char* HINT =
        "需要您同意《用户协议》与《隐私政策》后才能开始游戏。\n若仍不同意，再次点击“不同意”将退出游戏。";

    // The label that shows the hint (may be missing: the hint then only goes to the log).
    engine::Ref<engine::Text> hint;

    // One press of the refuse button.
    void Refuse();
    // The player agreed after all: the next refusal asks again.
    void Reset();
    int refusals = 0;
};

} // namespace QZR
