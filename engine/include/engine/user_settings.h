// Stored user settings: typed values by key, kept in "user_settings.xml" in the writable
// directory. Read on first use; changes are visible at once and reach the file on flush().
#pragma once

#include <map>
#include <string>

namespace engine {

class UserSettings {
public:
    static constexpr const char* kFileName = "user_settings.xml";

    bool getBool(const std::string& key, bool defaultValue = false);
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int defaultValue = 0);
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key);
    void remove(const std::string& key);

    // Writes every value, the whole file at once (temporary file, then rename). False, with a
    // log line, when the file cannot be written; the values stay in memory.
    bool flush();

    // The file's full path (the writable directory at the time of first use).
    std::string filePath() const;
    // True when the file existed but could not be read as settings on the last load.
    bool loadedBrokenFile() const { return brokenFile_; }

    // Forgets everything in memory; the next call reads the file again.
    void reset();

private:
    enum class Type { Bool, Int, Float, String };
    struct Entry {
        Type type;
        std::string value;
    };

    void ensureLoaded();
    void load();
    const Entry* find(const std::string& key);
    void put(const std::string& key, Type type, std::string value);

    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    bool brokenFile_ = false;
    mutable std::string path_;
};

// The process-wide user settings.
UserSettings& userSettings();

}  // namespace engine
