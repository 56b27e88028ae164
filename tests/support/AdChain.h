#pragma once
// A channel build for tests, as a phone runs it: the framework root with its channel components,
// a simulated Android side of one channel, and the ad manager initialised after the player's
// consent with one parameter record of the chosen platform. Rewards then travel the real road:
// ad manager, back-end, channel component, Android side, bridge queue, kept callback.
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "game/publishing/ads/Platform.h"
#include "game/publishing/ads/Reward.h"
#include "tests/support/TestApp.h"

#include <functional>
#include <string>
#include <vector>

namespace ads {

// The framework root with its channel components over a simulated Android side configured by
// `peerJson`, the platform information read: a channel build whose ads have not started yet.
engine::SimulatedAndroidSide& StartFramework(const std::string& peerJson);
// Channel `channel` whose video message (base + 5) reports `code` once, `delay` real seconds
// after the request, on a build of `platform`.
engine::SimulatedAndroidSide& StartChannelBuild(int channel = 1, QZR::AdFrame::Platform platform = QZR::AdFrame::Platform::OppoApk,
                                                int code = 1, double delay = 0.1);
// The same with a peer configuration of its own (JSON, as a --android file).
engine::SimulatedAndroidSide& StartChannelBuildWithPeer(const std::string& peerJson, QZR::AdFrame::Platform platform);
// The same over any Android side: `useSide` installs one from a peer file's text (the simulated
// side, or the Java desktop peer through JNI).
using SideInstaller = std::function<void(const std::string& peerJson)>;
void StartChannelBuildWith(const SideInstaller& useSide, const std::string& peerJson, QZR::AdFrame::Platform platform);
// Installs the simulated side (the default installer).
void UseSimulatedSide(const std::string& peerJson);
// Steps until every report the peer holds has arrived and been dispatched.
void DeliverReports(TestApp& app, int maxFrames = 3000);

} // namespace ads

namespace ads {
// How many messages with this id the peer was sent.
int SentCount(const engine::SimulatedAndroidSide& peer, int id);
// An offer of `coins` coins, for tests that only look at what was paid.
QZR::AdFrame::VideoOffer CoinsOffer(int coins = 500, const char* name = "coins");
// Whether the ad manager paid any reward so far.
bool AnyPaid();
// The endings of the ad manager's video requests, oldest first ("paid", "closed", ...).
std::vector<std::string> Endings();
} // namespace ads
