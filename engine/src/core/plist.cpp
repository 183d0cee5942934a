/*
 * Turns XML property-list text into a tree of PlistValue: rapidxml parses a private copy of the
 * text, then readValue walks the elements recursively. The first failure sets the error text and
 * unwinds, and the partly built tree is discarded. Numbers keep their text unchecked, so
 * converting them is left to whoever uses the value.
 */
#include "plist.h"

#include <cstring>

#include <rapidxml.hpp>

#include "engine/xml_text.h"

namespace engine {

namespace {

// The root value is at depth 0, so values nested down to depth 64 are read and depth 65 is an
// error.
constexpr int kMaxDepth = 64;

using Node = rapidxml::xml_node<>;

std::string nameOf(const Node* n) { return std::string(n->name(), n->name_size()); }

// The text of an element (its data children joined); rapidxml has already decoded entities.
std::string textOf(const Node* n) {
    std::string out;
    for (const Node* c = n->first_node(); c; c = c->next_sibling()) {
        if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata)
            out.append(c->value(), c->value_size());
    }
    return out;
}

const Node* firstElement(const Node* n) {
    for (const Node* c = n ? n->first_node() : nullptr; c; c = c->next_sibling())
        if (c->type() == rapidxml::node_element) return c;
    return nullptr;
}

const Node* nextElement(const Node* n) {
    for (const Node* c = n->next_sibling(); c; c = c->next_sibling())
        if (c->type() == rapidxml::node_element) return c;
    return nullptr;
}

bool readValue(const Node* n, PlistValue& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nesting too deep";
        return false;
    }
    std::string name = nameOf(n);
    if (name == "string") {
        out.kind = PlistValue::Kind::String;
        out.text = textOf(n);
    } else if (name == "integer") {
        out.kind = PlistValue::Kind::Integer;
        out.text = textOf(n);
    } else if (name == "real") {
        out.kind = PlistValue::Kind::Real;
        out.text = textOf(n);
    } else if (name == "true" || name == "false") {
        out.kind = PlistValue::Kind::Bool;
        out.boolean = name == "true";
    } else if (name == "array") {
        out.kind = PlistValue::Kind::Array;
        for (const Node* c = firstElement(n); c; c = nextElement(c)) {
            PlistValue v;
            if (!readValue(c, v, depth + 1, error)) return false;
            out.array.push_back(std::move(v));
        }
    } else if (name == "dict") {
        out.kind = PlistValue::Kind::Dict;
        for (const Node* c = firstElement(n); c; c = nextElement(c)) {
            if (nameOf(c) != "key") {
                error = "<" + nameOf(c) + "> where a <key> was expected";
                return false;
            }
            // Each pass takes a pair of siblings: for key a, integer 1, key b, true, the first
            // pass leaves c on the integer and the loop step moves it to key b. Two keys in a row
            // fail in readValue, because key is not a value element.
            const Node* valueNode = nextElement(c);
            if (!valueNode) {
                error = "key \"" + textOf(c) + "\" without a value";
                return false;
            }
            PlistValue v;
            if (!readValue(valueNode, v, depth + 1, error)) return false;
            out.dict.push_back(PlistEntry{textOf(c), std::move(v)});
            c = valueNode;
        }
    } else {
        error = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    // A linear search in file order, so the first entry wins when a key is repeated. The pointer
    // refers into this value's own list.
    for (const auto& [k, v] : dict)
        if (k == key) return &v;
    return nullptr;
}

std::optional<PlistValue> parsePlist(const std::string& text, std::string& error) {
    // rapidxml writes into its input and needs a terminating zero, hence the copy. Its nodes point
    // into this buffer, so the buffer must outlive doc.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    try {
        rapidxml::xml_document<> doc;
        // Runs before the parse because rapidxml descends recursively and deep nesting could
        // exhaust the stack; kMaxDepth is tested only once the tree is built.
        if (!engine::xmlDepthWithin({buffer.data(), buffer.size()}))
            throw rapidxml::parse_error("elements nested too deep", buffer.data());
        doc.parse<rapidxml::parse_default>(buffer.data());
        const Node* root = doc.first_node("plist");
        if (!root) {
            error = "no <plist> element";
            return std::nullopt;
        }
        const Node* value = firstElement(root);
        if (!value) {
            error = "empty <plist>";
            return std::nullopt;
        }
        PlistValue out;
        if (!readValue(value, out, 0, error)) return std::nullopt;
        return out;
    } catch (const rapidxml::parse_error& e) {
        error = std::string("XML error: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine
