/*
 * Turns an XML file or text into a rapidxml document and reads its elements and attributes. open()
 * resolves and reads the file, then parse() copies the bytes into text_ and has rapidxml parse
 * that copy in place. Nodes, names and values point into doc_ and text_, so they last only until
 * the next open() or parse(), or the parser's end. The getters accept a null node, so lookups can
 * be chained without a test at each step.
 */
#include "DataManager/XMLParser.h"

#include <rapidxml.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include <engine/files.h>
#include <engine/log.h>
#include <engine/xml_text.h>

namespace Game {

XMLParser::XMLParser() : doc_(new rapidxml::xml_document<char>()) {}

// Delegates first, so doc_ exists before open() uses it. The result of open() is dropped here: ask
// wasRead() or rootNode().
XMLParser::XMLParser(const char* path) : XMLParser() { open(path); }

XMLParser::~XMLParser() { delete doc_; }

bool XMLParser::open(const char* path) {
    doc_->clear();
    // Emptied before the read, so wasRead() is false when the file cannot be read.
    text_.clear();
    std::string full = engine::files().fullPathForFilename(path ? path : "");
    auto bytes = engine::readFile(full);
    if (!bytes) {
        engine::log("open file error:%s\n", full.c_str());
        return false;
    }
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), full.c_str());
}

bool XMLParser::parse(std::string_view text, const char* where) {
    doc_->clear();
    text_.assign(text.begin(), text.end());
    // rapidxml needs zero-terminated text. The extra byte also keeps text_ non-empty for an empty
    // file, which therefore counts as read.
    text_.push_back('\0');
    try {
        // Checked before parsing because rapidxml descends into nested elements by recursion, and
        // very deep input could exhaust the stack.
        if (!engine::xmlDepthWithin({text_.data(), text_.size()}))
            throw rapidxml::parse_error("elements nested too deep", text_.data());
        doc_->parse<0>(text_.data());
    } catch (const rapidxml::parse_error& e) {
        // Offset of the error from the start of the text, -1 when the exception carries no
        // position. The depth error points at the start and so logs 0.
        long at = e.where<char>() ? static_cast<long>(e.where<char>() - text_.data()) : -1;
        engine::log("xml parse error:%s at %ld in %s\n", e.what(), at, where ? where : "text");
        // Drops the half-built tree, so rootNode() is null after a failure.
        doc_->clear();
        return false;
    }
    return true;
}

XMLParser::Node* XMLParser::rootNode() const { return doc_->first_node(); }

XMLParser::Node* XMLParser::childNode(Node* node, const char* name) const {
    if (node == nullptr || name == nullptr) return nullptr;
    // Logs the first child whatever name was asked for.
    if (Node* first = node->first_node()) engine::log("name:%s\n", first->name());
    return node->first_node(name);
}

// May be a text node: with the default flags the first child of <a>hi</a> is a data node with an
// empty name.
XMLParser::Node* XMLParser::childNode(Node* node) const { return node ? node->first_node() : nullptr; }

XMLParser::Node* XMLParser::nextNode(Node* node, const char* name) const {
    return node && name ? node->next_sibling(name) : nullptr;
}

XMLParser::Node* XMLParser::nextNode(Node* node) const { return node ? node->next_sibling() : nullptr; }

const char* XMLParser::nodeValueString(Node* node, const char* name) const {
    if (node == nullptr || name == nullptr) return nullptr;
    rapidxml::xml_attribute<char>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

// Reads the leading number, so "12px" gives 12. An absent attribute and one without digits both
// give 0.
int XMLParser::nodeValueInt(Node* node, const char* name) const {
    const char* v = nodeValueString(node, name);
    return v ? static_cast<int>(std::strtol(v, nullptr, 10)) : 0;
}

int64_t XMLParser::nodeValueLongint(Node* node, const char* name) const {
    const char* v = nodeValueString(node, name);
    return v ? static_cast<int64_t>(std::strtoll(v, nullptr, 10)) : 0;
}

float XMLParser::nodeValueFloat(Node* node, const char* name) const {
    const char* v = nodeValueString(node, name);
    return v ? std::strtof(v, nullptr) : 0.0f;
}

// Only the exact text "true" counts; "True" and "1" are false.
bool XMLParser::nodeValueBool(Node* node, const char* name) const {
    const char* v = nodeValueString(node, name);
    return v && std::strcmp(v, "true") == 0;
}

}  // namespace Game
