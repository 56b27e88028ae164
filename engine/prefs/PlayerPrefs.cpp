#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PrefsStore.h"

#include <filesystem>

namespace engine {

namespace {
PrefsStore& Store()
{
    static PrefsStore s;
    return s;
}
StaticReset g_reset([] { Store().Close(); });
} // namespace

bool PlayerPrefs::Open(const std::string& dataDir)
{
    return Store().Open((std::filesystem::path(dataDir) / "prefs.db").string());
}

void PlayerPrefs::Close()
{
    if (Store().IsOpen()) Store().Save();
    Store().Close();
}

bool PlayerPrefs::IsOpen() { return Store().IsOpen(); }
std::string PlayerPrefs::FilePath() { return Store().Path(); }

int PlayerPrefs::GetInt(std::string_view key, int def)
{
    auto* v = Store().Find(std::string(key));
    if (auto* i = v ? std::get_if<int>(v) : nullptr) return *i;
    return def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def)
{
    auto* v = Store().Find(std::string(key));
    if (auto* f = v ? std::get_if<float>(v) : nullptr) return *f;
    return def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def)
{
    auto* v = Store().Find(std::string(key));
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().Set(std::string(key), value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(std::string(key), value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().Set(std::string(key), std::string(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().Find(std::string(key)) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Erase(std::string(key)); }
void PlayerPrefs::DeleteAll() { Store().EraseAll(); }

bool PlayerPrefs::Save()
{
    if (!Store().IsOpen()) return false;
    return Store().Save();
}

} // namespace engine
