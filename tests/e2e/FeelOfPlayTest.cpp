// What a player sees and hears around the end of a level, in the real scenes: the win panel's
// stars pop in one by one with their notes, the coins count up, each moment of play has its sound,
// and the sounds of a real run add up without clipping.
#include "tests/support/TestApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CoinCounter.h"
#include "game/presentation/WinStars.h"
#include "game/shell/GameApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

Options Game(bool autoplay, std::vector<std::string> presses = {})
{
    Options o;
    o.scene = "Game";
    o.mode = 1;
    o.start = true;
    o.autoplay = autoplay;
    o.presses = std::move(presses);
    return o;
}

const std::deque<AudioPlayRecord>& Plays() { return AudioSystem::Get().Null()->Plays(); }

// The frame a clip was first started in after `from`, or -1.
long FirstFrameOf(const std::string& clip, long from = 0)
{
    for (const auto& p : Plays())
        if (p.clip == clip && p.frame >= from) return p.frame;
    return -1;
}

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

// The samples of a clip as the sound generator wrote it (16-bit mono PCM), at full scale 1.
std::vector<float> ClipSamples(const std::string& name)
{
    std::ifstream in(std::string(DARTSLICE_SOURCE_DIR) + "/assets/Audio/" + name + ".wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            for (size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size); i += 2) {
                int16_t s = 0;
                std::memcpy(&s, &bytes[i], 2);
                out.push_back(float(s) / 32768.f);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

} // namespace

TEST(FeelOfPlay, TheWinPanelBringsItsStarsInOneByOneEachWithItsNoteWhileTheCoinsCountUp)
{
    TestApp app(Game(false));
    app.Step(2);
    auto shell = GameApp::Instance();
    auto* stars = World::Get().FindObjectOfType<WinStars>(true);
    ASSERT_NE(stars, nullptr);
    Text* coinLabel = shell->coinText.Get();
    int coinsBefore = DataManager::Instance()->Coin();
    KillAllEnemies();
    ASSERT_TRUE(app.StepUntil([&] { return shell->IsWinPanelShown(); }, 600));
    long shown = Time::frameCount;
    EXPECT_EQ(FirstFrameOf("胜利", shown - 1), shown) << "the panel comes up with its jingle";

    // Hidden at first, then each star in turn: 0.35 s, 0.65 s, 0.95 s after the panel, in real
    // time (the end screen slows the game to a tenth).
    std::vector<GameObject*> list;
    for (Transform* t : stars->transform()->Children()) list.push_back(t->gameObject());
    ASSERT_EQ(list.size(), 3u);
    for (auto* s : list) EXPECT_FLOAT_EQ(s->transform()->GetLocalScale().x, 0.f);
    std::vector<float> widest(3, 0.f);
    std::vector<int> counted;
    for (int n = 0; n < 90; ++n) {
        app.Step();
        for (size_t i = 0; i < 3; ++i) widest[i] = std::max(widest[i], list[i]->transform()->GetLocalScale().x);
        counted.push_back(std::stoi(coinLabel->text));
    }
    const char* notes[] = {"星星1", "星星2", "星星3"};
    for (int i = 0; i < 3; ++i) {
        long at = FirstFrameOf(notes[i], shown);
        EXPECT_NEAR(double(at - shown), (0.35 + 0.3 * i) * 60, 1.5) << notes[i];
        EXPECT_GT(widest[size_t(i)], 1.2f) << "star " << i << " pops past its size";
        EXPECT_FLOAT_EQ(list[size_t(i)]->transform()->GetLocalScale().x, 1.f) << "and settles";
    }
    // The reward counts up in steps that never go back, ending on the balance, with its tings.
    int coinsAfter = DataManager::Instance()->Coin();
    ASSERT_GT(coinsAfter, coinsBefore);
    EXPECT_GT(counted.front(), coinsBefore - 1);
    EXPECT_LT(counted.front(), coinsAfter);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(counted.back(), coinsAfter);
    int tings = AudioSystem::Get().Null()->CountOf("金币");
    EXPECT_GE(tings, 2);
    EXPECT_LE(tings, 8);
}

// Two busy levels (imps with fireballs, tanks) played by the built-in player through the real
// pointer path: every moment has its sound, and all that was played, mixed at its volume and its
// time, stays under full scale before the device's limiter would have anything to do.
TEST(FeelOfPlay, EachMomentHasItsSoundAndARealRunMixesWithoutClipping)
{
    std::string dir = TestApp::MakeTempDir();
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt(DataManager::CURRENT_LEVEL_KEY, 6);
    PlayerPrefs::Close();
    Options o = Game(true);
    o.dataDir = dir;
    TestApp app(o);
    auto shell = GameApp::Instance();
    int ends = 0, wins = 0;
    bool wasUp = false;
    ASSERT_TRUE(app.StepUntil(
        [&] {
            bool up = shell->IsWinPanelShown() || shell->IsLosePanelShown();
            if (up && !wasUp) {
                ++ends;
                wins += shell->IsWinPanelShown() ? 1 : 0;
            }
            wasUp = up;
            return ends == 2;
        },
        30000));
    app.Step(90); // the second panel's stars and coins

    std::map<std::string, int> count;
    for (const auto& p : Plays()) ++count[p.clip];
    for (const char* clip : {"点击", "滑动发射1", "切割1", "按钮", "星星1", "星星2", "星星3", "金币", "关卡"})
        EXPECT_GT(count[clip], 0) << clip << " never played";
    EXPECT_EQ(count["星星1"], wins);

    const int rate = 44100;
    std::map<std::string, std::vector<float>> clips;
    std::vector<float> mix;
    for (const auto& p : Plays()) {
        auto& samples = clips[p.clip];
        if (samples.empty()) samples = ClipSamples(p.clip);
        ASSERT_FALSE(samples.empty()) << p.clip;
        size_t at = size_t(double(p.frame) / 60.0 * rate);
        if (mix.size() < at + samples.size()) mix.resize(at + samples.size(), 0.f);
        for (size_t i = 0; i < samples.size(); ++i) mix[at + i] += p.volume * samples[i];
    }
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, MixLimiter().Ceiling()) << "the loudest moment of the run";
    EXPECT_GT(peak, 0.4f) << "and it is not timid either";
}
