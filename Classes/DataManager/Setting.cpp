#include "DataManager/Setting.h"

#include <rapidxml.hpp>
#include <strings.h>

#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace Game {

namespace {

// Attribute values are written inside double quotes: escape what would end or break them.
std::string escapeAttribute(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

Setting::Setting() {
    unserialize();
    values_.emplace("music", "on");
    values_.emplace("sound", "on");
    values_.emplace("language", "chinese");
    serialize();
}

std::string Setting::path() { return engine::files().writablePath() + "setting.xml"; }

bool Setting::unserialize() {
    const std::string file = path();
    auto data = engine::readFile(file);
    if (!data) {
        engine::log("cannot open sandbox config file:%s\n", file.c_str());
        return false;
    }
    std::vector<char> buffer(data->begin(), data->end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    try {
        doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        engine::log("parse xml error:%s\n", e.what());
        doc.clear();
    }
    const rapidxml::xml_node<>* root = doc.first_node();
    while (root && root->type() != rapidxml::node_element) root = root->next_sibling();
    if (!root) {
        engine::log("not found `root` node\n");
        return false;
    }
    for (const rapidxml::xml_node<>* n = root->first_node("setting"); n; n = n->next_sibling("setting")) {
        for (const rapidxml::xml_attribute<>* a = n->first_attribute(); a; a = a->next_attribute()) {
            std::string key(a->name(), a->name_size());
            if (!values_.emplace(key, std::string(a->value(), a->value_size())).second) {
                engine::log("duplicate `key`:%s\n", key.c_str());
                return false;
            }
        }
    }
    return true;
}

bool Setting::serialize() {
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n";
    for (const auto& [key, value] : values_) text += "\t<setting " + key + "=\"" + escapeAttribute(value) + "\"/>";
    text += "</root>\n";
    const std::string file = path();
    if (!engine::writeFileAtomically(file, text)) {
        engine::log("open file:%s error\n", file.c_str());
        return false;
    }
    return true;
}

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
