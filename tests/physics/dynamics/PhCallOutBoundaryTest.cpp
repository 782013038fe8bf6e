// The world's operations around the functions and listeners it calls out to: whatever those do
// (raise, make or destroy a joint, replace a listener, let go of the world), the operation ends
// whole and raises the first runtime error afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ContactGraphWhole.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/TextError.h"

using namespace physics::dynamics;
using physics::collision::shapes::PhShape;
using physics::common::math::PhVec2;

namespace {

constexpr int32_t kCircle = PhShape::e_circleShape;
constexpr int32_t kPolygon = PhShape::e_polygonShape;
constexpr int32_t kEdge = PhShape::e_edgeShape;

// A world held by this fixture alone, so a call-out can let go of it; helpers as in the other
// world tests.
class CallOutTest : public ::testing::Test {
protected:
    std::shared_ptr<PhWorld> world = std::make_shared<PhWorld>(PhVec2(0, -10), true);

    PhBody* body(int type, PhVec2 pos) {
        PhBodyDef def;
        def.type = type;
        def.position = pos;
        return world->createBody(def).get();
    }
    PhFixture* box(PhBody* b, double hx, double hy) {
        PhFixtureDef fd;
        fd.shape = physics::collision::shapes::PhPolygonShape::asBox(hx, hy);
        fd.density = 1;
        return b->createFixture(fd).get();
    }
    PhFixture* circle(PhBody* b, double r) {
        PhFixtureDef fd;
        fd.shape = std::make_shared<physics::collision::shapes::PhCircleShape>(r);
        fd.density = 1;
        return b->createFixture(fd).get();
    }
    PhFixture* edge(PhBody* b, PhVec2 v1, PhVec2 v2) {
        PhFixtureDef fd;
        fd.shape = std::make_shared<physics::collision::shapes::PhEdgeShape>(v1, v2);
        return b->createFixture(fd).get();
    }
    void step() { world->step(1.0 / 60, 8, 3); }
    // The polygon pair's destruction function, which raises while armed: the runtime's error, or
    // a standard exception (memory run out inside it).
    void raiseOnPolygonDestroy(bool& armed, bool standard = false) {
        world->m_contactManager.m_contactFactory.addType(
            contacts::PhPolygonContact::create,
            [&armed, standard](contacts::PhContact*, const rt::Dynamic&) {
                if (armed && standard) throw std::bad_alloc();
                if (armed) throw rt::TextError("destroyed");
            },
            kPolygon, kPolygon);
    }
    // Every contact links two live fixtures with proxies, and every fixture of an active body has
    // a proxy of the world's broad phase (an inactive one none): the next step reads all of these.
    ::testing::AssertionResult whole() {
        if (auto r = wgtest::contactGraphWhole(*world); !r) return r;
        for (const contacts::PhContact* c = world->m_contactList; c; c = c->m_next) {
            if (!c->m_fixtureA->m_proxy || !c->m_fixtureB->m_proxy) {
                return ::testing::AssertionFailure() << "a contact on a fixture without a proxy";
            }
        }
        int32_t proxies = 0;
        for (const PhBody* b = world->m_bodyList; b; b = b->m_next) {
            for (const PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                if (f->m_body != b) return ::testing::AssertionFailure() << "a fixture names another body";
                if ((f->m_proxy != nullptr) != b->isActive()) return ::testing::AssertionFailure() << "a proxy out of place";
                proxies += f->m_proxy ? 1 : 0;
            }
        }
        if (proxies != world->getProxyCount()) return ::testing::AssertionFailure() << "proxies of no fixture";
        return ::testing::AssertionSuccess();
    }
};

rt::Ref<PhBody> ref(PhBody* b) { return b->selfRef<PhBody>(); }

joints::PhDistanceJointDef stick(PhBody* a, PhBody* b) {
    joints::PhDistanceJointDef jd;
    jd.initialize(ref(a), ref(b), a->getPosition(), b->getPosition());
    return jd;
}

struct Goodbyes : PhDestructionListener {
    std::function<void(PhFixture*)> onFixture;
    std::function<void(joints::PhJoint*)> onJoint;
    void sayGoodbyeFixture(PhFixture* f) override {
        if (onFixture) onFixture(f);
    }
    void sayGoodbyeJoint(joints::PhJoint* j) override {
        if (onJoint) onJoint(j);
    }
};

struct Listener : rt::Object, PhContactListener {
    std::function<void(contacts::PhContact*)> onBegin, onPostSolve;
    int begins = 0, preSolves = 0, postSolves = 0;
    // Counted after the hook: a listener the hook let go is still written to, as a caller may.
    void beginContact(contacts::PhContact* c) override {
        if (onBegin) onBegin(c);
        ++begins;
    }
    void preSolve(contacts::PhContact*, const physics::collision::PhManifold&) override { ++preSolves; }
    void postSolve(contacts::PhContact* c, const PhContactImpulse&) override {
        if (onPostSolve) onPostSolve(c);
        ++postSolves;
    }
};

// A caller's own contact class: it reads its two shapes itself.
struct OwnContact : contacts::PhContact {
    static int evaluations;
    void evaluate() override { ++evaluations; }
    static rt::Ref<contacts::PhContact> create(const rt::Dynamic&) { return std::make_shared<OwnContact>(); }
};
int OwnContact::evaluations = 0;

} // namespace

TEST_F(CallOutTest, AJointIsNeverMadeOnABodyBeingDestroyed) {
    PhBody* doomed = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    box(doomed, 0.5, 0.5);
    PhBody* other = body(PhBody::ph_dynamicBody, PhVec2(3, 0));
    box(other, 0.5, 0.5);
    world->createJoint(stick(doomed, other));
    auto another = std::make_shared<PhWorld>(PhVec2(0, -10), true);
    PhBodyDef def;
    def.type = PhBody::ph_dynamicBody;
    auto stranger = another->createBody(def);
    EXPECT_EQ(world->createJoint(stick(other, stranger.get())), nullptr);

    // Asked at each joint and fixture the body loses: the body has passed its own joint loop there.
    Goodbyes goodbyes;
    std::vector<rt::Ref<joints::PhJoint>> made;
    auto tryJoint = [&] { made.push_back(world->createJoint(stick(doomed, other))); };
    goodbyes.onJoint = [&](joints::PhJoint*) { tryJoint(); };
    goodbyes.onFixture = [&](PhFixture*) { tryJoint(); };
    world->setDestructionListener(&goodbyes);
    world->destroyBody(doomed);
    ASSERT_FALSE(made.empty());
    for (const auto& j : made) EXPECT_EQ(j, nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(other->getJointList(), nullptr);
    for (int i = 0; i < 3; ++i) step(); // the island walk follows the other body's joint edges
    EXPECT_TRUE(whole());
}

TEST_F(CallOutTest, JointsMadeAndDestroyedInsideTheStepAreSolvedOrLeftAlone) {
    PhWorld::setContinuousPhysics(true);
    PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
    box(ground, 20, 0.5);
    std::vector<PhBody*> balls;
    for (int i = 0; i < 6; ++i) {
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(-5.0 + 2 * i, 1.2 + 0.1 * i));
        box(b, 0.5, 0.5);
        balls.push_back(b);
    }
    balls[0]->setBullet(true);
    balls[0]->setLinearVelocity(PhVec2(0, -200));
    // Every report of a contact makes a joint between two of the balls and destroys the oldest
    // beyond four, and adds or removes a controller of two balls: islands of this step see more
    // joints than there were when it began.
    auto listener = std::make_shared<Listener>();
    auto controller = std::make_shared<controllers::PhController>();
    controller->addBody(balls[1]);
    controller->addBody(balls[2]);
    std::vector<joints::PhJoint*> live;
    int turn = 0;
    auto churn = [&](contacts::PhContact*) {
        PhBody* a = balls[turn % balls.size()];
        PhBody* b = balls[(turn + 1 + turn / balls.size()) % balls.size()];
        ++turn;
        if (a != b) live.push_back(world->createJoint(stick(a, b)).get());
        if (live.size() > 4) {
            world->destroyJoint(live.front());
            live.erase(live.begin());
        }
        if (turn % 3 == 0) {
            world->addController(controller);
        } else if (turn % 3 == 1) {
            world->removeController(controller.get());
        }
    };
    listener->onBegin = churn;
    listener->onPostSolve = churn;
    world->m_contactManager.setContactListener(listener.get(), listener);
    for (int i = 0; i < 90; ++i) step();
    PhWorld::setContinuousPhysics(false);
    EXPECT_GT(turn, 10);
    EXPECT_EQ(world->getJointCount(), static_cast<int32_t>(live.size()));
    for (PhBody* b : balls) EXPECT_TRUE(std::isfinite(b->getPosition().x));
    EXPECT_TRUE(whole());
}

// A listener that deactivates a body inside the step ends contacts the step is walking (the
// collide pass, an island's reports, the continuous pass): the step goes on over the others.
TEST_F(CallOutTest, ABodyDeactivatedByTheStepsListenerEndsOnlyItsContacts) {
    for (bool continuous : {false, true}) {
        for (bool inPostSolve : {false, true}) {
            SCOPED_TRACE(std::string(continuous ? "continuous, " : "discrete, ") + (inPostSolve ? "postSolve" : "beginContact"));
            PhWorld::setContinuousPhysics(continuous);
            world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
            PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
            box(ground, 20, 0.5);
            std::vector<PhBody*> boxes;
            for (int i = 0; i < 5; ++i) {
                PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(-4.0 + 2 * i, 0.99));
                box(b, 0.5, 0.5);
                box(b, 0.3, 0.5);
                b->setAlwaysActive(true); // a deactivated one stays so
                boxes.push_back(b);
            }
            auto listener = std::make_shared<Listener>();
            int deactivated = 0;
            auto deactivate = [&](contacts::PhContact* c) {
                PhBody* b = c->getFixtureA()->getBody();
                if (b == ground) b = c->getFixtureB()->getBody();
                if (deactivated < 3 && b->isActive()) {
                    ++deactivated;
                    b->setActive(false);
                }
            };
            (inPostSolve ? listener->onPostSolve : listener->onBegin) = deactivate;
            world->m_contactManager.setContactListener(listener.get(), listener);
            for (int i = 0; i < 4; ++i) {
                step();
                EXPECT_TRUE(whole());
                // The walk went on past the ended contacts: every other one was updated.
                for (contacts::PhContact* c = world->m_contactList; c; c = c->m_next) EXPECT_TRUE(c->isTouching());
            }
            PhWorld::setContinuousPhysics(false);
            EXPECT_EQ(deactivated, 3);
            EXPECT_EQ(world->getContactCount(), 4);
            world.reset();
        }
    }
}

// Each operation that ends contacts, with the polygon pair's destruction function raising: it
// finishes whole, then raises; the world steps on and is destroyed cleanly.
TEST_F(CallOutTest, AnOperationWhoseDestructionFunctionRaisesEndsWholeThenRaises) {
    struct Row {
        const char* what;
        std::function<void(PhBody* mover, PhFixture* moving, PhBody* ground)> act;
        std::function<void(PhBody* mover, PhFixture* moving)> after;
    };
    const std::vector<Row> rows = {
        {"DestroyFixture", [](PhBody* m, PhFixture* f, PhBody*) { m->DestroyFixture(f); },
         [](PhBody* m, PhFixture* f) {
             EXPECT_EQ(f->m_body, nullptr);
             EXPECT_EQ(f->m_proxy, nullptr);
             EXPECT_EQ(m->m_fixtureCount, 1);
         }},
        {"setActive(false)", [](PhBody* m, PhFixture*, PhBody*) { m->setActive(false); },
         [](PhBody* m, PhFixture*) { EXPECT_EQ(m->getContactList(), nullptr); }},
        {"merge", [](PhBody* m, PhFixture*, PhBody* g) { g->merge(*m); },
         [](PhBody* m, PhFixture* f) {
             EXPECT_EQ(m->m_fixtureList, nullptr);
             EXPECT_NE(f->m_body, m);
         }},
        {"split", [](PhBody* m, PhFixture* f, PhBody*) { m->split([f](PhFixture* x) { return x == f; }); },
         [](PhBody* m, PhFixture* f) { EXPECT_NE(f->m_body, m); }},
        {"setPosition", [](PhBody* m, PhFixture*, PhBody*) { m->setPosition(PhVec2(0, 30)); },
         [](PhBody*, PhFixture*) {}},
    };
    for (bool standard : {false, true})
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SCOPED_TRACE(standard ? "a standard exception" : "the runtime's error");
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
        box(ground, 20, 0.5);
        PhBody* mover = body(PhBody::ph_dynamicBody, PhVec2(0, 0.9));
        PhFixture* moving = box(mover, 0.5, 0.5);
        box(mover, 0.3, 0.5); // a second contact with the ground, ended after the first raised
        for (int i = 0; i < 3; ++i) step();
        ASSERT_EQ(world->getContactCount(), 2);
        bool armed = true;
        raiseOnPolygonDestroy(armed, standard);
        auto raises = [standard](const std::function<void()>& f) {
            if (standard) EXPECT_THROW(f(), std::bad_alloc);
            else EXPECT_THROW(f(), rt::TextError);
        };
        if (std::string(row.what) == "setPosition") {
            // Moved away, the contacts end in the next step, which raises once it is done.
            row.act(mover, moving, ground);
            raises([&] { step(); });
            EXPECT_EQ(world->getContactCount(), 0);
        } else {
            raises([&] { row.act(mover, moving, ground); });
        }
        EXPECT_FALSE(world->isLocked());
        EXPECT_TRUE(whole());
        row.after(mover, moving);
        armed = false;
        for (int i = 0; i < 3; ++i) step();
        EXPECT_TRUE(whole());
        world->destroyBody(mover);
        step();
        EXPECT_TRUE(whole());
        world.reset();
    }
}

TEST_F(CallOutTest, DestroyBodyWhoseCallOutRaisesStaysWholeOrGoesWhole) {
    PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
    box(ground, 20, 0.5);
    PhBody* mover = body(PhBody::ph_dynamicBody, PhVec2(0, 0.9));
    box(mover, 0.5, 0.5);
    box(mover, 0.3, 0.5);
    for (int i = 0; i < 3; ++i) step();
    const int32_t bodies = world->getBodyCount();

    // A contact's destruction function raised: the body stays, with its fixtures and no contacts,
    // and a second call destroys it.
    bool armed = true;
    raiseOnPolygonDestroy(armed);
    EXPECT_THROW(world->destroyBody(mover), rt::TextError);
    EXPECT_EQ(world->getBodyCount(), bodies);
    EXPECT_EQ(mover->getContactList(), nullptr);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_TRUE(whole());
    armed = false;
    world->destroyBody(mover);
    EXPECT_EQ(world->getBodyCount(), bodies - 1);

    // The destruction listener raised at a fixture: the body goes all the same, every fixture with it.
    PhBody* second = body(PhBody::ph_dynamicBody, PhVec2(0, 0.9));
    PhFixture* f1 = box(second, 0.5, 0.5);
    PhFixture* f2 = box(second, 0.3, 0.5);
    step();
    Goodbyes goodbyes;
    goodbyes.onFixture = [](PhFixture*) { throw rt::TextError("goodbye"); };
    world->setDestructionListener(&goodbyes);
    EXPECT_THROW(world->destroyBody(second), rt::TextError);
    world->setDestructionListener(nullptr);
    EXPECT_EQ(world->getBodyCount(), bodies - 1);
    for (PhFixture* f : {f1, f2}) EXPECT_EQ(f->m_proxy, nullptr);
    EXPECT_TRUE(whole());
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(whole());

    // The same at a joint: the joint, its fixtures and the body go, then the error.
    PhBody* third = body(PhBody::ph_dynamicBody, PhVec2(0, 0.9));
    PhFixture* f3 = box(third, 0.5, 0.5);
    PhBody* partner = body(PhBody::ph_dynamicBody, PhVec2(3, 0.9));
    box(partner, 0.5, 0.5);
    world->createJoint(stick(third, partner));
    step();
    const int32_t withThird = world->getBodyCount();
    goodbyes.onFixture = nullptr;
    goodbyes.onJoint = [](joints::PhJoint*) { throw rt::TextError("goodbye"); };
    world->setDestructionListener(&goodbyes);
    EXPECT_THROW(world->destroyBody(third), rt::TextError);
    world->setDestructionListener(nullptr);
    EXPECT_EQ(world->getBodyCount(), withThird - 1);
    EXPECT_EQ(third->m_world, nullptr);
    EXPECT_EQ(f3->m_proxy, nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(partner->getJointList(), nullptr);
    for (const PhBody* b = world->getBodyList(); b; b = b->m_next) EXPECT_NE(b, third);
    EXPECT_TRUE(whole());
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(whole());
}

// A broad phase that reports its pairs with nothing between the callback and its caller.
struct UncaughtPairs : physics::collision::PhDynamicTreeBroadPhase {
    void updatePairs(const PairCallback& callback) override {
        std::vector<std::pair<rt::Dynamic, rt::Dynamic>> pairs;
        PhDynamicTreeBroadPhase::updatePairs(
            [&pairs](const rt::Dynamic& a, const rt::Dynamic& b) { pairs.emplace_back(a, b); });
        for (const auto& p : pairs) callback(p.first, p.second);
    }
};

TEST_F(CallOutTest, ARefusedCreationAnswerSkipsOnlyItsOwnPair) {
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "a broad phase that lets the error through" : "the world's broad phase");
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        if (own) world->setBroadPhase(std::make_shared<UncaughtPairs>());
        for (double x : {0.0, 1.0, 10.0, 11.0}) circle(body(PhBody::ph_dynamicBody, PhVec2(x, 0)), 1);
        int asked = 0;
        world->m_contactManager.m_contactFactory.addType(
            [&asked](const rt::Dynamic& allocator) {
                if (asked++ == 0) throw rt::TextError("refused");
                return contacts::PhCircleContact::create(allocator);
            },
            contacts::PhContact::destroy, kCircle, kCircle);
        EXPECT_THROW(world->step(0, 1, 1), rt::TextError);
        EXPECT_EQ(asked, 2);
        ASSERT_EQ(world->getContactCount(), 1);
        EXPECT_TRUE(world->getContactList()->isTouching());
        EXPECT_FALSE(world->isLocked());
        EXPECT_TRUE(whole());
        world.reset();
    }
}

// The factory takes a contact class of the caller's own for any pair (two edges included), and
// refuses a built-in kind made for another pair, whose collide would read the shapes wrongly.
TEST_F(CallOutTest, TheFactoryTakesACallersOwnContactClass) {
    struct Row {
        const char* what;
        int32_t type;
        std::function<rt::Ref<contacts::PhContact>(const rt::Dynamic&)> create;
        bool taken;
        bool own;
    };
    const std::vector<Row> rows = {
        {"own class, two edges", kEdge, OwnContact::create, true, true},
        {"own class, two polygons", kPolygon, OwnContact::create, true, true},
        {"the polygon kind, two polygons", kPolygon, contacts::PhPolygonContact::create, true, false},
        {"the circle kind, two polygons", kPolygon, contacts::PhCircleContact::create, false, false},
        {"the polygon kind, two edges", kEdge, contacts::PhPolygonContact::create, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        world = std::make_shared<PhWorld>(PhVec2(0, 0), false);
        world->m_contactManager.m_contactFactory.addType(row.create, contacts::PhContact::destroy, row.type,
                                                           row.type);
        OwnContact::evaluations = 0;
        for (double x : {0.0, 0.5}) {
            PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(x, 0));
            if (row.type == kEdge) {
                edge(b, PhVec2(-1, -1), PhVec2(1, 1));
            } else {
                box(b, 0.5, 0.5);
            }
        }
        if (row.taken) {
            step();
            ASSERT_EQ(world->getContactCount(), 1);
            EXPECT_TRUE(whole());
            if (row.own) {
                EXPECT_NE(dynamic_cast<OwnContact*>(world->getContactList()), nullptr);
                EXPECT_GT(OwnContact::evaluations, 0);
            }
        } else {
            EXPECT_THROW(step(), rt::TextError);
            EXPECT_EQ(world->getContactCount(), 0);
        }
        world.reset();
    }
}

// A listener replaced inside a step is heard from its next call on, and the one it replaced (its
// last hold let go) is never called again: the rest of that same step goes to the new one.
TEST_F(CallOutTest, AListenerReplacedInsideTheStepTakesEffectAtTheNextCall) {
    for (bool inPostSolve : {false, true}) {
        SCOPED_TRACE(inPostSolve ? "replaced by postSolve" : "replaced by beginContact");
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
        box(ground, 20, 0.5);
        // Two boxes on the ground: two islands, each reporting its contact after it is solved.
        for (double x : {-5.0, 5.0}) box(body(PhBody::ph_dynamicBody, PhVec2(x, 0.99)), 0.5, 0.5);
        if (inPostSolve) {
            for (int i = 0; i < 3; ++i) step();
        }
        auto next = std::make_shared<Listener>();
        auto first = std::make_shared<Listener>();
        std::weak_ptr<Listener> firstGone = first;
        // The manager's hold is the last: the first listener goes once this call returns.
        auto replace = [this, next](contacts::PhContact*) { world->m_contactManager.setContactListener(next.get(), next); };
        (inPostSolve ? first->onPostSolve : first->onBegin) = replace;
        world->m_contactManager.setContactListener(first.get(), first);
        first.reset();
        step();
        EXPECT_TRUE(firstGone.expired());
        if (inPostSolve) {
            EXPECT_EQ(next->postSolves, 1); // the second island's
        } else {
            EXPECT_EQ(next->begins, 1);    // the second box's
            EXPECT_EQ(next->preSolves, 2); // both, the first's right after its beginContact
        }
        world.reset();
    }
}

// A call-out that lets go of the last hold on the world: the operation that called it finishes on
// a world that lives until then, and the world goes after.
TEST_F(CallOutTest, AWorldLetGoInsideItsOwnOperationLivesUntilItEnds) {
    struct Row {
        const char* what;
        std::function<void(PhWorld&, PhBody* mover, PhFixture* moving)> act;
    };
    const std::vector<Row> rows = {
        {"step", [](PhWorld& w, PhBody*, PhFixture*) { w.step(1.0 / 60, 8, 3); }},
        {"destroyBody", [](PhWorld& w, PhBody* m, PhFixture*) { w.destroyBody(m); }},
        {"DestroyFixture", [](PhWorld&, PhBody* m, PhFixture* f) { m->DestroyFixture(f); }},
        {"setActive(false)", [](PhWorld&, PhBody* m, PhFixture*) { m->setActive(false); }},
        {"merge", [](PhWorld&, PhBody* m, PhFixture*) { m->getNext()->merge(*m); }},
    };
    for (bool standard : {false, true})
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SCOPED_TRACE(standard ? "a standard exception" : "the runtime's error");
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        PhBody* ground = body(PhBody::ph_staticBody, PhVec2(0, 0));
        box(ground, 20, 0.5);
        PhBody* mover = body(PhBody::ph_dynamicBody, PhVec2(0, 0.9));
        PhFixture* moving = box(mover, 0.5, 0.5);
        box(mover, 0.3, 0.5);
        const bool stepping = std::string(row.what) == "step";
        if (!stepping) {
            for (int i = 0; i < 3; ++i) step();
            ASSERT_EQ(world->getContactCount(), 2);
        }
        // The first contact that begins or ends lets go; the end comes with a touching contact.
        bool done = false;
        auto letGo = [this, &done] {
            if (done) return;
            done = true;
            world.reset();
        };
        struct Ender : Listener {
            std::function<void()> onEnd;
            void endContact(contacts::PhContact*) override { onEnd(); }
        };
        auto ender = std::make_shared<Ender>();
        ender->onBegin = [letGo](contacts::PhContact*) { letGo(); };
        ender->onEnd = letGo;
        world->m_contactManager.setContactListener(ender.get(), ender);
        std::weak_ptr<PhWorld> gone = world;
        PhWorld& w = *world;
        row.act(w, mover, moving);
        EXPECT_TRUE(done);
        EXPECT_TRUE(gone.expired());
    }
}
