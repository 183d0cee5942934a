// The engine's cache of shader programs by key, with the standard programs built in.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/fx/shader.h"

namespace engine::fx {

inline constexpr const char* kProgramPositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kProgramPositionColor = "ShaderPositionColor";
inline constexpr const char* kProgramGrey = "ShaderPositionTextureGrey";

class ShaderCache {
public:
    // The cached program, or null; the standard keys are built on first use.
    ShaderProgram* programForKey(std::string_view key);
    void add(const std::string& key, ShaderProgram* program);
    // Rebuilds the standard programs (after a lost context); other programs are kept.
    void reloadDefaults();
    void clear();
    size_t size() const { return programs_.size(); }

private:
    void loadDefaults();
    std::map<std::string, RefPtr<ShaderProgram>, std::less<>>
        programs_;  // looked up without a copy of the key
};

// The process-wide shader cache.
ShaderCache& shaders();

}  // namespace engine::fx
