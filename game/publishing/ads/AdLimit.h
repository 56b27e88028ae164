#pragma once
// The ad-limit policy: asked by the ad manager before every banner, every native ad of the kind
// Other and every treasure offer whether it may appear. The ad manager creates one policy, by the
// parameter record's ADLimitType, on its own scene object. The base refuses everything.
#include "engine/core/Component.h"

#include <memory>

namespace QZR::AdFrame {

class AdParamScriptObject;
class SelectedDatesScriptObject;

class AdLimit : public engine::Component {
    ENGINE_COMPONENT(AdLimit)
public:
    virtual bool CanShowBanner() { return canShowBanner; }
    virtual bool CanShowOtherNative() { return canShowOtherNative; }
    virtual bool CanShowTreasure() { return canShowTreasure; }
    // Once, right after the ad manager created the policy; the special dates may be missing.
    virtual void OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                        const std::shared_ptr<SelectedDatesScriptObject>& selectedDates);

    // What the limit indicator asks (LimitObject): the player's place is a listed one; it is
    // office hours on a working day; the release moment of ads, of the treasure offer, is ahead.
    static bool IsLimitLocation() { return isLimitLocation; }
    static bool IsWorkingTime() { return false; }
    virtual bool IsLimitTime() { return false; }
    virtual bool IsLimitOver_treasure() { return false; }

    static inline bool isLimitLocation = false;

protected:
    bool canShowBanner = false;
    bool canShowOtherNative = false;
    bool canShowTreasure = false;
    std::shared_ptr<SelectedDatesScriptObject> selectedDatesSO;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdLimit;
