// The shader cache and its standard programs.
#include "engine/fx/shader_cache.h"

#include "engine/application.h"
#include "engine/services.h"

namespace engine::fx {

namespace {
// The order of the calls matters: OpenGL takes attribute bindings into account only at the next
// link, and a program's uniforms can be looked up only once it is linked.
ShaderProgram* makeStandard(const std::string& key, const std::string& vs, const std::string& fs,
                            ProgramKind kind) {
    ShaderProgram* p = ShaderProgram::createWithSources(vs, fs, key, kind);
    p->bindStandardAttributes();
    p->link();
    p->updateUniforms();
    return p;
}
}  // namespace

// The flag registers the two hooks on the first call only. The service reset empties the map but
// keeps the cache object, so references to it stay valid.
ShaderCache& shaders() {
    static ShaderCache cache;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addServiceReset([] { cache.clear(); });
        // A recreated drawing surface rebuilds the standard programs.
        Application::addReloadHook(Application::ReloadStep::Shaders, [] { shaders().reloadDefaults(); });
    }
    return cache;
}

void ShaderCache::loadDefaults() {
    programs_[kProgramPositionTextureColor] =
        makeStandard(kProgramPositionTextureColor, positionTextureColorVertexSource(),
                     positionTextureColorFragmentSource(), ProgramKind::Standard);
    programs_[kProgramPositionColor] = makeStandard(kProgramPositionColor, positionColorVertexSource(),
                                                    positionColorFragmentSource(), ProgramKind::Standard);
    programs_[kProgramGrey] = makeStandard(kProgramGrey, positionTextureColorVertexSource(),
                                           greyFragmentSource(), ProgramKind::Grey);
}

// An empty map means not loaded yet, so the first lookup after clear() builds the standard
// programs again. An unknown key gives nullptr.
ShaderProgram* ShaderCache::programForKey(std::string_view key) {
    if (programs_.empty()) loadDefaults();
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

// The standard programs go in first: a lone added program would make the map non-empty, and the
// lazy load would then never run.
void ShaderCache::add(const std::string& key, ShaderProgram* program) {
    if (programs_.empty()) loadDefaults();
    programs_[key] = program;
}

// Replaces the three standard entries; programs added under other keys stay as they are.
void ShaderCache::reloadDefaults() { loadDefaults(); }

void ShaderCache::clear() { programs_.clear(); }

}  // namespace engine::fx
