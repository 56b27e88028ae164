#pragma once
// What a rewarded video pays, as a value the offer carries: a kind the game names ("coins",
// "energy", "weapon", ...) and an amount (a count, or the id of what is given). The framework
// never reads the kind: it hands a watched request to the payer the game registered.
#include <string>

namespace QZR::AdFrame {

struct Reward {
    std::string kind; // empty: the offer pays nothing
    int amount = 0;

    bool IsNone() const { return kind.empty(); }
    // {"<kind>": amount}, or null for none.
    std::string Json() const;
    bool operator==(const Reward&) const = default;
};

// One offer of a rewarded video: its name (for the logs and the run's summary) and its reward.
struct VideoOffer {
    std::string name;
    Reward reward;
};

} // namespace QZR::AdFrame
