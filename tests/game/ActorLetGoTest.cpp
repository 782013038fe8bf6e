#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AddressReuse.h"
#include "game/movement/RiderFixture.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

using com::brevant::models::Actor;

// Every game behaviour class that belongs to an actor, as registered.
std::vector<std::string> actorBehaviourClasses() {
    const rt::Class* base = rt::findClass("com.brevant.behavior.ActorScript");
    std::vector<std::string> out;
    for (const std::string& n : rt::classNames()) {
        const rt::Class* c = rt::findClass(n);
        if (n.rfind("scripts.", 0) == 0 && c && c->isA(base)) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each field of the actor as text: what a behaviour that followed a stale
// pointer into it would change.
std::vector<std::string> fieldsOf(const rt::Ref<Actor>& a) {
    std::vector<std::string> out;
    for (const std::string& f : rt::fieldNames(a)) out.push_back(f + "=" + rt::getField(a, f).toText());
    return out;
}

class ActorLetGoTest : public RiderFixture {
protected:
    // The behaviour made by name for an actor only it holds, enabled; then its
    // "actor" written null by name, which lets the actor go.
    rt::Ref<rt::Object> letGo(const std::string& cls, rt::Ref<Actor> owner) {
        std::weak_ptr<Actor> gone = owner;
        rt::Ref<rt::Object> made = rt::createInstance(cls, {0, rt::Dynamic(rt::Ref<rt::Object>(owner)), rt::Dynamic(rt::Ref<rt::Object>(engine))});
        owner.reset();
        auto script = std::dynamic_pointer_cast<Script>(made);
        if (!script) return nullptr;
        auto wrapper = std::make_shared<Behavior>();
        wrapper->enabled = true;
        wrapper->name = cls;
        script->wrapper = wrapper;
        rt::setField(made, "actor", rt::Dynamic());
        EXPECT_TRUE(gone.expired()) << "the behaviour alone held its actor";
        EXPECT_TRUE(rt::getField(made, "actor").isNull());
        return made;
    }

    // init, then the step listeners init filed, then the by-name step and every
    // custom event. A call may fail by name; it never follows the freed actor.
    void stepAndSendEvents(const rt::Ref<rt::Object>& b) {
        engine->whenUpdatedListeners = rt::Array::make();
        engine->whenDrawingListeners = rt::Array::make();
        auto call = [&](const std::string& m, const rt::Args& args) {
            try {
                rt::callMethod(b, m, args);
            } catch (const rt::TextError& e) {
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << m << ": " << e.what();
            }
        };
        call("init", {});
        for (int step = 0; step < 2; ++step) {
            for (const auto& list : {engine->whenUpdatedListeners, engine->whenDrawingListeners})
                for (int i = 0; i < list->length(); ++i)
                    if (list->get(i).isFunction()) list->get(i).function().call({10, rt::Dynamic()});
            for (const char* m : {"onUpdate", "update"})
                if (rt::hasMethod(b, m)) call(m, {10, rt::Dynamic()});
        }
        for (const std::string& m : b->getClass()->methodNames())
            if (m.rfind("_customEvent_", 0) == 0) call(m, {});
        runTasks();
    }
};

// A behaviour whose actor is written null by name, then stepped and sent its
// custom events, does nothing with the actor it let go: under the sanitizers
// its freed memory is never read, and with another actor made where it was
// that actor is left as it was made.
TEST_F(ActorLetGoTest, ABehaviourWhoseActorIsWrittenNullFollowsNoFreedActor) {
    const std::vector<std::string> classes = actorBehaviourClasses();
    for (const char* known : {"scripts.Design_1_1_INPUT", "scripts.Design_5_5_PHYSIC", "scripts.Design_49_49_ANIM",
                              "scripts.Design_50_50_SOUND", "scripts.Design_57_57_GRIND", "scripts.Design_61_61_TRICKS",
                              "scripts.Design_85_85_BAIL", "scripts.Design_96_96_TIMER", "scripts.Design_106_106_NEWMASK",
                              "scripts.Design_111_111_GAP", "scripts.Design_112_112_REPLAY", "scripts.ActorEvents_36",
                              "scripts.ActorEvents_71", "scripts.ActorEvents_101", "scripts.ActorEvents_187"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), known), classes.end()) << known;
    auto block = std::make_unique<AddressReuse<sizeof(Actor)>>();
    for (const std::string& cls : classes) {
        SCOPED_TRACE(cls);
        ::testing::internal::CaptureStdout();
        // On the heap, where the sanitizers see a read of the freed actor.
        if (auto b = letGo(cls, std::make_shared<Actor>())) stepAndSendEvents(b);
        // In a block where another actor is then made, as a normal allocator would.
        rt::Ref<rt::Object> b = letGo(cls, block->make<Actor>());
        auto witness = block->make<Actor>();
        const std::vector<std::string> before = fieldsOf(witness);
        if (b) stepAndSendEvents(b);
        traces += ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(fieldsOf(witness), before) << "the behaviour changed the actor made where its own was";
        b.reset();
        witness.reset();
    }
}

// A behaviour's shout by name, answered by a function that writes the
// behaviour's "actor" null: the actor, which only the behaviour held, stays
// whole until the shout has visited its behaviours, and goes after.
TEST_F(ActorLetGoTest, AShoutAnsweredByLettingTheActorGoEndsWhole) {
    auto owner = std::make_shared<Actor>();
    std::weak_ptr<Actor> gone = owner;
    rt::Ref<rt::Object> gap =
        rt::createInstance("scripts.Design_111_111_GAP", {0, rt::Dynamic(rt::Ref<rt::Object>(owner)), rt::Dynamic()});
    auto wrapper = std::make_shared<Behavior>();
    wrapper->enabled = true;
    wrapper->name = "GAP";
    wrapper->script = std::dynamic_pointer_cast<Script>(gap);
    owner->behaviors = std::make_shared<com::brevant::behavior::BehaviorManager>();
    owner->behaviors->add(wrapper);
    // A second behaviour for the shout to visit after the first answered.
    auto second = std::make_shared<Behavior>();
    second->name = "OTHER";
    owner->behaviors->add(second);
    std::weak_ptr<rt::Object> weak = gap;
    rt::setField(gap, "_imgInstIcon", rt::Function([weak](const rt::Args&) {
                     if (auto g = weak.lock()) rt::setField(g, "actor", rt::Dynamic());
                     return rt::Dynamic();
                 }));
    owner.reset();
    EXPECT_NO_THROW(rt::callMethod(gap, "shout", {"_imgInstIcon", rt::Dynamic()}));
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(rt::getField(gap, "actor").isNull());
}

// A shout to an actor whose first behaviour answers by writing the actor's "behaviors" null by
// name: the manager, which only that field held, stays whole until the shout has visited every
// behaviour, and goes after.
TEST_F(ActorLetGoTest, AShoutAnsweredByWritingTheActorsBehaviorsVisitsEveryBehaviour) {
    auto owner = std::make_shared<Actor>();
    owner->behaviors = std::make_shared<com::brevant::behavior::BehaviorManager>();
    std::weak_ptr<com::brevant::behavior::BehaviorManager> manager = owner->behaviors;
    std::vector<std::string> answered;
    std::weak_ptr<Actor> weakOwner = owner;
    for (const char* name : {"FIRST", "SECOND"}) {
        rt::Ref<rt::Object> gap = rt::createInstance(
            "scripts.Design_111_111_GAP", {0, rt::Dynamic(rt::Ref<rt::Object>(owner)), rt::Dynamic()});
        auto wrapper = std::make_shared<Behavior>();
        wrapper->enabled = true;
        wrapper->name = name;
        wrapper->script = std::dynamic_pointer_cast<Script>(gap);
        owner->behaviors->add(wrapper);
        const std::string who = name;
        rt::setField(gap, "_imgInstIcon", rt::Function([&answered, weakOwner, who](const rt::Args&) {
                         answered.push_back(who);
                         if (auto o = weakOwner.lock(); o && who == "FIRST")
                             rt::setField(rt::Ref<rt::Object>(o), "behaviors", rt::Dynamic());
                         return rt::Dynamic();
                     }));
    }
    EXPECT_NO_THROW(rt::callMethod(rt::Ref<rt::Object>(owner), "shout", {"_imgInstIcon", rt::Dynamic()}));
    EXPECT_EQ(answered, (std::vector<std::string>{"FIRST", "SECOND"}));
    EXPECT_EQ(owner->behaviors, nullptr);
    EXPECT_TRUE(manager.expired());
}

}  // namespace
