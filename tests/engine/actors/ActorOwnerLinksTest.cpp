#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorFixture.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/Region.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// An engine links into its scene (layers, the HUD, the pools, the regions) only actors of its
// own that have not ended: another engine's, or an ended one, is refused by name.
namespace {

using com::brevant::models::Region;

class ActorOwnerLinksTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        com::brevant::registerEngineClasses();
        useActorTables();
        other = std::make_shared<Engine>();
    }

    // A plain actor of `owner`, filed nowhere.
    std::shared_ptr<Actor> actorOf(Engine& owner, int id) {
        Actor::Args args;
        args.engine = &owner;
        args.ID = id;
        auto a = Actor::create(args);
        made.push_back(a);
        return a;
    }

    // The message of the error calling `member` by name gives, or "" when it gives none.
    std::string refusal(const char* member, rt::Args args) {
        try {
            rt::callMethod(engine, member, std::move(args));
        } catch (const rt::TextError& e) {
            return e.message();
        }
        return "";
    }

    std::shared_ptr<Engine> other;
};

TEST_F(ActorOwnerLinksTest, AnotherEnginesOrAnEndedActorIsRefused) {
    struct Row {
        const char* member;
        std::vector<rt::Dynamic> after;  // the arguments after the actor
        bool refusesEnded;  // or leaves it as it is
    };
    const std::vector<Row> rows = {
        {"addHUDActor", {}, true},   {"moveActorToLayer", {0}, true}, {"moveToLayer", {0, "0"}, true},
        {"sendToBack", {}, true},    {"sendBackward", {}, true},      {"bringToFront", {}, true},
        {"bringForward", {}, true},  {"recycleActor", {}, false},      {"removeActor", {}, false},
    };
    // Our own actor 7 is what a foreign actor 7 must not take the place of.
    auto own = actorOf(*engine, 7);
    engine->allActors->set(own->ID, own);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        const std::string member = std::string("Engine.") + row.member;
        auto foreign = actorOf(*other, 7);
        rt::Args args{rt::Dynamic(rt::Ref<rt::Object>(foreign))};
        args.insert(args.end(), row.after.begin(), row.after.end());
        EXPECT_EQ(refusal(row.member, args), member + ": the actor belongs to another engine");
        EXPECT_FALSE(engine->hudActors->has(foreign->ID));
        EXPECT_EQ(engine->allActors->get(own->ID), own) << "another engine's actor took ours out";
        EXPECT_FALSE(foreign->recycled);
        EXPECT_EQ(foreign->view->parent(), nullptr) << "linked into one of our containers";

        auto ended = actorOf(*engine, 8);
        ended->destroy();
        args[0] = rt::Dynamic(rt::Ref<rt::Object>(ended));
        if (row.refusesEnded) {
            EXPECT_EQ(refusal(row.member, args), member + ": the actor has ended");
        } else {
            EXPECT_EQ(refusal(row.member, args), "");
        }
        EXPECT_FALSE(ended->recycled);
        EXPECT_FALSE(engine->hudActors->has(ended->ID));
    }
}

TEST_F(ActorOwnerLinksTest, AnotherEnginesOrAnEndedRegionIsRefused) {
    auto foreign = Region::create(other.get(), 1, 1, rt::Dynamic(), platform::geom::Rectangle(0, 0, 10, 10));
    EXPECT_EQ(refusal("addRegion", {rt::Dynamic(rt::Ref<rt::Object>(foreign))}),
              "Engine.addRegion: the actor belongs to another engine");
    auto ended = Region::create(engine.get(), 1, 1, rt::Dynamic(), platform::geom::Rectangle(0, 0, 10, 10));
    ended->destroy();
    EXPECT_EQ(refusal("addRegion", {rt::Dynamic(rt::Ref<rt::Object>(ended))}), "Engine.addRegion: the actor has ended");
    EXPECT_TRUE(engine->regions->values().empty());
    for (const auto& r : {foreign, ended}) r->destroy();
}

}  // namespace
