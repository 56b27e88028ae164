#pragma once
// The start of the framework root that needs the framework's parts, above all of them: it finds
// each part among the root's children and publishes it in GameEntry's registry, asks the bridge
// for the platform information, hands over to the consent panel, and lends the consent canvas's
// pages to the scene loader. The registry and the loader know none of the parts; Install fills
// them in.
#include <string>

namespace QZR {

class GameEntry;

class EntryStarter {
public:
    // Fills GameEntry's starter and the scene loader's loading screen (RegisterConsentTypes).
    static void Install();

    // Finds each named direct child of the entry's object and publishes its component: "Canvas",
    // "CommonSDK", the child of each channel row ("OPPOSDK", "VIVOSDK", ...), "SceneMgr"; a missing
    // one is logged and its slot keeps what it held. A row served by the generic channel component
    // gets its child made when the scene has none.
    static void Publish(GameEntry& entry);
    // The Android side's platform information through the bridge, "" without a bridge component
    // or without an Android side.
    static std::string PlatformInfo();
    // UI().OnShow(); without a consent canvas, a first scene whose own start panel (StartAll,
    // Advise) asks instead is told apart (logged) from one with no consent panel at all (an error).
    static void HandOver();
};

} // namespace QZR
