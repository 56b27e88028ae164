// The platform information the Android side gives at start, through the framework's reader.
#include "fuzz/FuzzApp.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp();
    if (size == 0) return 0; // no information: the editor channel, nothing parsed
    QZR::GameEntry::ReadPlatformInfo(std::string(AsText(data, size)));
    // What was read is used to build the remote configuration's address.
    (void)QZR::PlatformMessage::url();
    return 0;
}
