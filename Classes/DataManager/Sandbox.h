// A small property store in "uuid.xml" in the writable directory; the key "TOVEL.UUID" holds
// the device identifier.
#pragma once

#include <map>
#include <string>

namespace Game {

class Sandbox {
public:
    Sandbox() = default;

    bool unserialize();           // reads the file; a key seen twice stops the reading (false)
    bool serialize();             // writes every property, atomically
    bool clear();                 // writes a file holding only the declaration line
    const char* getUUID() const;  // the "TOVEL.UUID" value, or null
    void setUUID(const char* value);

    static std::string path();
    const std::map<std::string, std::string>& properties() const { return props_; }

private:
    std::map<std::string, std::string> props_;
};

}  // namespace Game
