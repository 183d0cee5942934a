/*
 * Moves a string map to and from a small XML file. Reading walks the elements of one name under
 * the root and takes their attributes as pairs; writing builds the whole text in memory and hands
 * it to one atomic write, with one failure log for both writers. A key goes into the file as it
 * stands, so it must be a valid attribute name; only values are escaped.
 */
#include "DataManager/PropertyFile.h"

#include "DataManager/XMLParser.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/xml_text.h"

namespace Game {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

bool writeText(const std::string& path, const std::string& text) {
    if (engine::writeFileAtomically(path, text)) return true;
    engine::log("open file:%s error\n", path.c_str());
    return false;
}

}  // namespace

bool readPropertyFile(const std::string& path, const char* element, PropertyMap& out) {
    XMLParser parser;
    // A file that was read but does not parse reads as one without a root.
    if (!parser.open(path.c_str()) && !parser.wasRead()) {
        engine::log("cannot open sandbox config file:%s\n", path.c_str());
        return false;
    }
    XMLParser::Node* root = parser.rootNode();
    if (!root) {
        engine::log("not found `root` node\n");
        return false;
    }
    for (XMLParser::Node* n = root->first_node(element); n; n = n->next_sibling(element)) {
        for (const rapidxml::xml_attribute<>* a = n->first_attribute(); a; a = a->next_attribute()) {
            std::string key(a->name(), a->name_size());
            // emplace refuses a key already in the map, including one the caller put there, so a
            // fresh read needs an empty map.
            if (!out.emplace(key, std::string(a->value(), a->value_size())).second) {
                engine::log("duplicate `key`:%s\n", key.c_str());
                return false;
            }
        }
    }
    return true;
}

bool writePropertyFile(const std::string& path, const char* element, const PropertyMap& props) {
    std::string text = std::string(kDeclaration) + "<root>\n";
    for (const auto& [key, value] : props)
        text += "\t<" + std::string(element) + " " + key + "=\"" + engine::xmlEscape(value) + "\"/>";
    text += "</root>\n";
    return writeText(path, text);
}

bool writeEmptyPropertyFile(const std::string& path) { return writeText(path, kDeclaration); }

}  // namespace Game
