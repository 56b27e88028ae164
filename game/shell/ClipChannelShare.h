#pragma once
// Where a made clip goes next: the data folder's clips/ holds it, and on a phone the channel's
// share call offers it to the platform's share sheet, whose outcome the toast tells. The clip
// reaches the game as a path relative to the data folder ("clips/level-3-....webp"), so that a
// replay of the run checks it as the run did.
#include <optional>
#include <string>

class ClipChannelShare {
public:
    // The folder clips/ is in (the store's data folder); "" leaves the relative path as it is.
    static void SetDataFolder(std::string folder);
    // The clip's path in the data folder from its relative form, or none (logged) when `relative`
    // names anything but a .webp file directly in clips/.
    static std::optional<std::string> Resolve(const std::string& relative);
    // Offers the clip at `file`, titled `title`, to the channel's share call when there is a
    // phone's channel that answers it; false when there is none (the desktop: the toast says where
    // the file is).
    static bool Offer(const std::string& file, const std::string& title);
};
