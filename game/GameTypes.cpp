#include "game/GameTypes.h"

#include "game/adwidgets/AdWidgetTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/level/LevelTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/prompts/PromptTypes.h"
#include "game/publishing/ads/AdTypes.h"
#include "game/publishing/bridge/BridgeTypes.h"
#include "game/publishing/consent/ConsentTypes.h"
#include "game/publishing/entry/EntryTypes.h"
#include "game/publishing/report/ReportTypes.h"
#include "game/shell/ShellTypes.h"

// Each folder registers its own types, from the bottom of the game up (the layers of CONTRIBUTING.md):
// the publishing framework and the presentation, the prompts on them, the ad widgets, the level, the
// shell, combat, the menus.
void RegisterGameTypes()
{
    RegisterEntryTypes();
    RegisterBridgeTypes();
    RegisterAdTypes();
    RegisterReportTypes();
    RegisterConsentTypes();
    RegisterPresentationTypes();
    RegisterPromptTypes();
    RegisterAdWidgetTypes();
    RegisterLevelTypes();
    RegisterShellTypes();
    RegisterCombatTypes();
    RegisterMenuTypes();
}
