// The small XML reader of the client's own files (configuration, labels, tips, settings), over
// rapidxml's in-place parser with default flags. Names are compared case-sensitively.
#pragma once

#include <rapidxml.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Game {

class XMLParser {
public:
    using Node = rapidxml::xml_node<char>;

    XMLParser();
    explicit XMLParser(const char* path);
    ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Reads and parses the file (resolved with the file utilities). False, logged, when it
    // cannot be read or is not well-formed XML.
    bool open(const char* path);
    // Parses a copy of `text`; `where` names it in the log. False, logged, when not well-formed.
    bool parse(std::string_view text, const char* where = "text");

    // The last open() read its file (whether or not it parsed).
    bool wasRead() const { return !text_.empty(); }

    Node* rootNode() const;
    Node* childNode(Node* node, const char* name) const;
    Node* childNode(Node* node) const;
    Node* nextNode(Node* node, const char* name) const;
    Node* nextNode(Node* node) const;

    // The attribute's value; "" for an attribute without a value; null when absent.
    const char* nodeValueString(Node* node, const char* name) const;
    int nodeValueInt(Node* node, const char* name) const;
    int64_t nodeValueLongint(Node* node, const char* name) const;
    float nodeValueFloat(Node* node, const char* name) const;
    bool nodeValueBool(Node* node, const char* name) const;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char>* doc_;
};

}  // namespace Game
