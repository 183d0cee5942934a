// The light scrambler of every frame: bytes 2..length-1 XORed with a 22-character key shared
// with the server, the key restarting at its first character with every call. It obscures the
// traffic and protects nothing. The key is a setting ("conf/scrambler.xml"); the default below is
// the value the development server uses.
#pragma once

#include <string>

namespace Game {

inline constexpr unsigned kScramblerKeyLength = 22;
inline constexpr const char* kDefaultScramblerKey = "Kq3vR8xZ1mW6tB4nY7pL2s";

void encrylight(char* buf, int len);
void decrylight(char* buf, int len);

// The key in use.
const std::string& scramblerKey();
// Sets the key; false (key unchanged, logged) unless it is 22 printable ASCII characters.
bool setScramblerKey(const std::string& key);
// Reads the key from the `key` attribute of the `node` element of dir/file (for instance "conf",
// "scrambler.xml"). A missing file keeps the current key and returns true; a present but bad
// file keeps it and returns false.
bool loadScramblerKey(const char* dir, const char* file);

}  // namespace Game
