/*
 * Hands out channel numbers, reusing released ones before new ones and growing the back-end when
 * its room runs out.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {

int AudioBackend::AcquireChannel()
{
    if (!freeChannels.empty()) {
        // Lowest first, so channel numbers stay small and repeatable.
        auto it = std::min_element(freeChannels.begin(), freeChannels.end());
        int ch = *it;
        freeChannels.erase(it);
        return ch;
    }
    if (used >= allocated) {
        // Room goes 0, 16, 32, 64, so growth stays rare.
        allocated = std::max(16, allocated * 2);
        GrowChannels(allocated);
    }
    return used++;
}

void AudioBackend::ReleaseChannel(int channel)
{
    if (channel < 0 || channel >= used) return;
    // A second release is ignored, or two sources could get the same channel.
    if (std::find(freeChannels.begin(), freeChannels.end(), channel) != freeChannels.end()) return;
    Stop(channel);
    freeChannels.push_back(channel);
}

} // namespace engine
