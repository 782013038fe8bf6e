#include <gtest/gtest.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include <cstdint>
#include <functional>
#include <cstdlib>
#include <sys/wait.h>
#include <memory>
#include <vector>
#include <stdexcept>
#include <string>

#include "AddressReuse.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

class Node : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Node>& c) {
        c.name("test.lifetime.Node")
            .field("next", &Node::next)
            .field("owned", &Node::owned)
            .field("weight", &Node::weight)
            .method("follow", &Node::follow)
            .method("followOrNone", &Node::followOrNone, rt::acceptsNull)
            .method("followOr", &Node::followOr, {rt::Dynamic()})
            .method("getNext", &Node::getNext)
            .rawMethod("callSelf", [](Node& n, const rt::Args& a) { return rt::callMethod(n.selfRef<Node>(), "callSelf", a); })
            .staticField("s_last", &Node::s_last);
    }
    // A link the owner keeps by plain pointer, as engines keep their lists.
    Node* next = nullptr;
    rt::Ref<Node> owned;
    double weight = 0;
    static Node* s_last;

    double follow(Node* n) { return n->weight; }
    double followOrNone(Node* n) { return n ? n->weight : -1; }
    double followOr(int, Node* n) { return n ? n->weight : -1; }
    Node* getNext() const { return next; }
};

Node* Node::s_last = nullptr;

class LifetimeByName : public ::testing::Test {
protected:
    void SetUp() override { rt::registerClass<Node>(); }

    static std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::TextError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LifetimeByName, APlainPointerToAGoneObjectReadsAsNull) {
    auto head = std::make_shared<Node>();
    auto tail = std::make_shared<Node>();
    head->next = tail.get();
    Node::s_last = tail.get();
    EXPECT_EQ(rt::getField(head, "next").object(), tail);
    EXPECT_EQ(rt::callMethod(head, "getNext", {}).object(), tail);

    const Node* gone = tail.get();
    tail.reset();
    EXPECT_FALSE(rt::isLive(gone));
    // The stale pointer is still there; reading it by name must not follow it.
    EXPECT_TRUE(rt::getField(head, "next").isNull());
    EXPECT_TRUE(rt::callMethod(head, "getNext", {}).isNull());
    EXPECT_TRUE(rt::getStatic(*rt::findClass("test.lifetime.Node"), "s_last").isNull());
    Node::s_last = nullptr;
}

TEST_F(LifetimeByName, LiveObjectsAreTrackedFromConstructionToDestruction) {
    const std::size_t before = rt::liveObjectCount();
    Node onStack;
    EXPECT_TRUE(rt::isLive(&onStack));
    // Alive but held by no shared owner: it cannot cross as a reference.
    EXPECT_EQ(rt::lockIfLive(&onStack), nullptr);
    {
        Node copy(onStack);
        EXPECT_TRUE(rt::isLive(&copy));
        EXPECT_EQ(rt::liveObjectCount(), before + 2);
    }
    EXPECT_EQ(rt::liveObjectCount(), before + 1);
    EXPECT_FALSE(rt::isLive(nullptr));
}

// Many objects made and dropped in any order: the table grows and keeps answering for each.
TEST_F(LifetimeByName, TheTableAnswersForManyObjectsMadeAndDroppedInAnyOrder) {
    const std::size_t before = rt::liveObjectCount();
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < 20000; ++i) nodes.push_back(std::make_unique<Node>());
    std::vector<const Node*> dropped;
    for (std::size_t i = 0; i < nodes.size(); i += (i % 7) + 1) {
        dropped.push_back(nodes[i].get());
        nodes[i].reset();
    }
    std::size_t alive = 0;
    for (const auto& n : nodes) {
        if (!n) continue;
        ++alive;
        ASSERT_TRUE(rt::isLive(n.get()));
    }
    EXPECT_EQ(rt::liveObjectCount(), before + alive);
    // The freed addresses may be reused by the allocator only through new objects; none are made here.
    for (const Node* d : dropped) ASSERT_FALSE(rt::isLive(d));
    nodes.clear();
    EXPECT_EQ(rt::liveObjectCount(), before);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WG_LEAK_CHECKER 1
#endif
#endif
#ifdef WG_LEAK_CHECKER
// The table lists every live object but must hold none of them in the leak
// checker's eyes: a ring of two objects that nothing else holds is lost, and
// the sanitised runs have to say so when the process ends.
[[gnu::noinline]] void loseARing() {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->owned = b;
    b->owned = a;
}

TEST_F(LifetimeByName, TheTableHidesNoLostObjectFromTheLeakChecker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loseARing();
            std::exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "LeakSanitizer: detected memory leaks");
}
#endif

TEST_F(LifetimeByName, LinksAreReadOnlyAndHeldReferencesWritable) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    const rt::Class& cls = *rt::findClass("test.lifetime.Node");
    EXPECT_EQ(errorOf([&] { rt::setField(a, "next", b); }), "Node.next is read-only by name: it is a link the engine keeps");
    EXPECT_EQ(errorOf([&] { rt::setStatic(cls, "s_last", b); }),
              "Node.s_last is read-only by name: it is a link the engine keeps");
    EXPECT_EQ(a->next, nullptr);

    // A reference field holds what it is given: the object lives while the field holds it.
    const Node* held = b.get();
    rt::setField(a, "owned", b);
    b.reset();
    EXPECT_TRUE(rt::isLive(held));
    EXPECT_EQ(rt::getField(a, "owned").object().get(), held);
}

TEST_F(LifetimeByName, ANullObjectArgumentFailsNamingTheMember) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    b->weight = 2.5;
    auto other = std::make_shared<rt::Object>();
    struct Case {
        const char* method;
        rt::Args args;
        rt::Dynamic result; // null: fails
        const char* error;
    };
    const Case cases[] = {
        {"follow", {b}, 2.5, ""},
        {"follow", {}, nullptr, "Node.follow: argument 1 is null or of another class"},
        {"follow", {rt::Dynamic()}, nullptr, "Node.follow: argument 1 is null or of another class"},
        {"follow", {other}, nullptr, "Node.follow: argument 1 is null or of another class"},
        {"followOrNone", {}, -1.0, ""},
        {"followOrNone", {b}, 2.5, ""},
        {"followOr", {1}, -1.0, ""},
        {"followOr", {1, b}, 2.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " with " + std::to_string(c.args.size()) + " arguments");
        rt::Dynamic got;
        EXPECT_EQ(errorOf([&] { got = rt::callMethod(a, c.method, c.args); }), c.error);
        if (!c.result.isNull()) {
            EXPECT_EQ(got, c.result);
        }
    }
}

// A script that calls itself for ever, by name or through a function value, gets the runtime's
// error instead of running the process out of stack; calls nested less deep run as before.
TEST_F(LifetimeByName, CallsByNameThatNeverEndFailWithStackOverflow) {
    auto n = std::make_shared<Node>();
    EXPECT_NE(errorOf([&] { rt::callMethod(n, "callSelf", {}); }).find("Stack overflow: Node.callSelf"),
              std::string::npos);
    rt::Function forever;
    forever = rt::Function([&forever](const rt::Args& a) { return forever(a); });
    EXPECT_NE(errorOf([&] { forever({}); }).find("Stack overflow: a function value"), std::string::npos);
    int left = 100;
    rt::Function nested;
    nested = rt::Function([&](const rt::Args& a) { return --left > 0 ? nested(a) : rt::Dynamic(7); });
    EXPECT_EQ(nested({}), rt::Dynamic(7));
}

} // namespace

namespace {

// Another class, laid out so that its bytes read as a Node would look plausible.
class Stranger : public rt::Object {
public:
    Stranger* next = nullptr;
    double weight = 99;
};

} // namespace

TEST_F(LifetimeByName, AFreedAddressLiveAgainAsAnotherClassIsNotFollowed) {
    AddressReuse<> slot;
    auto head = std::make_shared<Node>();
    auto first = slot.make<Node>();
    head->next = first.get();
    const Node* stale = first.get();
    first.reset();

    auto stranger = slot.make<Stranger>();
    ASSERT_EQ(static_cast<const void*>(stranger.get()), static_cast<const void*>(stale));
    ASSERT_TRUE(rt::isLive(stale)); // live, but not as a Node
    EXPECT_EQ(rt::liveAs<Node>(stale), nullptr);
    EXPECT_EQ(rt::lockAs<Node>(stale), nullptr);
    EXPECT_TRUE(rt::getField(head, "next").isNull());
    EXPECT_TRUE(rt::callMethod(head, "getNext", {}).isNull());
    EXPECT_EQ(rt::lockAs<Stranger>(stale), stranger);
    stranger.reset();

    // One of the same class made there is a whole, live Node: reading it reads no freed memory.
    auto again = slot.make<Node>();
    again->weight = 7;
    EXPECT_EQ(rt::lockAs<Node>(stale), again);
    EXPECT_EQ(rt::callMethod(head, "follow", {rt::getField(head, "next")}).floatValue(), 7);
    head->next = nullptr;
}

namespace {

// A class whose objects live inside others (or on the stack), never held by a shared owner.
class Part : public rt::Object {
public:
    static constexpr bool livesInPlace = true;
    double weight = 3;
};

class Whole : public rt::Object {
public:
    Part part;
};

// What liveAs and lockAs answer for an object while its constructor, and then its destructor, runs.
struct Seen {
    bool live = true;
    bool locked = true;
};

class SelfWatcher : public rt::Object {
public:
    SelfWatcher(Seen* made, Seen* dying) : dying_(dying) { *made = look(); }
    ~SelfWatcher() override { *dying_ = look(); }

private:
    Seen* dying_;
    Seen look() { return {rt::liveAs<SelfWatcher>(this) != nullptr, rt::lockAs<SelfWatcher>(this) != nullptr}; }
};

} // namespace

TEST_F(LifetimeByName, OnlyAnObjectHeldByAnOwnerThatKeepsItIsLocked) {
    Part member; // of a class that lives in place, not held by a shared owner: live, but not lockable
    EXPECT_EQ(rt::liveAs<Part>(&member), &member);
    EXPECT_EQ(rt::lockAs<Part>(&member), nullptr);

    // While its last owner lets it go, an object no longer reads as held.
    struct Watcher : Node {
        bool* lockedWhileDying = nullptr;
        ~Watcher() override { *lockedWhileDying = rt::lockAs<Node>(this) != nullptr; }
    };
    bool locked = true;
    auto w = std::make_shared<Watcher>();
    w->lockedWhileDying = &locked;
    w.reset();
    EXPECT_FALSE(locked);
}

// liveAs is as strict as lockAs: an object whose constructor or destructor runs is not followed,
// nor one with no shared owner unless its class lives in place.
TEST_F(LifetimeByName, LiveAsAnswersNoObjectBeingMadeOrDestroyed) {
    Seen made, dying;
    auto watcher = std::make_shared<SelfWatcher>(&made, &dying);
    EXPECT_FALSE(made.live) << "in its constructor";
    EXPECT_FALSE(made.locked);
    EXPECT_EQ(rt::liveAs<SelfWatcher>(watcher.get()), watcher.get());
    watcher.reset();
    EXPECT_FALSE(dying.live) << "in its destructor";
    EXPECT_FALSE(dying.locked);

    Node alone; // of a class held by shared owners, here on the stack
    EXPECT_EQ(rt::liveAs<Node>(&alone), nullptr);
}

TEST_F(LifetimeByName, LiveAsAnswersAMemberOfAClassThatLivesInPlace) {
    auto whole = std::make_shared<Whole>();
    whole->part.weight = 5;
    const Part* part = rt::liveAs<Part>(&whole->part);
    ASSERT_EQ(part, &whole->part);
    EXPECT_EQ(part->weight, 5);
    EXPECT_EQ(rt::lockAs<Part>(&whole->part), nullptr) << "no owner of its own to hold it";
    EXPECT_EQ(rt::liveAs<Node>(static_cast<rt::Object*>(&whole->part)), nullptr) << "not a Node";

    // An in-place object's freed address, live again as another class, is not followed.
    AddressReuse<> slot;
    auto first = slot.make<Part>();
    const Part* stale = first.get();
    first.reset();
    auto stranger = slot.make<Stranger>();
    ASSERT_EQ(static_cast<const void*>(stranger.get()), static_cast<const void*>(stale));
    EXPECT_EQ(rt::liveAs<Part>(stale), nullptr);
}

namespace {

class Refuser : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Refuser>& c) {
        c.name("test.lifetime.Refuser")
            .method("refuse", &Refuser::refuse)
            .method("exhaust", &Refuser::exhaust)
            .method("overgrow", &Refuser::overgrow)
            .method("unreadable", &Refuser::unreadable)
            .property("size", [](Refuser&) { return rt::Dynamic(0); },
                      [](Refuser&, const rt::Dynamic&) { throw std::length_error("vector::reserve"); })
            .staticMethod("refuseAll", &Refuser::refuseAll);
    }
    void refuse() { throw std::invalid_argument("The supplied index is out of bounds."); }
    void exhaust() { throw std::bad_alloc(); }
    void overgrow() { std::function<void()>()(); }
    void unreadable() { throw std::runtime_error("a.png: not a PNG image"); }
    static void refuseAll() { throw std::out_of_range("no such child"); }
};

} // namespace

// A standard exception from below the by-name border (the display list's) is
// the runtime's error by name, which scripts catch; direct C++ callers still get
// the standard one.
TEST_F(LifetimeByName, AStandardRefusalInsideACallByNameFailsNamingTheMember) {
    rt::registerClass<Refuser>();
    auto r = std::make_shared<Refuser>();
    EXPECT_EQ(errorOf([&] { rt::callMethod(r, "refuse", {}); }), "Refuser.refuse: The supplied index is out of bounds.");
    const rt::Class& cls = *rt::findClass("test.lifetime.Refuser");
    EXPECT_EQ(errorOf([&] { rt::callStatic(cls, "refuseAll", {}); }), "Refuser.refuseAll: no such child");
    EXPECT_EQ(errorOf([&] { rt::getStatic(cls, "refuseAll").function()({}); }), "Refuser.refuseAll: no such child");
    EXPECT_THROW(r->refuse(), std::invalid_argument);
}

// No refusal or failure of the C++ library leaves a by-name entry as a standard
// exception, whichever way the member is reached.
TEST_F(LifetimeByName, NoStandardExceptionLeavesACallByName) {
    rt::registerClass<Refuser>();
    auto r = std::make_shared<Refuser>();
    const struct {
        const char* what;
        std::function<void()> access;
        const char* error;
    } cases[] = {
        {"out of memory", [&] { rt::callMethod(r, "exhaust", {}); }, "Refuser.exhaust: ran out of memory"},
        {"a call through an empty function", [&] { rt::callMethod(r, "overgrow", {}); },
         "Refuser.overgrow: bad_function_call"},
        {"through a function value", [&] { rt::getField(r, "exhaust").function()({}); },
         "Refuser.exhaust: ran out of memory"},
        {"a refusal through a function value", [&] { rt::getField(r, "refuse").function()({}); },
         "Refuser.refuse: The supplied index is out of bounds."},
        {"a field write", [&] { rt::setField(r, "size", 1); }, "Refuser.size: vector::reserve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.access();
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            EXPECT_EQ(e.message(), c.error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a standard exception left the call: " << e.what();
        }
    }
    // An error of another kind than a refusal (data that cannot be read) passes as it is.
    EXPECT_THROW(rt::callMethod(r, "unreadable", {}), std::runtime_error);
}

namespace {

// A member whose call-out lets go of the object's last holder (a listener that
// takes itself out), then goes on with its own fields.
class SelfReleaser : public rt::Object {
public:
    static void describe(rt::ClassBuilder<SelfReleaser>& c) {
        c.name("test.lifetime.SelfReleaser")
            .method("callOut", &SelfReleaser::callOut)
            .property("written", [](SelfReleaser& s) { return rt::Dynamic(s.calls); },
                      [](SelfReleaser& s, const rt::Dynamic& v) { s.calls = s.callOut() + v.toInt(); });
    }
    ~SelfReleaser() override { s_gone = true; }

    rt::Function onCall;
    int calls = 0;
    static bool s_gone;
    static bool s_goneInCall;

    int callOut() {
        onCall({});
        // Read before this object's own memory is touched again.
        s_goneInCall = s_gone;
        return ++calls;
    }
};

bool SelfReleaser::s_gone = false;
bool SelfReleaser::s_goneInCall = false;

} // namespace

// Every by-name entry holds its receiver for the call: the member runs on a live
// object even when its call-out clears the reference the call was made through.
TEST_F(LifetimeByName, ACallByNameHoldsItsReceiverWhileTheMemberCallsOut) {
    rt::registerClass<SelfReleaser>();
    const struct {
        const char* what;
        std::function<void(rt::Ref<rt::Object>&)> call;
    } cases[] = {
        {"a method by name", [](rt::Ref<rt::Object>& slot) { rt::callMethod(slot, "callOut", {}); }},
        {"a field written through its setter", [](rt::Ref<rt::Object>& slot) { rt::setField(slot, "written", 1); }},
        {"a method's function value", [](rt::Ref<rt::Object>& slot) {
             rt::Function f = rt::getField(slot, "callOut").function();
             slot = nullptr;
             f({});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Ref<rt::Object> slot = std::make_shared<SelfReleaser>();
        auto& self = static_cast<SelfReleaser&>(*slot);
        self.onCall = rt::Function([&slot](const rt::Args&) {
            slot = nullptr;
            return rt::Dynamic();
        });
        SelfReleaser::s_gone = SelfReleaser::s_goneInCall = false;
        c.call(slot);
        EXPECT_FALSE(SelfReleaser::s_goneInCall) << "the member ran on a freed object";
        EXPECT_TRUE(SelfReleaser::s_gone) << "let go once the call returned";
    }
}
