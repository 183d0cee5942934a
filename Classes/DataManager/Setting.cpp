/*
 * Holds settings in a string map that is read from a file when the object is made and written back
 * by every setter. Setters return the result of that write, but the value in memory changes even
 * when the write fails. Getters read only the map.
 */
#include "DataManager/Setting.h"

#include <strings.h>

#include "DataManager/PropertyFile.h"
#include "engine/files.h"

namespace Game {

Setting::Setting() {
    unserialize();
    // emplace leaves a value read from the file alone; "display" gets no default and stays out of
    // the file until set.
    values_.emplace("music", "on");
    values_.emplace("sound", "on");
    values_.emplace("language", "chinese");
    serialize();
}

std::string Setting::path() { return engine::files().writablePath() + "setting.xml"; }

bool Setting::unserialize() { return readPropertyFile(path(), "setting", values_); }

bool Setting::serialize() { return writePropertyFile(path(), "setting", values_); }

// Any other word, even "yes" for "music", counts as off.
bool Setting::isOn(const char* key, const char* onWord) const {
    auto it = values_.find(key);
    return it == values_.end() || strcasecmp(it->second.c_str(), onWord) == 0;
}

bool Setting::getMusicSetting() const { return isOn("music", "on"); }
bool Setting::getSoundSetting() const { return isOn("sound", "on"); }
bool Setting::getDisplaySetting() const { return isOn("display", "high"); }

LANGUAGE Setting::getLanguageSetting() const {
    auto it = values_.find("language");
    if (it == values_.end()) return LANGUAGE_SIMPLIFIED_CHINESE;
    return getLanguageByName(it->second.c_str());
}

bool Setting::setMusicSetting(bool on) {
    values_["music"] = on ? "on" : "off";
    return serialize();
}

bool Setting::setSoundSetting(bool on) {
    values_["sound"] = on ? "on" : "off";
    return serialize();
}

bool Setting::setLanguageSetting(LANGUAGE language) {
    values_["language"] = getLanguageByEnum(language);
    return serialize();
}

bool Setting::setDisplaySetting(bool high) {
    values_["display"] = high ? "high" : "low";
    return serialize();
}

}  // namespace Game
