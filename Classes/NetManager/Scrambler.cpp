#include "NetManager/Scrambler.h"

#include <engine/files.h>
#include <engine/log.h>

#include "DataManager/XMLParser.h"

namespace Game {

namespace {
std::string& key() {
    static std::string k = kDefaultScramblerKey;
    return k;
}
}  // namespace

void encrylight(char* buf, int len) {
    const char* k = key().data();
    unsigned j = 0;
    for (int i = 0; i < len; ++i) {
        buf[i] = static_cast<char>(buf[i] ^ k[j]);
        if (++j == kScramblerKeyLength) j = 0;
    }
}

void decrylight(char* buf, int len) { encrylight(buf, len); }

const std::string& scramblerKey() { return key(); }

bool setScramblerKey(const std::string& k) {
    bool good = k.size() == kScramblerKeyLength;
    for (char c : k) good = good && c >= 0x20 && c < 0x7f;
    if (!good) {
        engine::log("scrambler key must be %u printable characters, key unchanged\n", kScramblerKeyLength);
        return false;
    }
    key() = k;
    return true;
}

bool loadScramblerKey(const char* dir, const char* file) {
    if (file == nullptr) return true;
    std::string path = dir && *dir ? std::string(dir) + "/" + file : std::string(file);
    if (!engine::files().isFileExist(path)) return true;
    XMLParser parser;
    if (!parser.open(path.c_str())) return false;
    XMLParser::Node* root = parser.rootNode();
    if (!root) {
        engine::log("not found `root` node\n");
        return false;
    }
    XMLParser::Node* node = parser.childNode(root, "node");
    const char* value = node ? parser.nodeValueString(node, "key") : nullptr;
    if (!value) {
        engine::log("not found `key` property in %s\n", path.c_str());
        return false;
    }
    return setScramblerKey(value);
}

}  // namespace Game
