// Localisation: the label table read from "<dir>/Labels.xml", one map of key to text per
// language; the current language selects the map. Format a label text with Game::formatLabel
// (DataManager/LabelFormat.h), never with printf.
#pragma once

#include <string_view>

namespace Game {

enum LANGUAGE {
    LANGUAGE_ENGLISH = 1,
    LANGUAGE_SIMPLIFIED_CHINESE = 2,
    LANGUAGE_TRADITIONAL_CHINESE = 3,
};

// Empties the table, then reads "<dir>/Labels.xml". False (logged) when the file is missing or
// holds a bad element; texts read before the failure stay.
bool uiLabelInit(const char* dir);
// The same from a document in memory (tests, fuzzing).
bool uiLabelInitFromText(std::string_view xml);
// The text of `key` in the current language; the empty string (never null) when absent. The
// full key is compared, so two keys with the same hash keep their own texts. The pointer stays
// valid until the table is emptied or reloaded.
const char* uiLabelFind(const char* key);
// The key's text; without a label table (it could not be read) a plain built-in text saying so, so
// that the box reporting it is not empty.
std::string uiLabelFindOrUnreadable(const char* key);
void uiLabelDestroy();

}  // namespace Game

// The language of the labels and of the table records' names; starts as 2.
extern Game::LANGUAGE currentLanguage;

// "English" (1), "Simplified Chinese" (2), "Traditional Chinese" (3), else "Unknown Language".
const char* getLanguageByEnum(int language);
// 1, 2 or 3 for those names compared without regard to case; any other name gives 1.
Game::LANGUAGE getLanguageByName(const char* name);
