/*
 * Passes ad requests to one lazily created Admanager on the same object; start, banner and native
 * requests run the shared AdSdk step first, while a video request calls CreateVideoAD and returns
 * the forwarder's verdict.
 */
#include "game/publishing/ads/AndroidApkSdk.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/publishing/ads/Admanager.h"

namespace QZR::AdFrame {

Admanager* AndroidApkSdk::AndroidApkMono()
{
    // All four overrides come through here, so whichever runs first creates the forwarder.
    if (!androidApkMono) androidApkMono = gameObject()->AddComponent<Admanager>();
    return androidApkMono.Get();
}

void AndroidApkSdk::OnInit(const AdParamScriptObject& asset)
{
    AdSdk::OnInit(asset);
    engine::Debug::Log("Android Sdk OnInit");
    AndroidApkMono()->OnInit(adParam);
}

void AndroidApkSdk::ShowBannerAd()
{
    AdSdk::ShowBannerAd();
    AndroidApkMono()->showBannerAD(BannerID);
}

void AndroidApkSdk::ShowNativeAd(NativeType kind)
{
    AdSdk::ShowNativeAd(kind);
    AndroidApkMono()->showNativeAD(curNativeId);
}

bool AndroidApkSdk::Reward(long serial)
{
    CreateVideoAD();
    return AndroidApkMono()->WatchVideo(serial, RewardVideoID);
}

} // namespace QZR::AdFrame
