// The player's music, sound and language choices, kept as text pairs in "setting.xml" in the
// writable directory: read once when made, defaults filled in, rewritten whole (atomically)
// at start and after every change. Reach it through Misc::Singleton<Game::Setting>::Instance().
#pragma once

#include <map>
#include <string>

#include "DataManager/Localization.h"

namespace Game {

class Setting {
public:
    Setting();  // unserialize(), defaults for the missing keys, serialize()

    bool unserialize();
    bool serialize();

    bool getMusicSetting() const;  // true when "music" is missing or "on" (any case)
    bool getSoundSetting() const;  // true when "sound" is missing or "on" (any case)
    LANGUAGE getLanguageSetting() const;
    bool setMusicSetting(bool on);
    bool setSoundSetting(bool on);
    bool setLanguageSetting(LANGUAGE language);
    // A display-quality flag under its own key "display" ("high" / "low"); true when missing.
    bool getDisplaySetting() const;
    bool setDisplaySetting(bool high);

    // The file's path: the writable directory followed by "setting.xml".
    static std::string path();
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    bool isOn(const char* key, const char* onWord) const;
    std::map<std::string, std::string> values_;  // ordered by plain byte comparison
};

}  // namespace Game
