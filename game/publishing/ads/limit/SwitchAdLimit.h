#pragma once
// Base of the remote-switch policies: at OnInit one request to a switch service gives a small
// number, the switch value, and each kind of ad is allowed above a threshold of the policy's.
// Until the answer arrives (or when it never does) the policy decides with its initial value.
#include "game/publishing/ads/limit/AdLimit.h"

#include <string>

namespace QZR::AdFrame {

class SwitchAdLimit : public AdLimit {
public:
    // The policy's own statics.
    struct Values {
        int32_t& getGGType;
        int32_t& GD;
        std::string& VDM_PKG;
        std::string& Changle;
    };

    // Copies the package and channel names of the record, then asks the switch service.
    void ConfigureSwitch(const AdLimitPara& para, std::string_view recordJson, std::string vdmPkg, std::string changle);
    void OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                const std::shared_ptr<SelectedDatesScriptObject>& dates) override;

protected:
    virtual Values Statics() = 0;
    // Where the switch is asked: the service with its path and the escaped query.
    virtual std::string SwitchAddress() = 0;
    std::string TarnAddress();
    std::string DataCentreAddress();

    // v > threshold, or a refusal logged as "QZR_AD_Frame Block + <what>" + v.
    bool Above(int32_t threshold, const char* what);
    bool BannerAbove(int32_t t) { return Above(t, "Banner "); }
    bool NativeAbove(int32_t t) { return Above(t, "OtherNative "); }
    bool TreasureAbove(int32_t t) { return Above(t, " Treasure "); }

private:
    engine::Routine SwitchRequest(std::string address);
};

// The statics each switch policy has of its own, starting from its initial switch value.
template <class Self, int32_t INITIAL>
class SwitchPolicy : public SwitchAdLimit {
public:
    static inline int32_t getGGType = INITIAL;
    static inline int32_t GD = 0;
    static inline std::string VDM_PKG;
    static inline std::string Changle;

    static void ResetStatics()
    {
        getGGType = INITIAL;
        GD = 0;
        VDM_PKG.clear();
        Changle.clear();
    }

protected:
    Values Statics() override { return {getGGType, GD, VDM_PKG, Changle}; }
};

} // namespace QZR::AdFrame
