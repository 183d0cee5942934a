#include "DataManager/Localization.h"

#include <rapidxml.hpp>
#include <strings.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

Game::LANGUAGE currentLanguage = Game::LANGUAGE_SIMPLIFIED_CHINESE;

namespace Game {

namespace {

std::map<int, std::unordered_map<std::string, std::string>> s_labels;

const rapidxml::xml_node<>* firstElement(const rapidxml::xml_node<>* parent) {
    for (const rapidxml::xml_node<>* n = parent->first_node(); n; n = n->next_sibling())
        if (n->type() == rapidxml::node_element) return n;
    return nullptr;
}

const char* attribute(const rapidxml::xml_node<>* node, const char* name) {
    const rapidxml::xml_attribute<>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

bool readLabels(const rapidxml::xml_node<>* root) {
    for (const rapidxml::xml_node<>* lang = root->first_node("language"); lang; lang = lang->next_sibling("language")) {
        const char* name = attribute(lang, "name");
        if (!name) {
            engine::log("not found language name\n");
            return false;
        }
        int language;
        if (std::string_view(name) == "English") {
            language = LANGUAGE_ENGLISH;
        } else if (std::string_view(name) == "Chinese") {
            language = LANGUAGE_SIMPLIFIED_CHINESE;
        } else {
            engine::log("not support language:%s\n", name);
            return false;
        }
        auto& texts = s_labels[language];
        for (const rapidxml::xml_node<>* n = lang->first_node("node"); n; n = n->next_sibling("node")) {
            const char* key = attribute(n, "key");
            const char* value = attribute(n, "value");
            if (!key || !value) {
                engine::log("illegal `Labels.xml` file\n");
                return false;
            }
            if (!texts.emplace(key, value).second) engine::log("duplicate label key:%s\n", key);
        }
    }
    return true;
}

}  // namespace

bool uiLabelInitFromText(std::string_view xml) {
    uiLabelDestroy();
    std::vector<char> buffer(xml.begin(), xml.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    try {
        doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        engine::log("parse xml error:%s\n", e.what());
        doc.clear();
    }
    const rapidxml::xml_node<>* root = firstElement(&doc);
    if (!root) {
        engine::log("not found `root` node\n");
        return false;
    }
    return readLabels(root);
}

bool uiLabelInit(const char* dir) {
    uiLabelDestroy();
    std::string path = engine::files().fullPathForFilename(std::string(dir ? dir : "") + "/Labels.xml");
    auto data = engine::readFile(path);
    if (!data) {
        engine::log("open file error:%s\n", path.c_str());
        engine::log("not found `root` node\n");
        return false;
    }
    return uiLabelInitFromText(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

const char* uiLabelFind(const char* key) {
    if (!key) return "";
    auto lang = s_labels.find(currentLanguage);
    if (lang == s_labels.end()) return "";
    auto it = lang->second.find(key);
    return it == lang->second.end() ? "" : it->second.c_str();
}

void uiLabelDestroy() { s_labels.clear(); }

}  // namespace Game

const char* getLanguageByEnum(int language) {
    switch (language) {
    case Game::LANGUAGE_ENGLISH: return "English";
    case Game::LANGUAGE_SIMPLIFIED_CHINESE: return "Simplified Chinese";
    case Game::LANGUAGE_TRADITIONAL_CHINESE: return "Traditional Chinese";
    default: return "Unknown Language";
    }
}

Game::LANGUAGE getLanguageByName(const char* name) {
    if (!name) return Game::LANGUAGE_ENGLISH;
    for (int l = Game::LANGUAGE_ENGLISH; l <= Game::LANGUAGE_TRADITIONAL_CHINESE; ++l)
        if (strcasecmp(name, getLanguageByEnum(l)) == 0) return static_cast<Game::LANGUAGE>(l);
    return Game::LANGUAGE_ENGLISH;
}
