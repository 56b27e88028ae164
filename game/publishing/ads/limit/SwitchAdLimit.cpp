/*
 * Asks a remote service for the switch value and compares that value with a policy's thresholds.
 * OnInit reads the active record and passes it to ConfigureSwitch, which stores the names, lets
 * the derived policy build its address and starts SwitchRequest. That coroutine writes the parsed
 * answer through Statics(), whose members are references to the policy's static fields. Above
 * reads the same field, so an answer counts from the next check on.
 */
#include "game/publishing/ads/limit/SwitchAdLimit.h"

#include "engine/core/Debug.h"
#include "engine/net/Http.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/limit/AdLimitRecord.h"
#include "game/publishing/ads/limit/SwitchBody.h"

namespace QZR::AdFrame {

void SwitchAdLimit::OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                const std::shared_ptr<SelectedDatesScriptObject>& dates)
{
    selectedDatesSO = dates;
    const AdParam* record = ActiveRecord(param.get());
    // Without an active record no request starts and the switch value stays as it was.
    if (!record) return;
    auto [pkg, changle] = SwitchNamesOf(*record);
    ConfigureSwitch(LimitsOf(*record), RecordJson(*record), pkg, changle);
}

void SwitchAdLimit::ConfigureSwitch(const AdLimitPara& para, std::string_view recordJson, std::string vdmPkg,
                                    std::string changle)
{
    AdLimit::Configure(para, recordJson);
    Values v = Statics();
    v.VDM_PKG = std::move(vdmPkg);
    v.Changle = std::move(changle);
    // The names must be stored before this line, because SwitchAddress builds its query from them.
    StartRoutine(SwitchRequest(SwitchAddress()));
}

std::string SwitchAdLimit::TarnAddress()
{
    Values v = Statics();
    return engine::Services::Url("adSwitch") + "/tools/TarnSwitch?" +
           engine::Http::Query({{"VDM_PKG", v.VDM_PKG}, {"Changle", v.Changle}});
}

std::string SwitchAdLimit::DataCentreAddress()
{
    Values v = Statics();
    return engine::Services::Url("dataCentre") + "/api/index/params?" +
           engine::Http::Query({{"pkm", v.VDM_PKG}, {"canshu", v.Changle}, {"url", "new"}, {"yys", "yd"}});
}

// The address is taken by value so that the coroutine owns it across co_await and can still name
// it in the error logs.
engine::Routine SwitchAdLimit::SwitchRequest(std::string address)
{
    engine::HttpResponse response = co_await engine::Http::Get(address);
    if (response.Failed()) {
        if (!engine::Http::NoteUnreachable(response, address))
            engine::Debug::LogError("请求错误: " + response.error + " (" + address + ")");
        co_return;
    }
    engine::Debug::Log("请求返回: " + engine::Debug::Excerpt(response.body));
    SwitchBody body = SwitchBody::Parse(response.body);
    if (!body.Ok()) {
        engine::Debug::LogError("AdLimit: the switch answer of " + address + " is refused: " + body.refusal +
                                "; the switch value stays " + std::to_string(Statics().getGGType));
        co_return;
    }
    Values v = Statics();
    // GG and GD are applied independently: a part missing from the answer leaves its earlier value
    // in place.
    if (body.GG) {
        v.getGGType = *body.GG;
        engine::Debug::Log("getGGType: " + std::to_string(v.getGGType));
    }
    if (body.GD) {
        v.GD = *body.GD;
        engine::Debug::Log("GD: " + std::to_string(v.GD));
    }
}

bool SwitchAdLimit::Above(int32_t threshold, const char* what)
{
    int32_t v = Statics().getGGType;
    // The comparison is strict: at threshold 1 a value of 1 is refused and logged, while 2 is
    // allowed.
    if (v > threshold) return true;
    engine::Debug::Log(std::string("QZR_AD_Frame Block + ") + what + std::to_string(v));
    return false;
}

} // namespace QZR::AdFrame
