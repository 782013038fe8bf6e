/*
 * Checks who an actor says it is: its printed name, its group and type, and where its errors and
 * its engine link lead. Values are written and read both directly and by name through the
 * reflection calls, since the two paths must agree. Actors come from plain(), which puts them in
 * the fixture's list so that teardown destroys them. The group test alone creates a physics world
 * and bodies, and this class lets go of both before the shared teardown runs.
 */
#include <memory>
#include <string>

#include "AddressReuse.h"
#include "engine/actors/ActorFixture.h"

#include "com/brevant/models/actor/ActorType.h"
#include "physics/PhysicsClasses.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

using com::brevant::models::actor::ActorType;

class ActorIdentityTest : public ActorFixture {
protected:
    // Bodies go first and the world after them, so the destroy() calls in the shared teardown meet
    // actors that have neither.
    void TearDown() override {
        for (auto& a : made) a->body = nullptr;
        engine->world = nullptr;
        ActorFixture::TearDown();
    }

    // Unlike the fixture's actor(), this gives no hitbox or position and enters the actor in no
    // group list or engine table. Without a type the typeID falls back to 0.
    std::shared_ptr<Actor> plain(int id, const std::shared_ptr<ActorType>& type = nullptr) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = 3;
        args.actorType = type;
        args.typeID = type ? type->ID : 0;
        auto a = Actor::create(args);
        made.push_back(a);
        return a;
    }
};

TEST_F(ActorIdentityTest, NullNameReadsNullAndPrintsUnknownActor) {
    auto a = plain(4);
    EXPECT_EQ(a->toString(), "[Actor 4,Unknown]");
    // Empty and null are different names: empty still prints inside the brackets, while null
    // changes the whole form of the text.
    rt::setField(a, "name", "");
    EXPECT_EQ(a->toString(), "[Actor 4,]") << "an empty name keeps the bracketed form";
    EXPECT_EQ(rt::getField(a, "name"), rt::Dynamic(""));

    rt::setField(a, "name", rt::Dynamic());
    EXPECT_TRUE(rt::getField(a, "name").isNull());
    EXPECT_TRUE(rt::callMethod(a, "getName", {}).isNull());
    EXPECT_EQ(a->toString(), "Unknown Actor 4");
    EXPECT_EQ(rt::callMethod(a, "toString", {}), rt::Dynamic("Unknown Actor 4"));

    // Naming it again (as the engine does on reuse) ends the null state.
    a->setName("Skater");
    EXPECT_EQ(a->toString(), "[Actor 4,Skater]");
    EXPECT_EQ(rt::getField(a, "name"), rt::Dynamic("Skater"));
}

TEST_F(ActorIdentityTest, GroupIdComesFromTheBodyOnlyInPhysicsMode) {
    physics::registerPhysicsClasses();
    Engine::NO_PHYSICS = false;
    // The world must exist before the first initBody() below, which builds the body in it.
    engine->world = std::make_shared<physics::dynamics::PhWorld>(physics::common::math::PhVec2(0, 10), false);
    struct Case {
        int physicsMode;
        bool withBody;
        int expected;
    };
    // The actor's group is 3; its body (when it has one) carries 7.
    const Case cases[] = {{0, true, 7}, {0, false, 3}, {1, true, 3}, {2, true, 3}};
    int id = 10;
    for (const auto& c : cases) {
        auto a = plain(id++);
        if (c.withBody) {
            a->cacheWidth = a->cacheHeight = 32;
            a->initBody(3, false, false, false, true, rt::Dynamic(rt::Ref<rt::Object>(Actor::createBox(32, 32))));
            ASSERT_TRUE(a->body);
            // Overwriting the body's group makes the two sources differ, so the result shows which
            // one was read: 7 from the body, 3 from the actor.
            a->body->groupID = 7;
        }
        // The mode is set after the body is built, so modes 1 and 2 still have a body carrying 7
        // and must ignore it.
        a->physicsMode = c.physicsMode;
        EXPECT_EQ(a->getGroupID(), c.expected) << "mode " << c.physicsMode << (c.withBody ? " with" : " without")
                                               << " a body";
        EXPECT_EQ(rt::callMethod(a, "getGroupID", {}), rt::Dynamic(c.expected));
    }
}

TEST_F(ActorIdentityTest, TypeStaysNullWithoutASprite) {
    auto type = std::make_shared<ActorType>(21, -1, "Skater", 3, 99, com::brevant::io::BehaviorValues{}, nullptr, 1,
                                            true, true, false);
    // The typeID is copied from the arguments, but the type object passed along with it is not
    // kept when its sprite is missing.
    auto a = plain(5, type);
    EXPECT_EQ(a->typeID, 21);
    EXPECT_TRUE(a->type == nullptr);
    EXPECT_TRUE(rt::getField(a, "type").isNull());
}

TEST_F(ActorIdentityTest, WhenCreatedErrorsAreTracedFromTheActor) {
    auto a = plain(6);
    int ran = 0;
    // The throwing listener is pushed first, so the counter behind it runs only if the error is
    // caught for each listener separately.
    a->whenCreatedListeners->push(rt::Dynamic(rt::Function([](const rt::Args&) -> rt::Dynamic {
        throw rt::TextError("broken listener");
    })));
    a->whenCreatedListeners->push(rt::Dynamic(rt::Function([&ran](const rt::Args&) {
        ++ran;
        return rt::Dynamic();
    })));
    testing::internal::CaptureStdout();
    a->initScripts();
    std::string out = testing::internal::GetCapturedStdout();
    // The whole text is compared, so the "Actor:923" prefix is part of what callers see and has to
    // stay fixed.
    EXPECT_EQ(out, "Actor:923: broken listener\n");
    EXPECT_EQ(ran, 1) << "the remaining listeners still run";
}

// An engine link left naming an address where another class lives now reads
// as no engine on every by-name path that follows it.
TEST_F(ActorIdentityTest, AStaleEngineLinkReadsAsNoEngine) {
    AddressReuse<sizeof(Engine)> slot;
    auto gone = slot.make<Engine>();
    gone->groups = engine->groups;
    auto a = plain(1);
    // The link is a raw pointer, so nothing clears it when the engine it names is released on the
    // next line.
    a->engine = gone.get();
    gone.reset();
    // The slot hands the same address to an object of another class, so a check for null alone
    // would still take the link for an engine.
    auto other = slot.make<Group>(3, "not an engine");
    EXPECT_TRUE(rt::getField(a, "engine").isNull());
    for (const char* method : {"getGroup", "getLayerName", "getLayerOrder", "bringToFront", "bringForward",
                               "sendToBack", "sendBackward", "anchorToScreen", "isMouseOver", "unanchorFromScreen"}) {
        SCOPED_TRACE(method);
        EXPECT_NO_THROW(rt::callMethod(a, method, {}));
    }
    EXPECT_TRUE(rt::callMethod(a, "getGroup", {}).isNull());
    // The address still holds a Group here, so the link is cleared before teardown calls destroy()
    // on the actor.
    a->engine = nullptr;
}

}  // namespace
