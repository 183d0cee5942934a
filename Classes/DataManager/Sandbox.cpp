#include "DataManager/Sandbox.h"

#include <rapidxml.hpp>

#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kUUIDKey = "TOVEL.UUID";
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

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

bool writeText(const std::string& file, const std::string& text) {
    if (engine::writeFileAtomically(file, text)) return true;
    engine::log("open file:%s error\n", file.c_str());
    return false;
}

}  // namespace

std::string Sandbox::path() { return engine::files().writablePath() + "uuid.xml"; }

bool Sandbox::unserialize() {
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
    for (const rapidxml::xml_node<>* n = root->first_node("prop"); n; n = n->next_sibling("prop")) {
        for (const rapidxml::xml_attribute<>* a = n->first_attribute(); a; a = a->next_attribute()) {
            std::string key(a->name(), a->name_size());
            if (!props_.emplace(key, std::string(a->value(), a->value_size())).second) {
                engine::log("duplicate `key`:%s\n", key.c_str());
                return false;
            }
        }
    }
    return true;
}

bool Sandbox::serialize() {
    std::string text = std::string(kDeclaration) + "<root>\n";
    for (const auto& [key, value] : props_) text += "\t<prop " + key + "=\"" + escapeAttribute(value) + "\"/>";
    text += "</root>\n";
    return writeText(path(), text);
}

bool Sandbox::clear() { return writeText(path(), kDeclaration); }

const char* Sandbox::getUUID() const {
    auto it = props_.find(kUUIDKey);
    return it == props_.end() ? nullptr : it->second.c_str();
}

void Sandbox::setUUID(const char* value) { props_[kUUIDKey] = value ? value : ""; }

}  // namespace Game
