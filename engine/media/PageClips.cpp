// Outside the browser there is no page to make clips.
#include "engine/media/PageClips.h"

namespace engine {

bool PageClips::InBrowser() { return false; }

bool PageClips::CanRecord(std::string& missing)
{
    missing = "not a browser";
    return false;
}

bool PageClips::Start(const std::string&, const std::string&, const std::string&) { return false; }

PageClips::State PageClips::Poll(float& progress, std::string& text)
{
    progress = 0.f;
    text.clear();
    return State::None;
}

void PageClips::Stop() {}

} // namespace engine
