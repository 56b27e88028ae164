/*
 * Turns a clip's relative name into a path under the data folder and offers clip files to the
 * store channel's share call. Resolve accepts a single strict form of name and refuses the rest.
 * Offer hands the request over as JSON and returns at once; the outcome arrives later in a
 * callback that tells the player with a toast.
 */
#include "game/shell/ClipChannelShare.h"

#include "engine/content/Fields.h"
#include "engine/content/RecordJson.h"
#include "engine/core/Debug.h"
#include "game/prompts/Toast.h"
#include "game/publishing/bridge/ChannelSDKComponent.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/entry/GameEntry.h"

#include <filesystem>

using namespace engine;
using QZR::ChannelSDKComponent;
using QZR::GameEntry;
using QZR::SDKCallback;

namespace {
std::string& DataFolder()
{
    // Created on first use, so SetDataFolder works however early it is called; it assigns through
    // the returned reference.
    static std::string folder;
    return folder;
}

// What the channel's share call gets.
struct ShareRequest {
    std::string file;
    std::string type = "image/webp";
    std::string title;
    void Reflect(Fields& f)
    {
        f("file", file);
        f("type", type);
        f("title", title);
    }
};
} // namespace

void ClipChannelShare::SetDataFolder(std::string folder) { DataFolder() = std::move(folder); }

std::optional<std::string> ClipChannelShare::Resolve(const std::string& relative)
{
    std::filesystem::path p(relative);
    // Exactly clips/<name>.webp: no folder above or below it, nothing absolute, no "..".
    auto it = p.begin();
    // The tests run left to right, and the count of two parts must come before *it, which would be
    // invalid on an empty path. "clips/a.webp" passes; "clips/sub/a.webp" has three parts and
    // fails, and so does "clips/.webp", whose leading dot makes it a name without extension.
    bool ok = !relative.empty() && p.is_relative() && std::distance(p.begin(), p.end()) == 2 && *it == "clips" &&
              p.extension() == ".webp" && p.filename() != ".." && p.stem() != "." && !p.stem().empty() &&
              relative.find('\\') == std::string::npos && relative.find('\0') == std::string::npos;
    if (!ok) {
        Debug::LogError("Clip: " + Debug::Excerpt(relative) + " is not a clip in the clips folder, not shown");
        return std::nullopt;
    }
    // With no data folder set, the name is returned unchanged and so is relative to the working
    // directory.
    return DataFolder().empty() ? relative : (std::filesystem::path(DataFolder()) / p).string();
}

bool ClipChannelShare::Offer(const std::string& file, const std::string& title)
{
    auto sdk = GameEntry::CommonSDK();
    auto channel = GameEntry::CurrentChannel();
    // False means nothing was started and no toast will follow, so the caller can still do
    // something else. True means only that the channel was asked, not that the clip was shared.
    if (!sdk || !sdk->m_GameHelperJavaClass || !channel || !channel->sharesFiles()) return false;
    ShareRequest request;
    request.file = file;
    request.title = title;
    Debug::Log("Clip: offered to the channel's share call");
    // The path is captured by copy because the answer can come after Offer has returned.
    SDKCallback answered = [file](int code) {
        if (code == ChannelSDKComponent::SHARE_DONE) {
            Debug::Log("Clip: shared");
            Toast::showToast("视频已分享", ToastLength::LENGTH_SHORT);
        } else if (code == ChannelSDKComponent::SHARE_CANCELLED) {
            Debug::Log("Clip: sharing cancelled");
            Toast::showToast("已取消分享, 视频已保存: " + file, ToastLength::LENGTH_LONG);
        } else {
            Debug::LogWarning("Clip: the share call failed with code " + std::to_string(code));
            Toast::showToast("分享失败, 视频已保存: " + file, ToastLength::LENGTH_LONG);
        }
    };
    channel->Share(RecordToJson(request), std::move(answered));
    return true;
}
