#pragma once
// What the ad-limit policies read of the ad parameter asset: the record in force, its limits and
// the names the remote switch is asked with.
#include "game/publishing/ads/AdParamScriptObject.h"

#include <string>
#include <utility>

namespace QZR::AdFrame {

// The record in force; null (logged) when there is no asset or it holds no record.
const AdParam* ActiveRecord(const AdParamScriptObject* asset);
inline const AdLimitPara& LimitsOf(const AdParam& record) { return record.adLimitPara; }
inline std::pair<std::string, std::string> SwitchNamesOf(const AdParam& record) { return {record.VDM_PKG, record.Changle}; }
// The record as JSON, for the log.
std::string RecordJson(const AdParam& record);

} // namespace QZR::AdFrame
