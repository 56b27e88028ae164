/*
 * Connects the game to the Android activity in both directions. Awake creates the receiver object
 * for replies and records whether an activity exists; sending and reading platform information
 * both depend on that flag, so they do nothing useful before Awake has run.
 */
#include "game/publishing/bridge/CommonSDKComponent.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/publishing/bridge/CommonSDKHelper.h"

namespace QZR {

void CommonSDKComponent::Awake()
{
    // Guards against a second receiver if this component already holds one.
    if (!m_PlatformObject) {
        // Outside every scene, so replies find it whichever scene is loaded.
        engine::GameObject* receiver = engine::GameObject::Create(RECEIVER_NAME);
        engine::DontDestroyOnLoad(receiver);
        m_PlatformObject = receiver;
        m_CommonSDKHelper = receiver->AddComponent<CommonSDKHelper>();
    }
    m_GameHelperJavaClass = engine::AndroidBridge::HasActivity();
    engine::Debug::Log("Platform Init com.vorpa.minigame.MessageMaster");
}

void CommonSDKComponent::SendGameMessageToPlatform(int iMsgId, std::optional<std::string> strJson, long serial)
{
    // Without an activity the message is dropped before the log line, and the caller gets no sign
    // of it.
    if (!m_GameHelperJavaClass) return;
    engine::Debug::Log("CommonSDKComponent.SendGameMessageToPlatform iMsgId:" + std::to_string(iMsgId));
    engine::AndroidBridge::SendGameMessageToPlatform(iMsgId, std::move(strJson), serial);
}

std::string CommonSDKComponent::GetPlatformInfo()
{
    if (m_GameHelperJavaClass) return engine::AndroidBridge::GetInfo();
    engine::Debug::Log("不存在安卓对象");
    return "";
}

} // namespace QZR
