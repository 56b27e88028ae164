#pragma once
// The store channels, one row each: everything the framework varies by channel (message base,
// log names, the events its replies carry, the consent step's start chain, whether the ad
// back-end's requests go to it, the remote switch it reads, its consent pages). Code that depends
// on the channel reads the row of PlatformMessage::mChannel instead of switching on the number.
// Adding a channel is one row here and a peer file for desktop runs (see the README).
#include <span>

namespace QZR {

// Steps of a channel's start chain once the player agreed, run in this order; a channel without
// any goes straight to the menu.
enum class StartStep : unsigned {
    ADInit = 1u << 0,            // base + 1 without a text; the answer is awaited
    SplashAfterADInit = 1u << 1, // base + 6 with "" right after the advertising answered
    GameCenter = 1u << 2,        // base + 2 without a text; the answer is awaited
    Login = 1u << 3,             // base + 7 without a text; a failure shows the login page
    SplashAfterLogin = 1u << 4,  // base + 6 with "" after a successful login
};
constexpr unsigned operator|(StartStep a, StartStep b) { return unsigned(a) | unsigned(b); }
constexpr unsigned operator|(unsigned a, StartStep b) { return a | unsigned(b); }

struct ChannelRow {
    int number;               // PlatformMessage::PLATFORM_*: what the Android side reports
    const char* component;    // type name of its channel component ("OPPOSDKComponent")
    const char* child;        // the framework root's child that holds it; null: not registered
    int base;                 // message ids are base + event number, base to base + 99
    const char* prefix;       // starts its operations' names and log texts ("OPPO")
    const char* constantName; // its PlatformMessage constant, named in log texts ("PLATFORM_OPPO")
    bool routed;              // whether replies in its id range are handed back to it
    unsigned events;          // bit e set: its replies to event e run a kept callback
    bool commonTakesText;     // whether its common event sends the caller's text (else none)
    unsigned startChain;      // StartStep bits
    bool hasVideos;           // the ad back-end's banners, natives and rewarded videos go to it
    int nativeEvent;          // the event that carries its native ad requests
    int apkPlatform;          // the AdFrame::Platform whose initialisation record it receives; -1 none
    const char* remoteSwitch; // member of the remote configuration file it reads
    const char* officialImage; // consent panel: its image on the advisory page; null none
    const char* officialPage;  // consent panel: its protocol page under the scroll content; null none
    int adviseVariant;         // child of the advisory page shown instead of child 0; 0 keeps child 0

    bool Answers(int eventId) const { return eventId >= 0 && eventId < 32 && (events >> eventId & 1u); }
    bool Runs(StartStep s) const { return startChain & unsigned(s); }
    bool Holds(int messageId) const { return messageId >= base && messageId <= base + 99; }
};

class ChannelTable {
public:
    // Every store channel, in channel-number order (the editor channel 0 has no row).
    static std::span<const ChannelRow> Rows();
    // The row of a channel number; null for the editor channel and unknown numbers.
    static const ChannelRow* Of(int number);
    // The row of PlatformMessage::mChannel, or null.
    static const ChannelRow* Current();
    // The row whose id range holds a message id, or null.
    static const ChannelRow* OfMessage(int messageId);
    // The row that receives the initialisation record of a build platform, or null.
    static const ChannelRow* OfApkPlatform(int platform);
    // The remote switch read in the editor channel and every channel without a row.
    static constexpr const char* DEFAULT_REMOTE_SWITCH = "hw";
};

} // namespace QZR
