#pragma once
// The store channel constants and the installation's platform information, as the Android side
// reported it at start-up. The statics keep their values for the life of the process.
#include <string>

namespace QZR {

class PlatformMessage {
public:
    static constexpr int PLATFORM_EDITOR = 0; // no store channel
    static constexpr int PLATFORM_OPPO = 1;
    static constexpr int PLATFORM_VIVO = 2;
    static constexpr int PLATFORM_HUAWEI = 3;
    static constexpr int PLATFORM_Ohayoo = 4;
    static constexpr int PLATFORM_XiaoMi = 5;
    static constexpr int PLATFORM_HONOR = 6;

    static constexpr const char* SERVER_DEV = "dev_server";
    static constexpr const char* SERVER_PUBLIC = "public_server";

    static constexpr int PROTOCOL_TEXTONE = 1;
    static constexpr int PROTOCOL_TEXTTWO = 2;

    static constexpr const char* SCENE_STARE = "Start";
    static constexpr const char* SCENE_GAME = "Game";

    // The remote configuration file's address: a setting of the build (the "remoteConfig" service).
    static std::string url();

    static inline std::string mServertype;
    static inline int mChannel = PLATFORM_EDITOR; // every channel switch of the framework reads it
    static inline std::string mCompany;           // goes into the protocol text
    static inline std::string mQQ;                // customer-contact number, likewise
    static inline bool mNetSwitch = false;        // the channel's switch from the remote configuration file
};

} // namespace QZR
