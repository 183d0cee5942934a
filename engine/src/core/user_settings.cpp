/*
 * Stores settings as text with a type name, in memory and in an XML file. The first access loads
 * the file; setters change memory only, and flush writes the full set back. Getters convert the
 * text on reading and fall back to the caller's default when it does not fit. A file that could
 * not be read or parsed is remembered, so that flush can move it aside before writing a new one.
 */
#include "engine/user_settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <rapidxml.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/xml_text.h"

namespace engine {

namespace {

constexpr const char* kTag = "user_settings";

// The names are indexed by the numeric value of Type, so their order must follow the enum. A new
// type needs an entry here and a case in load.
const char* typeName(int type) {
    static const char* names[] = {"bool", "int", "float", "string"};
    return names[type];
}

}  // namespace

std::string UserSettings::filePath() const {
    // Resolved on first use and kept until reset, so a later change of the writable directory has
    // no effect before that.
    if (path_.empty()) path_ = files().writablePath() + kFileName;
    return path_;
}

void UserSettings::ensureLoaded() {
    if (loaded_) return;
    // Set before load, so a missing or broken file is not read again at each access.
    loaded_ = true;
    load();
}

void UserSettings::load() {
    entries_.clear();
    brokenFile_ = false;
    std::string path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first run: nothing stored yet
    auto data = readFile(path);
    if (!data) {
        // Tells flush that the existing file holds something that was not loaded.
        brokenFile_ = true;
        logTagged(LogLevel::Error, kTag, "cannot read %s; starting with empty settings", path.c_str());
        return;
    }
    std::vector<char> text(data->begin(), data->end());
    // RapidXML works in place on zero-terminated text, hence the separate copy.
    text.push_back('\0');
    // Entries are gathered here and moved into entries_ after the full parse, so a malformed file
    // never leaves half of its settings behind.
    std::map<std::string, Entry> read;
    try {
        rapidxml::xml_document<> doc;
        // The parser recurses for nested elements, so depth is limited before it runs to protect
        // the stack.
        if (!engine::xmlDepthWithin({text.data(), text.size()}))
            throw rapidxml::parse_error("elements nested too deep", text.data());
        doc.parse<rapidxml::parse_default>(text.data());
        rapidxml::xml_node<>* root = doc.first_node("user-settings");
        if (!root) {
            brokenFile_ = true;
            logTagged(LogLevel::Error, kTag,
                      "%s has no <user-settings> element; starting with empty settings", path.c_str());
            return;
        }
        for (auto* node = root->first_node("entry"); node; node = node->next_sibling("entry")) {
            auto* key = node->first_attribute("key");
            auto* type = node->first_attribute("type");
            auto* value = node->first_attribute("value");
            if (!key || key->value_size() == 0) {
                logTagged(LogLevel::Warn, kTag, "%s: entry without a key skipped", path.c_str());
                continue;
            }
            // A missing value becomes an empty string, and a missing or unknown type is kept as a
            // string.
            Entry e{Type::String, value ? std::string(value->value(), value->value_size()) : std::string()};
            std::string t = type ? std::string(type->value(), type->value_size()) : "string";
            if (t == "bool")
                e.type = Type::Bool;
            else if (t == "int")
                e.type = Type::Int;
            else if (t == "float")
                e.type = Type::Float;
            // When a key appears twice in the file, the last entry wins.
            read[std::string(key->value(), key->value_size())] = std::move(e);
        }
    } catch (const rapidxml::parse_error& err) {
        brokenFile_ = true;
        logTagged(LogLevel::Error, kTag, "%s is malformed (%s); starting with empty settings", path.c_str(),
                  err.what());
        return;
    }
    entries_ = std::move(read);
}

// The pointer refers into the map and stays valid until that key is removed or the settings are
// reset.
const UserSettings::Entry* UserSettings::find(const std::string& key) {
    ensureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void UserSettings::put(const std::string& key, Type type, std::string value) {
    // Loading has to come first. A load after the assignment would clear the map and lose the new
    // value.
    ensureLoaded();
    entries_[key] = Entry{type, std::move(value)};
}

// Looks at the text and not at the stored type, so an int entry of 1 reads as true. Other text,
// such as "yes", gives the default.
bool UserSettings::getBool(const std::string& key, bool defaultValue) {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (e->value == "true" || e->value == "1") return true;
    if (e->value == "false" || e->value == "0") return false;
    return defaultValue;
}

void UserSettings::setBool(const std::string& key, bool value) {
    put(key, Type::Bool, value ? "true" : "false");
}

int UserSettings::getInt(const std::string& key, int defaultValue) {
    const Entry* e = find(key);
    // An empty string needs its own test, because strtol would stop at the terminator and return 0
    // as if it had read a number.
    if (!e || e->value.empty()) return defaultValue;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise look
    // like a range error.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(e->value.c_str(), &end, 10);
    // The full text must be a number, so "12abc" and "3.5" give the default. The int limits are
    // tested as well because long can be wider than int.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return defaultValue;
    return static_cast<int>(v);
}

void UserSettings::setInt(const std::string& key, int value) { put(key, Type::Int, std::to_string(value)); }

float UserSettings::getFloat(const std::string& key, float defaultValue) {
    const Entry* e = find(key);
    if (!e || e->value.empty()) return defaultValue;
    char* end = nullptr;
    float v = std::strtof(e->value.c_str(), &end);
    if (*end != '\0') return defaultValue;
    return v;
}

void UserSettings::setFloat(const std::string& key, float value) {
    char buffer[32];
    // Nine significant digits are enough for a float to come back unchanged: 0.1f is stored as
    // 0.100000001. The longest result fits easily in the buffer.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    put(key, Type::Float, buffer);
}

std::string UserSettings::getString(const std::string& key, const std::string& defaultValue) {
    const Entry* e = find(key);
    // Returns the stored text whatever its type. An empty stored string is returned as it is, not
    // replaced by the default.
    return e ? e->value : defaultValue;
}

void UserSettings::setString(const std::string& key, const std::string& value) {
    put(key, Type::String, value);
}

bool UserSettings::has(const std::string& key) { return find(key) != nullptr; }

void UserSettings::remove(const std::string& key) {
    ensureLoaded();
    entries_.erase(key);
}

bool UserSettings::flush() {
    // Without this, a flush before the first access would overwrite the stored settings with an
    // empty set.
    ensureLoaded();
    std::string path = filePath();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<user-settings>\n";
    for (const auto& [key, e] : entries_) {
        // Escaping keeps quotes and ampersands in keys or values from breaking the attributes.
        out += "  <entry key=\"" + xmlEscape(key) + "\" type=\"" + typeName(static_cast<int>(e.type)) +
               "\" value=\"" + xmlEscape(e.value) + "\"/>\n";
    }
    out += "</user-settings>\n";
    if (brokenFile_) {
        // Keep the unreadable file beside the new one rather than destroying it.
        std::string aside = path + ".broken";
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            logTagged(LogLevel::Warn, kTag, "unreadable settings file kept as %s", aside.c_str());
        }
    }
    if (!writeFileAtomically(path, out)) {
        logTagged(LogLevel::Error, kTag, "cannot write %s; settings kept in memory", path.c_str());
        return false;
    }
    // Cleared after a successful write because the file is now readable, and the next flush must
    // not move it aside.
    brokenFile_ = false;
    return true;
}

// Discards changes that were not flushed. The next access resolves the path and reads the file
// again.
void UserSettings::reset() {
    entries_.clear();
    loaded_ = false;
    brokenFile_ = false;
    path_.clear();
}

UserSettings& userSettings() {
    static UserSettings instance;
    return instance;
}

}  // namespace engine
