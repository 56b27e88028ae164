#pragma once
// A framework root as the first scene authors it: the entry and its eight component children (the
// consent panel without pages), built by hand so a test picks its Android side (and service
// addresses) first.
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/core/GameObject.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/bridge/CommonSDKHelper.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/SceneComponent.h"

#include <memory>

inline engine::GameObject* BuildFramework()
{
    engine::GameObject* root = engine::GameObject::Create("QZR");
    auto child = [root](const char* name) { return engine::GameObject::Create(name, root->transform()); };
    child("Canvas")->AddComponent<QZR::UIComponent>();
    child("CommonSDK")->AddComponent<QZR::CommonSDKComponent>();
    child("VIVOSDK")->AddComponent<QZR::VIVOSDKComponent>();
    child("OPPOSDK")->AddComponent<QZR::OPPOSDKComponent>();
    child("HUAWEISDK")->AddComponent<QZR::HUAWEISDKComponent>();
    child("OhayooSDK")->AddComponent<QZR::OhayooSDKComponent>();
    child("XiaoMiSDK")->AddComponent<QZR::XiaoMiSDKComponent>();
    child("SceneMgr")->AddComponent<QZR::SceneComponent>();
    // Last, as the scene loader wakes it after its children exist.
    root->AddComponent<QZR::GameEntry>();
    return root;
}

// Makes a simulated peer the Android side and returns it.
inline engine::SimulatedAndroidSide& UsePeer(const std::string& json)
{
    auto peer = engine::SimulatedAndroidSide::FromJson(json, "peer.json");
    engine::SimulatedAndroidSide* p = peer.get();
    engine::AndroidBridge::Get().Use(std::move(peer));
    return *p;
}
