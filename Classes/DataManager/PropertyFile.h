// The small key-value files of the writable directory ("setting.xml", "uuid.xml"): a root
// element holding elements of one name whose attributes are the pairs.
#pragma once

#include <map>
#include <string>

namespace Game {

using PropertyMap = std::map<std::string, std::string>;

// Adds every attribute of every `element` child of the root to `out`, in file order. False,
// logged, when the file cannot be read, has no root, or repeats a key (what came before stays).
bool readPropertyFile(const std::string& path, const char* element, PropertyMap& out);
// Writes the declaration, the root and one `element` per pair, atomically; false, logged, when
// the file cannot be written.
bool writePropertyFile(const std::string& path, const char* element, const PropertyMap& props);
// Writes the declaration line alone.
bool writeEmptyPropertyFile(const std::string& path);

}  // namespace Game
