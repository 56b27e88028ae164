/*
 * Turns the maker's three possible answers into the end of the clip job. An answer whose path or
 * name does not pass its check ends the job as a failure, so the busy state is released either
 * way.
 */
#include "game/shell/ClipShareReceiver.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/shell/ClipChannelShare.h"
#include "game/shell/ClipShare.h"

using namespace engine;

void ClipShareReceiver::Ensure()
{
    if (World::Get().Find(OBJECT_NAME)) return;
    GameObject* go = GameObject::Create(OBJECT_NAME);
    go->AddComponent<ClipShareReceiver>();
    DontDestroyOnLoad(go);
}

void ClipShareReceiver::OnClipMade(const std::string& file)
{
    // A path that does not resolve becomes "", which Finished takes as a failed clip.
    std::optional<std::string> path = ClipChannelShare::Resolve(file);
    ClipShare::Finished(path.value_or(""));
}

void ClipShareReceiver::OnClipOffered(const std::string& name)
{
    // The length is in bytes: 200 pass, 201 do not.
    bool plain = !name.empty() && name.size() <= 200 && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    if (!plain) {
        Debug::LogError("Clip: the page offered " + Debug::Excerpt(name) + ", not a file name");
        ClipShare::Finished("");
        return;
    }
    ClipShare::Offered(name);
}

void ClipShareReceiver::OnClipFailed(const std::string& reason)
{
    Debug::LogWarning("Clip: not made: " + reason);
    ClipShare::Finished("");
}
