// What the village's tick and the mode managers' frames ask of work that lives elsewhere: the
// queues of barracks, spell forges and laboratories, the defences idling at home and the heroes.
// The default calls each of those features; tests install their own.
#pragma once

namespace Game {

class Building;
class Hero;

class VillageTimeWork {
public:
    virtual ~VillageTimeWork() = default;
    // The tick: a barrack trains, a spell forge brews, a laboratory researches for `seconds`.
    virtual void troopTrainUpdate(Building& barrack, unsigned seconds);
    virtual void spellTrainUpdate(Building& forge, float seconds);
    virtual void troopResearchUpdate(Building& laboratory, unsigned seconds);
    virtual void spellResearchUpdate(Building& laboratory, unsigned seconds);
    // Seconds of training left in a barrack's whole queue.
    virtual unsigned troopTrainTotalSeconds(const Building& barrack);
    // A frame in build mode: troops already paid for leave a barrack for the camps.
    virtual void troopTrainQueue(Building& barrack);
    // A frame at home: a cannon starts its idle animation once, a mortar turns now and then.
    virtual void cannonAtHome(Building& cannon);
    virtual void mortarAtHome(Building& mortar, float dt);
    // The tick: a hero heals. A frame at home: a hero with a view idles by its throne.
    virtual void heroUpdateForResume(Hero& hero);
    virtual bool heroHasView(const Hero& hero);
    virtual void heroUpdateStateForBuild(Hero& hero, float dt);
};

// The installed work (not owned; null restores the default).
VillageTimeWork& villageTimeWork();
void setVillageTimeWork(VillageTimeWork* work);

}  // namespace Game
