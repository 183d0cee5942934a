/*
 * XORs a buffer in place with a repeating key, so the same pass scrambles and unscrambles as long
 * as both sides hold the same key. One Key object, built on first use, serves every call. A key
 * read from a settings file passes the same check as one set directly, and a refused key leaves
 * the old one in force.
 */
#include "NetManager/Scrambler.h"

#include <cstdint>
#include <cstring>

#include <engine/files.h>
#include <engine/log.h>

#include "DataManager/XMLParser.h"

namespace Game {

namespace {

// The key repeated over 88 bytes (the least multiple of its length that is whole words), so that
// a frame is scrambled a word at a time and its tail needs no wrap-around.
constexpr int kSpanWords = 11;
constexpr int kSpan = 8 * kSpanWords;
static_assert(kSpan % kScramblerKeyLength == 0);

struct Key {
    explicit Key(const std::string& k) { set(k); }
    void set(const std::string& k) {
        text = k;
        for (int i = 0; i < kSpan; ++i) bytes[i] = k[static_cast<size_t>(i) % kScramblerKeyLength];
        std::memcpy(words, bytes, sizeof words);
    }
    std::string text;
    char bytes[kSpan];
    uint64_t words[kSpanWords];
};

Key& key() {
    static Key k{kDefaultScramblerKey};
    return k;
}

}  // namespace

void encrylight(char* buf, int len) {
    const Key& k = key();
    int i = 0;
    for (; len - i >= kSpan; i += kSpan) {
        for (int w = 0; w < kSpanWords; ++w) {
            uint64_t v;
            // Goes through memcpy because buf may be unaligned: SocketBuffer passes a pointer 2
            // bytes into its block.
            std::memcpy(&v, buf + i + 8 * w, 8);
            v ^= k.words[w];
            std::memcpy(buf + i + 8 * w, &v, 8);
        }
    }
    // A full span is 4 whole keys, so j restarts at 0: for len 100 the words cover bytes 0 to 87
    // and this loop the last 12.
    for (int j = 0; i < len; ++i, ++j) buf[i] = static_cast<char>(buf[i] ^ k.bytes[j]);
}

void decrylight(char* buf, int len) { encrylight(buf, len); }

const std::string& scramblerKey() { return key().text; }

bool setScramblerKey(const std::string& k) {
    bool good = k.size() == kScramblerKeyLength;
    // Where char is signed, bytes above 0x7f read as negative and fail the lower bound.
    for (char c : k) good = good && c >= 0x20 && c < 0x7f;
    if (!good) {
        engine::log("scrambler key must be %u printable characters, key unchanged\n", kScramblerKeyLength);
        return false;
    }
    key().set(k);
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
