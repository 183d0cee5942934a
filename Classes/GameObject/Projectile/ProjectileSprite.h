// The base of the views of shots and spells on the map: a map sprite that the projectile model
// moves, turns, scales, fades and ends through IProjectileObserver. The view keeps no pointer to
// its model; its kind is the projectile type it was made for.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "GameObject/OnMapSprite.h"
#include "Projectile/IProjectileObserver.h"
#include "engine/log.h"

namespace Game {

struct EffectEntry;
struct ProjectileEntry;

class ProjectileSprite : public OnMapSprite, public IProjectileObserver {
public:
    // The view of the type; null (logged) for a type without one or when its picture, layout or
    // initialisation fails. The name is the effect the caller sets afterwards; no view reads it.
    static ProjectileSprite* create(ProjectileType type, int level, std::string name);

    int getType() const override { return type_; }

    // ---- IProjectileObserver ----
    void onChangeMapPos(const engine::Vec2& from, const engine::Vec2& to) override;
    void onChangeMapPos(const engine::Vec2& position, float height) override;
    // An extra transform (a, b, a, -b) over the current position.
    void onChangeRotation(float a, float b) override;
    // Radians.
    void onChangeRotation(float angle) override;
    void setEffectEntryWithName(const std::string& name) override;

    // The projectile row of that name; true when found. With a row, the picture is its
    // ParticleEmitter + ".png" and a particle batch of the same name is a child at z 2.
    virtual bool initProjectileEntryWithName(const std::string& name);
    virtual void initProjectilePicAndAnim();

    const EffectEntry* getEffectEntry() const { return effect_; }
    const ProjectileEntry* getProjectileEntry() const { return projectile_; }

protected:
    // A view of kind T showing a picture file; null (logged) when the file does not load.
    template <class T>
    static T* withPicture(ProjectileType type, const std::string& file) {
        auto* view = new T();
        view->type_ = type;
        if (!view->initWithFile(file)) {
            engine::log("ProjectileSprite: cannot load %s", file.c_str());
            delete view;
            return nullptr;
        }
        return engine::manage(view);
    }
    // Degrees from the model's radians.
    static float degreesOf(float radians) { return radians * 57.29578f; }

    int type_ = 0;
    ProjectileEntry* projectile_ = nullptr;
    EffectEntry* effect_ = nullptr;
};

}  // namespace Game
