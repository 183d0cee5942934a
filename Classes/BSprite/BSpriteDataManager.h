// The data cache of the second animation format: animation files of its own list, read from
// "spriteBin/" and kept with their sheet images under the bare file name.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"
#include "Misc/BSprite/BSpriteReader.h"

namespace Game {

struct SpriteEntry {
    // Shared with the animated sprites made from it, so clearing the cache leaves them whole.
    std::shared_ptr<const BSpriteData> data;
    std::string imagePath;  // "spriteBin/" + image name
};

class BSpriteDataManager : public Base::Singleton<BSpriteDataManager> {
public:
    static constexpr const char* kDirectory = "spriteBin/";
    static constexpr int kListSize = 178;
    // (animation file, its sheet image) pairs, both relative to kDirectory.
    using FilePair = std::pair<std::string, std::string>;
    static const std::array<FilePair, kListSize>& bspriteDataList();

    ~BSpriteDataManager() override;

    // Reads the file at `index` of the list and keeps it; an index outside the list does
    // nothing, a file that cannot be read or is refused is logged and kept nowhere.
    void loadBSpriteData(int index);
    // Keeps the entry only when the name is new.
    bool addSpriteEntry(const std::string& name, SpriteEntry entry);
    const SpriteEntry* getSpriteEntry(const std::string& name) const;
    // Level 0 or less (under construction) is "Falsework.bin" whatever the type.
    const SpriteEntry* getSpriteEntry(BuildingType type, int level) const;
    const SpriteEntry* getSpriteEntry(UnitType type, int level) const;
    size_t count() const { return entries_.size(); }
    void clearAllAsprite();

private:
    friend class Base::Singleton<BSpriteDataManager>;
    BSpriteDataManager() = default;

    std::map<std::string, SpriteEntry> entries_;
};

}  // namespace Game
