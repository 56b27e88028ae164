#pragma once
// The object that hears how a clip went. Its maker answers through the Android bridge's messages,
// as a phone's share call does, so that a recording of the run holds the answer at the frame the
// game received it and a replay shows the same toast at the same frame.
#include "engine/core/Component.h"

#include <string>

class ClipShareReceiver : public engine::Component {
    ENGINE_COMPONENT(ClipShareReceiver)
public:
    // The receiver's object name, the one the maker's messages are addressed to.
    static constexpr const char* OBJECT_NAME = "ClipShare";
    // Makes the receiver (kept across scenes) unless there is one.
    static void Ensure();

    // The clip is at `file`, relative to the data folder (checked: clips/<name>.webp).
    void OnClipMade(const std::string& file);
    // The browser page holds the clip as the file `name` and offers it.
    void OnClipOffered(const std::string& name);
    // No clip; `reason` for the log.
    void OnClipFailed(const std::string& reason);
};
