#pragma once
// Constants of the ad framework.
namespace QZR::AdFrame {

class Const {
public:
    // The framework's name: the tag of its log texts.
    static constexpr const char* ADFrameName = "QZR_AD_Frame";
};

} // namespace QZR::AdFrame
