/*
 * Enters GameBehaviorMgr in the engine's type registry as a component type.
 */
#include "game/publishing/report/ReportTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/publishing/report/GameBehaviorMgr.h"

void RegisterReportTypes() { engine::TypeRegistry::RegisterComponent<QZR::GameBehaviorMgr>(); }
