/*
 * Keeps the device identifier among string properties in memory; only serialize and unserialize
 * carry them to and from the file.
 */
#include "DataManager/Sandbox.h"

#include "DataManager/PropertyFile.h"
#include "engine/files.h"

namespace Game {

namespace {
constexpr const char* kUUIDKey = "TOVEL.UUID";
}  // namespace

std::string Sandbox::path() { return engine::files().writablePath() + "uuid.xml"; }

bool Sandbox::unserialize() { return readPropertyFile(path(), "prop", props_); }

bool Sandbox::serialize() { return writePropertyFile(path(), "prop", props_); }

// Leaves props_ as it is, so a later serialize writes the old properties back.
bool Sandbox::clear() { return writeEmptyPropertyFile(path()); }

const char* Sandbox::getUUID() const {
    auto it = props_.find(kUUIDKey);
    return it == props_.end() ? nullptr : it->second.c_str();
}

void Sandbox::setUUID(const char* value) { props_[kUUIDKey] = value ? value : ""; }

}  // namespace Game
