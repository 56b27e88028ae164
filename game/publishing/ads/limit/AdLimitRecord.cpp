#include "game/publishing/ads/limit/AdLimitRecord.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Debug.h"

namespace QZR::AdFrame {

const AdParam* ActiveRecord(const AdParamScriptObject* asset)
{
    if (!asset) {
        engine::Debug::LogWarning("AdLimit: no ad parameters; the policy keeps its initial rules");
        return nullptr;
    }
    // A broken asset has said so once already.
    return asset->ActiveParam();
}

std::string RecordJson(const AdParam& record) { return engine::RecordToJson(record); }

} // namespace QZR::AdFrame
