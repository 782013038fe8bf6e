#include <gtest/gtest.h>

#include <string>

#include "ExpectNamedError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OwnerLock.h"
#include "runtime/Reflect.h"

namespace ownerlocktest {

// An owner that can be locked, and objects whose by-name members walk it: the shape of a world
// and its bodies, without the physics.
class Keeper : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Keeper>& c) {
        c.name("test.owner.Keeper").lock(&isLocked, &setLocked, "the keeper is locked");
    }
    static bool isLocked(const rt::Object& o) { return static_cast<const Keeper&>(o).locked; }
    static void setLocked(rt::Object& o, bool on) { static_cast<Keeper&>(o).locked = on; }
    bool locked = false;
};

class Part : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Part>& c) {
        c.name("test.owner.Part")
            .owner([](Part& p) { return rt::Ref<rt::Object>(p.keeper); })
            .field("free", &Part::free)
            .field("fixed", &Part::fixed)
            .method("read", &Part::read)
            .method("change", &Part::change)
            .method("dropKeeper", &Part::dropKeeper)
            .runsLocked({"read", "free"});
    }
    int read() const { return fixed; }
    void change(int v) { fixed = v; }
    // Lets go of the last hold on the keeper, then reads it: the call itself must hold it.
    bool dropKeeper() {
        std::weak_ptr<Keeper> was = keeper;
        keeper = nullptr;
        return !was.expired();
    }
    rt::Ref<Keeper> keeper;
    int free = 0;
    int fixed = 0;
};

// Registered with no marks of its own: what it adds is refused while locked, what it inherits
// keeps its base's marks.
class LaterPart : public Part {
public:
    static void describe(rt::ClassBuilder<LaterPart>& c) {
        c.name("test.owner.LaterPart").base<Part>().field("extra", &LaterPart::extra).method("more", &LaterPart::more);
    }
    int more() { return ++extra; }
    int extra = 0;
};

class OwnerLockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rt::registerClass<Keeper>();
        rt::registerClass<Part>();
        rt::registerClass<LaterPart>();
    }
    rt::Ref<Keeper> keeper = std::make_shared<Keeper>();
    template <class T = Part>
    rt::Ref<T> part() {
        auto p = std::make_shared<T>();
        p->keeper = keeper;
        return p;
    }
};

TEST_F(OwnerLockTest, LockedOwnerTakesOnlyMarkedMembersByEveryEntry) {
    auto p = part<LaterPart>();
    keeper->locked = true;
    EXPECT_EQ(rt::callMethod(p, "read", {}), rt::Dynamic(0));
    rt::setField(p, "free", 4);
    EXPECT_EQ(p->free, 4);
    EXPECT_EQ(rt::getField(p, "fixed"), rt::Dynamic(0)); // reads always run
    using Access = std::function<void()>;
    const std::pair<Access, const char*> refused[] = {
        {[&] { rt::callMethod(p, "change", {1}); }, "LaterPart.change: the keeper is locked"},
        {[&] { rt::getField(p, "change").function()({1}); }, "LaterPart.change: the keeper is locked"},
        {[&] { rt::setField(p, "fixed", 1); }, "LaterPart.fixed: the keeper is locked"},
        {[&] { rt::setProperty(rt::Dynamic(rt::Ref<rt::Object>(p)), "fixed", 1); }, "LaterPart.fixed"},
        {[&] { rt::callMethod(p, "more", {}); }, "LaterPart.more: the keeper is locked"},
        {[&] { rt::setField(p, "extra", 1); }, "LaterPart.extra: the keeper is locked"},
    };
    for (const auto& [access, named] : refused) wgtest::expectNamedError(access, named);
    EXPECT_EQ(p->fixed, 0);
    EXPECT_EQ(p->extra, 0);
    keeper->locked = false;
    rt::callMethod(p, "change", {7});
    rt::getField(p, "more").function()({});
    EXPECT_EQ(p->fixed, 7);
    EXPECT_EQ(p->extra, 1);
}

TEST_F(OwnerLockTest, CallByNameHoldsTheOwnerItWalks) {
    auto p = part();
    std::weak_ptr<Keeper> watch = keeper;
    keeper = nullptr;
    EXPECT_EQ(rt::callMethod(p, "dropKeeper", {}), rt::Dynamic(true));
    EXPECT_TRUE(watch.expired()); // let go once the call is over
    EXPECT_EQ(rt::callMethod(p, "read", {}), rt::Dynamic(0)); // no owner now: nothing to refuse
}

TEST_F(OwnerLockTest, OwnerLockLocksForItsLengthAndLeavesALockAsItWas) {
    {
        rt::OwnerLock lock(keeper);
        EXPECT_TRUE(keeper->locked);
        {
            rt::OwnerLock inner(keeper);
        }
        EXPECT_TRUE(keeper->locked); // an inner lock leaves the outer one
    }
    EXPECT_FALSE(keeper->locked);
    rt::OwnerLock none(nullptr);
    rt::OwnerLock notLockable(std::make_shared<Part>());
}

TEST_F(OwnerLockTest, MarkingANameThatIsNoMemberFailsAtRegistration) {
    rt::Class cls;
    cls.setName("test.owner.Marks");
    cls.addMethod(rt::MethodInfo{"run", [](rt::Object&, const rt::Args&) { return rt::Dynamic(); }});
    EXPECT_THROW(cls.markRunsLocked({"run", "walk"}), std::logic_error);
    // A member a base declares is the base's to mark.
    rt::Class derived;
    derived.setName("test.owner.MarksDerived");
    derived.setBase(&cls);
    EXPECT_THROW(derived.markRunsLocked({"run"}), std::logic_error);
}

} // namespace ownerlocktest
