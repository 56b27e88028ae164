// The replay side of HttpSystem, the same for every transport: requests wait for the answers of a
// recording instead of reaching the network.
#include "engine/net/HttpSystem.h"

#include "engine/core/Statics.h"

#include <algorithm>

namespace engine {

namespace {
StaticReset resetRecording([] { HttpSystem::Get().ForgetRecording(); });
} // namespace

void HttpSystem::ForgetRecording()
{
    answerTap = nullptr;
    replayAtStart = nullptr;
    replaying = false;
    started = 0;
}

void HttpSystem::SetReplay(StartAnswer atStart)
{
    replaying = bool(atStart);
    replayAtStart = std::move(atStart);
}

std::shared_ptr<net::HttpTransfer> HttpSystem::StartReplayed(std::string url)
{
    auto t = std::make_shared<net::HttpTransfer>();
    t->url = std::move(url);
    t->serial = ++started;
    if (auto answer = replayAtStart(t->serial, t->url)) {
        t->response = std::move(*answer);
        t->done = true;
        return t;
    }
    active.push_back(t);
    return t;
}

bool HttpSystem::ReplayAnswer(long serial, HttpResponse response)
{
    for (auto& t : active)
        if (t->serial == serial && !t->done) {
            t->response = std::move(response);
            t->done = true;
            return true;
        }
    return false;
}

void HttpSystem::DropFinished()
{
    // A request nobody waits for any more stays until its recorded answer comes, as it stayed in
    // flight in the recorded run.
    std::erase_if(active, [](const std::shared_ptr<net::HttpTransfer>& t) { return t->done.load(); });
}

} // namespace engine
