#pragma once
// The remote switch's answer: "SEG#SEG#...&n", where segment n (from 0) carries "GG<digit>"
// (the switch value) and optionally "GD<digit>". Example: "GG2GD0#GG3GD1&1" gives GG 3, GD 1.
#include <optional>
#include <string>
#include <string_view>

namespace QZR::AdFrame {

struct SwitchBody {
    std::optional<int> GG; // absent: no "GG" in the segment, or no digit after it
    std::optional<int> GD;
    std::string refusal;   // why the body was refused; empty when it was read

    bool Ok() const { return refusal.empty(); }

    // Reads a body without ever reading past it: an index outside the segment list, a missing
    // or overlong index, or "GG"/"GD" as the last characters of the segment refuse the body whole.
    static SwitchBody Parse(std::string_view body);
};

} // namespace QZR::AdFrame
