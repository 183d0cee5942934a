#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Misc/Singleton.h"

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Each test uses its own manager types: the accessors and the registry are process-wide.
template <int N>
class Manager : public Base::Singleton<Manager<N>> {
public:
    Manager() { journal().push_back("ctor " + std::to_string(N)); }
    ~Manager() override { journal().push_back("dtor " + std::to_string(N)); }
    bool init() override {
        ++inits;
        return true;
    }
    void unInit() override { ++unInits; }
    int inits = 0;
    int unInits = 0;
};

// A released instance goes to the frame pool when the next one registers; no frame ends here, so
// the pool is emptied once the tests are done (LeakSanitizer would count what it holds).
class DrainTheFramePool : public ::testing::Environment {
public:
    void TearDown() override { engine::FramePool::current().drain(); }
};
[[maybe_unused]] const auto* const kDrain = ::testing::AddGlobalTestEnvironment(new DrainTheFramePool);

size_t registered(const Base::SingletonDelegate* p) {
    size_t n = 0;
    for (auto* s : Base::SingletonManager::sharedInstance()->singletons()) n += (s == p);
    return n;
}

TEST(Singleton, OneInstanceInitialisedOnceAndRegistered) {
    size_t before = Base::SingletonManager::sharedInstance()->singletons().size();
    Manager<1>* a = Manager<1>::getInstance();
    Manager<1>* b = Manager<1>::getInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(Base::SingletonManager::sharedInstance()->singletons().size(), before + 1);
    EXPECT_EQ(registered(a), 1u);
    EXPECT_EQ(a->refCount(), 2);  // the accessor's and the registry's
}

TEST(Singleton, ReleaseForRestartGivesAFreshInstanceAndTheOldGoesAtTheFramesEnd) {
    engine::FramePool::current().drain();
    journal().clear();
    Manager<2>* old = Manager<2>::getInstance();
    Manager<2>::releaseInstance();
    EXPECT_EQ(old->unInits, 1);
    EXPECT_EQ(old->refCount(), 1);  // alive through the registry's reference
    EXPECT_EQ(registered(old), 1u);

    // The next registration lets go of it, but it lives to the frame's end: a caller may still
    // be running in it.
    Manager<2>* fresh = Manager<2>::getInstance();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_EQ(registered(fresh), 1u);
    EXPECT_EQ(registered(old), 0u);
    EXPECT_EQ(old->unInits, 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"ctor 2", "ctor 2"}));
    engine::FramePool::current().drain();
    EXPECT_EQ(journal(), (std::vector<std::string>{"ctor 2", "ctor 2", "dtor 2"}));
    EXPECT_EQ(Manager<2>::getInstance(), fresh);
}

TEST(Singleton, ReleaseWithoutAnInstanceMakesOneFirst) {
    journal().clear();
    Manager<3>::releaseInstance();
    EXPECT_EQ(journal(), (std::vector<std::string>{"ctor 3"}));
    Manager<3>* next = Manager<3>::getInstance();
    EXPECT_EQ(next->unInits, 0);
}

TEST(SingletonManager, NullIsIgnored) {
    auto* registry = Base::SingletonManager::sharedInstance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry, Base::SingletonManager::sharedInstance());
    size_t before = registry->singletons().size();
    registry->addSingleton(nullptr);
    EXPECT_EQ(registry->singletons().size(), before);
}

TEST(SingletonManager, DestroyReleasesInRegistrationOrderAndEmptiesTheList) {
    auto* registry = Base::SingletonManager::sharedInstance();
    registry->destroySingleton();  // start from an empty list
    journal().clear();
    Manager<4>::getInstance();
    Manager<5>::getInstance();
    Manager<4>::releaseInstance();
    Manager<5>::releaseInstance();
    ASSERT_EQ(registry->singletons().size(), 2u);
    registry->destroySingleton();
    EXPECT_TRUE(registry->singletons().empty());
    EXPECT_EQ(journal(), (std::vector<std::string>{"ctor 4", "ctor 5", "dtor 4", "dtor 5"}));
}

TEST(SingletonManager, AnInstanceFreedByTheRegistryIsNotHandedOutAgain) {
    auto* registry = Base::SingletonManager::sharedInstance();
    Manager<6>* first = Manager<6>::getInstance();
    first->release();  // as if its user had let go: only the registry holds it now
    registry->destroySingleton();
    Manager<6>* second = Manager<6>::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(registered(second), 1u);
}

// The registry holds an instance through its SingletonDelegate base, wherever that base sits.
struct OtherBase {
    virtual ~OtherBase() = default;
    int padding[5] = {};
};

class MultiBase : public OtherBase, public Base::Singleton<MultiBase> {
public:
    bool init() override {
        ++inits;
        return true;
    }
    int inits = 0;
};

TEST(Singleton, SeveralBasesRegisterTheDelegateBase) {
    MultiBase* m = MultiBase::getInstance();
    const Base::SingletonDelegate* base = m;
    EXPECT_EQ(registered(base), 1u);
    EXPECT_EQ(m->inits, 1);
    MultiBase::releaseInstance();
    EXPECT_NE(MultiBase::getInstance(), m);
}

class Plain : public Misc::Singleton<Plain> {
public:
    Plain() { ++constructed; }
    static inline int constructed = 0;
};

TEST(MiscSingleton, MadeOnFirstUseOnly) {
    EXPECT_EQ(Plain::constructed, 0);
    Plain* a = Plain::Instance();
    EXPECT_EQ(a, Plain::Instance());
    EXPECT_EQ(Plain::constructed, 1);
}

}  // namespace
