/*
 * Loads label texts from XML into one map per language and looks them up by key in the current
 * language. Loading replaces whatever was there, and a lookup that fails gives an empty string
 * rather than null. The language name helpers at the end stand apart from the label maps.
 */
#include "DataManager/Localization.h"

#include <strings.h>

#include <map>
#include <string>
#include <unordered_map>

#include "DataManager/XMLParser.h"
#include "engine/log.h"

// Read at each lookup. Since all languages of the file are loaded together, a change takes effect
// without reloading.
Game::LANGUAGE currentLanguage = Game::LANGUAGE_SIMPLIFIED_CHINESE;

namespace Game {

namespace {

// uiLabelFind returns pointers into these strings, so they hold only until uiLabelDestroy, which
// both init functions also call.
std::map<int, std::unordered_map<std::string, std::string>> s_labels;

// Gives up at the first bad node, but labels stored before it stay available.
bool readLabels(const XMLParser& parser) {
    XMLParser::Node* root = parser.rootNode();
    if (!root) {
        engine::log("not found `root` node\n");
        return false;
    }
    for (XMLParser::Node* lang = parser.childNode(root, "language"); lang;
         lang = parser.nextNode(lang, "language")) {
        const char* name = parser.nodeValueString(lang, "name");
        if (!name) {
            engine::log("not found language name\n");
            return false;
        }
        int language;
        if (std::string_view(name) == "English") {
            language = LANGUAGE_ENGLISH;
        } else if (std::string_view(name) == "Chinese") {
            // Just two languages can be loaded; with Traditional Chinese current, lookups find no
            // map and return "".
            language = LANGUAGE_SIMPLIFIED_CHINESE;
        } else {
            engine::log("not support language:%s\n", name);
            return false;
        }
        auto& texts = s_labels[language];
        for (XMLParser::Node* n = parser.childNode(lang, "node"); n; n = parser.nextNode(n, "node")) {
            const char* key = parser.nodeValueString(n, "key");
            const char* value = parser.nodeValueString(n, "value");
            if (!key || !value) {
                engine::log("illegal `Labels.xml` file\n");
                return false;
            }
            // emplace keeps the first text of a repeated key and the later one is dropped.
            if (!texts.emplace(key, value).second) engine::log("duplicate label key:%s\n", key);
        }
    }
    return true;
}

}  // namespace

// Clears before parsing, so a failed load does not bring back the old labels.
bool uiLabelInitFromText(std::string_view xml) {
    uiLabelDestroy();
    XMLParser parser;
    parser.parse(xml, "Labels.xml");
    return readLabels(parser);
}

bool uiLabelInit(const char* dir) {
    uiLabelDestroy();
    XMLParser parser;
    parser.open((std::string(dir ? dir : "") + "/Labels.xml").c_str());
    return readLabels(parser);
}

const char* uiLabelFind(const char* key) {
    if (!key) return "";
    auto lang = s_labels.find(currentLanguage);
    if (lang == s_labels.end()) return "";
    auto it = lang->second.find(key);
    return it == lang->second.end() ? "" : it->second.c_str();
}

std::string uiLabelFindOrUnreadable(const char* key) {
    std::string text = uiLabelFind(key);
    // Only a label table that could not be read has no text: the box says so rather than nothing.
    if (text.empty()) text = "The game texts (UI/Labels.xml) could not be read. Please reinstall the game.";
    return text;
}

void uiLabelDestroy() { s_labels.clear(); }

}  // namespace Game

const char* getLanguageByEnum(int language) {
    switch (language) {
        case Game::LANGUAGE_ENGLISH:
            return "English";
        case Game::LANGUAGE_SIMPLIFIED_CHINESE:
            return "Simplified Chinese";
        case Game::LANGUAGE_TRADITIONAL_CHINESE:
            return "Traditional Chinese";
        default:
            return "Unknown Language";
    }
}

// Matches the names of getLanguageByEnum, ignoring case, and falls back to English. These are not
// the names in Labels.xml: "Chinese" matches none here and gives English.
Game::LANGUAGE getLanguageByName(const char* name) {
    if (!name) return Game::LANGUAGE_ENGLISH;
    for (int l = Game::LANGUAGE_ENGLISH; l <= Game::LANGUAGE_TRADITIONAL_CHINESE; ++l)
        if (strcasecmp(name, getLanguageByEnum(l)) == 0) return static_cast<Game::LANGUAGE>(l);
    return Game::LANGUAGE_ENGLISH;
}
