// The places where the engine calls what a script gave it, and what a script
// may do inside such a call, all by name as a script does it.
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineStage.h"
#include "../world/PopulatedWorld.h"
#include "Sites.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/Actor.h"
#include "platform/backend/Application.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/BitmapData.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/system/FrameClock.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/system/URLLoader.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_reentry {

namespace {

// Builds the tables that a re-entry sweep runs from: sites, each a place where the engine calls
// back into a script, and disruptions, each something the script does during that call. A site's
// arm step files c.hook with the engine, its reach step then drives the engine until the hook is
// called, and its last two functions pick out the actors concerned and name the fields the caller
// is walking. Arming has to come before reaching. Ctx carries the state between the steps: the
// hook, the call count, the subject and the other party. The last table nests disruptions inside a
// second engine update or world step.
constexpr int BALL_TYPE = 12;
// Scene numbers for the disruptions: LOADING goes to switchScene and Engine.begin, YARD to
// Engine.loadScene.
constexpr int LOADING = 4;
constexpr int YARD = 5;
// Group numbers without the offset; the scene collision site adds Actor::GROUP_OFFSET before it
// hands them to the script.
constexpr int BALL_GROUP = 4;
constexpr int TERRAIN_GROUP = 1;
constexpr int TONE = 5;

// A null object gives back null instead of reaching the runtime, so a step on a part that is gone
// does nothing. A TextError from the member itself passes through to the caller.
rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    if (!o) return rt::Dynamic();
    return rt::callMethod(o, member, args);
}

// The class is looked up by name at each call and dereferenced at once, so it has to be registered
// before any site is armed.
rt::Dynamic statics(const char* member, const rt::Args& args = {}) {
    return rt::callStatic(*rt::findClass(scriptClass()), member, args);
}

// Asked for at each use instead of being cached, because some disruptions put another engine in
// place or drop the holds on it.
rt::Ref<rt::Object> eng() { return EngineStage::engine(); }

rt::Dynamic ball(Ctx& c) { return rt::Dynamic(c.part("ball")); }

// A listener filed by the scene script, as a scene behaviour files it.
void file(Ctx& c, const char* member, const rt::Args& before) {
    // The hook always goes last. With {ball(c)} the script gets (ball, hook), with {} just (hook),
    // and with {rt::Dynamic()} it gets (null, hook), which files for the engine itself and not for
    // an actor.
    rt::Args args = before;
    args.push_back(rt::Dynamic(c.hook));
    call(c.part("script"), member, args);
}

// Takes both parties from the event object a collision listener gets first. A field that cannot be
// read ends the search quietly: a subject already stored stays, and a party not found falls back
// to the ball or the crate in subjectOf and otherOf.
void collisionParties(Ctx& c, const rt::Args& a) {
    if (a.empty() || !a[0].isObject() || !a[0].object()) return;
    try {
        if (auto t = rt::getField(a[0].object(), "thisActor").object()) c.subject = t;
        if (auto o = rt::getField(a[0].object(), "otherActor").object()) c.other = o;
    } catch (const rt::TextError&) {
    }
}

// The first argument that has a die method counts as the actor; nulls, numbers and other objects
// are passed over. If none fits, c.other keeps what it had.
void actorParty(Ctx& c, const rt::Args& a) {
    for (const rt::Dynamic& v : a)
        if (v.isObject() && v.object() && rt::hasMethod(v.object(), "die")) {
            c.other = v.object();
            return;
        }
}

// Leaves the parties alone, so a subject set by the reach step stands, and otherwise the ball and
// the crate serve.
void noParties(Ctx&, const rt::Args&) {}
// site() puts this into every entry, between the reach step and the parties.
rt::Dynamic none(Ctx&, const rt::Args&) { return rt::Dynamic(); }
// For sites whose reach step hands the hook over itself, such as runLater. Arming such a site
// again, as the listener replacing disruption does, therefore files nothing.
void noArm(Ctx&) {}

// Frames until the hook has been called, at most n.
void framesUntilCalled(Ctx& c, int n) {
    // The count is tested before each frame, so a hook already called by the reach step costs no
    // frame here. The two frames afterwards let the engine run on with whatever the hook left
    // behind. With n = 4 and a call in the second frame, 2 + 2 frames run; with no call at all, 4
    // + 2.
    for (int i = 0; i < n && c.calls == 0; ++i) EngineStage::frame();
    EngineStage::frames(2);
}

// The ball pushed against the left wall, so the next steps collide.
void pushBallToWall(Ctx& c) {
    auto b = c.part("ball");
    // The position is set before the speed: the ball starts near the wall at x = 34 and then heads
    // left at 20.
    call(b, "setX", {34.0});
    call(b, "setXVelocity", {-20.0});
}

// The engine's physics turned on and given the populated world to step, as
// a script writes engine.world; the world's factory reached through it.
void giveEngineTheWorld(Ctx& c) {
    rt::setStatic(*rt::findClass(engineClass()), "NO_PHYSICS", false);
    // The engine has to take its hold before the two drops below, or the world would go away with
    // its last one.
    rt::setField(eng(), "world", rt::Dynamic(c.part("world")));
    // From now on the engine holds the world, and nothing else does.
    c.world->dropParts();
    c.world->dropWorld();
    // A region with its body in that world, for what a script does to regions inside the step.
    c.parts["region"] = statics("createBoxRegion", {40.0, 40.0, 120.0, 80.0}).object();
}

// Walks from the world to its contact manager to its factory. A null at any link gives null, which
// armWorldFactory turns into an error.
rt::Ref<rt::Object> factoryOf(const rt::Ref<rt::Object>& world) {
    auto manager = world ? rt::getField(world, "m_contactManager").object() : nullptr;
    return manager ? rt::getField(manager, "m_contactFactory").object() : nullptr;
}

// Every creation (or destruction) function of the world's factory runs the hook first.
void armWorldFactory(Ctx& c, bool creation) {
    auto factory = factoryOf(c.part("world"));
    // Without a factory the hook could never be called, and the case would look like a site that
    // was merely not reached, so it stops here instead.
    if (!factory) throw rt::TextError("the world has no contact factory");
    // Copied so that the wrappers hold the function itself and not the Ctx. A later change of
    // c.hook does not reach them.
    rt::Function hook = c.hook;
    // The two functions arrive by value, so the lambda can swap one for its wrapper and register
    // the pair again for the same two shape types a and b.
    sweep_world::eachRegister(factory, [&](rt::Dynamic create, rt::Dynamic destroy, int a, int b) {
        rt::Function oc = create.isFunction() ? create.function() : rt::Function();
        rt::Function od = destroy.isFunction() ? destroy.function() : rt::Function();
        // A pair of types with no creation function keeps its empty entry; a wrapper there would
        // have nothing to create the contact with.
        if (creation && !oc.isNull()) {
            // The hook runs first, so the disruption strikes before the new contact exists. The
            // original's result has to be returned, since the world goes on to use that contact.
            create = rt::Dynamic(rt::Function([hook, oc](const rt::Args& args) {
                hook(args);
                return oc(args);
            }));
        } else if (!creation) {
            // Wrapped even where there is no destruction function, so the hook still hears of the
            // contact's end; the original is then called only if there is one.
            destroy = rt::Dynamic(rt::Function([hook, od](const rt::Args& args) {
                hook(args);
                if (!od.isNull()) od(args);
                return rt::Dynamic();
            }));
        }
        // addType takes both functions at once, so the one that was not wrapped is passed back
        // unchanged.
        rt::callMethod(factory, "addType", {create, destroy, a, b});
    });
}

// A new ball dropped onto the box the world's ball rests on: a new pair.
void dropBall(Ctx& c) {
    auto def = rt::createInstance("physics.dynamics.PhBodyDef", {});
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
    // With the radius of 0.5 given below, the circle starts out spanning y from 1.1 to 2.1.
    rt::setField(def, "position", rt::Dynamic(rt::createInstance("physics.common.math.PhVec2", {0.0, 1.6})));
    auto b = call(c.part("world"), "createBody", {rt::Dynamic(def)}).object();
    if (b)
        call(b, "createFixture2",
             {rt::Dynamic(rt::createInstance("physics.collision.shapes.PhCircleShape", {0.5})), 1.0});
}

// The stage rendered as the window's loop renders it, into its frame. Only
// the loop renders the stage, never inside a render: a script cannot.
void renderStage() {
    // Guards against a render inside a render. When the hook runs from a pass and makes the same
    // call again, the reach step comes back here, and the nested call returns without drawing.
    static bool rendering = false;
    auto stage = platform::backend::Application::stage();
    if (!stage || rendering) return;
    auto frame = platform::backend::Application::lastFrame();
    // Without a previous frame to draw into, a bitmap of the stage's size is made; max keeps each
    // side at 1 or more when the stage has no size yet.
    if (!frame)
        frame = platform::media::BitmapData::create(std::max(1, stage->stageWidth), std::max(1, stage->stageHeight),
                                                    false, 0);
    rendering = true;
    // Clears the flag on every way out, including a TextError thrown by the hook. If it stayed
    // set, each later renderStage would return at once and the pass would not be called again.
    struct Done {
        ~Done() { rendering = false; }
    } done;
    stage->render(*frame);
}

// The counterpart of framesUntilCalled for functions called by drawing: each frame is followed by
// a render. One more of both follows the call, so with a call in the first render two frames and
// two renders run.
void rendersUntilCalled(Ctx& c, int n) {
    for (int i = 0; i < n && c.calls == 0; ++i) {
        EngineStage::frame();
        renderStage();
    }
    EngineStage::frame();
    renderStage();
}

// A display list listener that runs the hook, as the engine's own listeners run a script's functions.
platform::events::Listener hearing(Ctx& c) {
    // The hook is copied into the listener and called with no arguments, so the event tells
    // nothing about the parties; these sites use noParties.
    rt::Function hook = c.hook;
    return platform::events::makeListener([hook](platform::events::Event&) { hook({}); });
}

// Null for a null object and for anything that is not an Actor, which is why each caller tests the
// result before using it.
std::shared_ptr<platform::display::DisplayObject> viewOf(const rt::Ref<rt::Object>& actor) {
    auto a = std::dynamic_pointer_cast<com::brevant::models::Actor>(actor);
    return a ? a->view : nullptr;
}

// The ball's node taken off its layer and put back where it was: it leaves the stage and comes back.
void reAdd(Ctx& c) {
    // This hold keeps the node alive between the removal and the adding, when its parent no longer
    // has it.
    auto v = viewOf(c.part("ball"));
    auto parent = v ? v->parent() : nullptr;
    if (!parent) return;
    // The index is only known while the node is still a child, so it is read before the removal.
    const int at = parent->getChildIndex(v);
    parent->removeChild(v);
    // A listener called by the removal may take away siblings too, leaving the old index past the
    // end. With at = 3 and 2 children left, the node goes in at 2.
    parent->addChildAt(v, std::min(at, parent->numChildren()));
}

// Drives the frame clock and the stage's enterFrame directly, so the hook is reached from the
// display list's own walk. One full engine frame follows to run over what the hook changed.
void stageFrames(Ctx& c, int n) {
    for (int i = 0; i < n && c.calls == 0; ++i) {
        platform::system::FrameClock::advanceFrame();
        // The stage is fetched again at each turn, since the hook may have changed what the
        // application holds.
        if (auto stage = platform::backend::Application::stage()) stage->enterFrame();
    }
    EngineStage::frames(1);
}

// The engine's own update, a method's function value, filed as a listener
// before the hook: the hook runs inside the nested Engine.update.
void fileEngineUpdate(Ctx& c, const char* member, const rt::Dynamic& actor) {
    // Filed through the same member and for the same actor as the hook, so both land in one list
    // with the update ahead of the hook.
    call(c.part("script"), member, {actor, rt::getField(eng(), "update")});
    file(c, member, {actor});
}

// Followed pairs an object with the name of the field the engine is walking. The disruptions that
// write these fields take their targets from here.
Followed engineLists(const char* list) { return {{eng(), list}}; }

// The ball's own list, together with the engine's allActors, which leads to the ball.
Followed actorLists(Ctx& c, const char* list) { return {{c.part("ball"), list}, {eng(), "allActors"}}; }

// Takes the parts in which the sites of this table differ and fills in the rest: a false flag and
// none.
Site site(const char* name, std::function<void(Ctx&)> arm, std::function<void(Ctx&)> reach,
          std::function<void(Ctx&, const rt::Args&)> parties, std::function<Followed(Ctx&)> followed) {
    return {name, false, std::move(arm), std::move(reach), none, std::move(parties), std::move(followed)};
}

} // namespace

// Built once, on the first call, and shared after that. The lambdas capture nothing and get
// everything through Ctx, so one table serves every case; the followed objects are looked up when
// asked for, not when the table is made.
const std::vector<Site>& engineSites() {
    static const std::vector<Site> list = {
        site("the engine's update listener", [](Ctx& c) { file(c, "addWhenUpdatedListener", {rt::Dynamic()}); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx&) { return engineLists("whenUpdatedListeners"); }),
        site("the engine's drawing listener", [](Ctx& c) { file(c, "addWhenDrawingListener", {rt::Dynamic()}); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx&) { return engineLists("whenDrawingListeners"); }),
        site("an actor's update listener", [](Ctx& c) { file(c, "addWhenUpdatedListener", {ball(c)}); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx& c) { return actorLists(c, "whenUpdatedListeners"); }),
        site("an actor's drawing listener", [](Ctx& c) { file(c, "addWhenDrawingListener", {ball(c)}); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx& c) { return actorLists(c, "whenDrawingListeners"); }),
        site("an actor's collision listener", [](Ctx& c) { file(c, "addCollisionListener", {ball(c)}); },
             [](Ctx& c) {
                 pushBallToWall(c);
                 // More frames than the plain update listeners get, as the ball first has to
                 // travel and a step has to find the collision.
                 framesUntilCalled(c, 12);
             },
             collisionParties,
             [](Ctx& c) -> Followed {
                 return {{c.part("ball"), "collisionListeners"}, {eng(), "collisionPairs"}, {eng(), "allActors"}};
             }),
        site("a scene's collision listener",
             [](Ctx& c) {
                 // Scene listeners are filed by a pair of groups, each shifted by GROUP_OFFSET.
                 // The script thus gets (offset + 4, offset + 1, hook), the ball's group against
                 // the terrain's.
                 file(c, "addSceneCollisionListener",
                      {com::brevant::models::Actor::GROUP_OFFSET + BALL_GROUP,
                       com::brevant::models::Actor::GROUP_OFFSET + TERRAIN_GROUP});
             },
             [](Ctx& c) {
                 pushBallToWall(c);
                 framesUntilCalled(c, 12);
             },
             collisionParties,
             [](Ctx&) -> Followed {
                 return {{eng(), "collisionListeners"}, {eng(), "collisionPairs"}, {eng(), "groups"}};
             }),
        site("an actor's position listener", [](Ctx& c) { file(c, "addActorPositionListener", {ball(c)}); },
             [](Ctx& c) {
                 // The listener answers to a change of position, so the ball is moved away first
                 // and the frames then let the engine notice.
                 call(c.part("ball"), "setX", {300.0});
                 framesUntilCalled(c, 4);
             },
             noParties, [](Ctx& c) { return actorLists(c, "positionListeners"); }),
        site("an actor's position listener while its tweens run",
             [](Ctx& c) { file(c, "addActorPositionListener", {ball(c)}); },
             [](Ctx& c) {
                 auto b = c.part("ball");
                 // Three tweens of 0.2 each run on the same ball, so the position listener is
                 // called while movement, rotation and fading are all under way.
                 call(b, "moveTo", {400.0, 300.0, 0.2, rt::Dynamic()});
                 call(b, "spinTo", {90.0, 0.2, rt::Dynamic()});
                 call(b, "fadeTo", {0.2, 0.2, rt::Dynamic()});
                 framesUntilCalled(c, 6);
                 // The hook may kill the ball early in the tweens. These extra frames carry on
                 // past that point with whatever tweens are left.
                 EngineStage::frames(12);
             },
             noParties, [](Ctx& c) { return actorLists(c, "positionListeners"); }),
        site("a behaviour's property change listener",
             [](Ctx& c) { file(c, "addPropertyChangeListener", {"Heard", rt::Dynamic()}); },
             [](Ctx& c) { call(c.part("script"), "propertyChanged", {"Heard", 1}); }, noParties,
             [](Ctx& c) -> Followed { return {{c.part("script"), "propertyChangeListeners"}}; }),
        site("an actor's killed listener", [](Ctx& c) { file(c, "addWhenKilledListener", {ball(c)}); },
             [](Ctx& c) {
                 // The hook may be called inside die itself or in a later frame. The loop covers
                 // both, as it runs no frame once the count is above zero.
                 call(c.part("ball"), "die");
                 framesUntilCalled(c, 3);
             },
             noParties, [](Ctx& c) { return actorLists(c, "whenKilledListeners"); }),
        site("a type's created listener",
             [](Ctx& c) { file(c, "addWhenTypeGroupCreatedListener", {statics("getActorType", {BALL_TYPE})}); },
             [](Ctx& c) {
                 // A new actor of the listened type is what sets the listener off. actorParty then
                 // finds it among the arguments, so killing the other party strikes the actor just
                 // being created and not the crate.
                 statics("createActor", {statics("getActorType", {BALL_TYPE}), 200.0, 200.0, 0});
                 framesUntilCalled(c, 2);
             },
             actorParty, [](Ctx&) { return engineLists("whenTypeGroupCreatedListeners"); }),
        site("a type's killed listener",
             [](Ctx& c) { file(c, "addWhenTypeGroupKilledListener", {statics("getActorType", {BALL_TYPE})}); },
             [](Ctx& c) {
                 call(c.part("ball"), "die");
                 framesUntilCalled(c, 3);
             },
             actorParty, [](Ctx&) { return engineLists("whenTypeGroupDiesListeners"); }),
        site("a delayed call (runLater)", noArm,
             [](Ctx& c) {
                 // Nothing was armed, so the hook itself goes in as the function to call. The null
                 // last argument ties the call to no actor, unlike the periodic one below.
                 statics("runLater", {10.0, rt::Dynamic(c.hook), rt::Dynamic()});
                 framesUntilCalled(c, 4);
             },
             noParties, [](Ctx&) { return engineLists("tasks"); }),
        site("an actor's periodic call (runPeriodically)", noArm,
             [](Ctx& c) {
                 // Tied to the ball, so killing the subject inside the call also strikes the actor
                 // the task belongs to. Being periodic, it may call the hook again in the frames
                 // that follow.
                 statics("runPeriodically", {10.0, rt::Dynamic(c.hook), ball(c)});
                 framesUntilCalled(c, 4);
             },
             noParties, [](Ctx&) { return engineLists("tasks"); }),
        site("a behaviour's event by shout",
             [](Ctx& c) { rt::setField(c.part("hearing"), "_Heard", rt::Dynamic(c.hook)); },
             [](Ctx& c) { call(c.part("ball"), "shout", {"_customEvent_heard", rt::Dynamic()}); }, noParties,
             [](Ctx& c) -> Followed { return {{c.part("ball"), "behaviors"}, {c.part("hearing"), "_Heard"}}; }),
        site("a behaviour's event by say",
             [](Ctx& c) { rt::setField(c.part("hearing"), "_Heard", rt::Dynamic(c.hook)); },
             [](Ctx& c) {
                 // The same event as the shout above, but addressed to one behaviour by its name.
                 call(c.part("ball"), "say", {EngineStage::hearingName(), "_customEvent_heard", rt::Dynamic()});
             },
             noParties,
             [](Ctx& c) -> Followed { return {{c.part("ball"), "behaviors"}, {c.part("hearing"), "_Heard"}}; }),
        site("the game's player: a shout meets a script's behaviour before the game's",
             [](Ctx& c) { rt::setField(c.part("playerHearing"), "_Heard", rt::Dynamic(c.hook)); },
             [](Ctx& c) {
                 // Set by hand because noParties stores nothing; otherwise subjectOf would fall
                 // back to the first ball and the disruptions would miss the player.
                 c.subject = c.part("ball2");
                 call(c.part("ball2"), "shout", {"_customEvent_bail", rt::Dynamic()});
                 EngineStage::frames(2);
             },
             noParties,
             [](Ctx& c) -> Followed {
                 return {{c.part("ball2"), "behaviors"}, {c.part("ball2"), "whenUpdatedListeners"}};
             }),
        site("the game's player: an update listener after its behaviours' own",
             [](Ctx& c) { file(c, "addWhenUpdatedListener", {rt::Dynamic(c.part("ball2"))}); },
             [](Ctx& c) {
                 c.subject = c.part("ball2");
                 framesUntilCalled(c, 4);
             },
             noParties,
             [](Ctx& c) -> Followed {
                 return {{c.part("ball2"), "behaviors"}, {c.part("ball2"), "whenUpdatedListeners"}};
             }),
        site("a key's pressed listener", [](Ctx& c) { file(c, "addAnyKeyPressedListener", {}); },
             [](Ctx& c) {
                 com::brevant::Input::onKeyDown(platform::events::KeyboardEvent("keyDown", true, false, 37, 37));
                 framesUntilCalled(c, 2);
                 // Input is static and outlives the case, so the key is released again and does
                 // not stay down for whatever runs next.
                 com::brevant::Input::onKeyUp(platform::events::KeyboardEvent("keyUp", true, false, 37, 37));
             },
             noParties, [](Ctx&) { return engineLists("whenAnyKeyPressedListeners"); }),
        site("the mouse's pressed listener", [](Ctx& c) { file(c, "addMousePressedListener", {}); },
             [](Ctx& c) {
                 com::brevant::Input::onMouseDown(platform::events::MouseEvent(platform::events::MouseEvent::MOUSE_DOWN));
                 framesUntilCalled(c, 3);
                 // Released for the same reason as the key above.
                 com::brevant::Input::onMouseUp(platform::events::MouseEvent(platform::events::MouseEvent::MOUSE_UP));
             },
             noParties, [](Ctx&) { return engineLists("whenMousePressedListeners"); }),
        site("the focus listener", [](Ctx& c) { file(c, "addFocusChangeListener", {}); },
             [](Ctx&) {
                 call(eng(), "onFocusLost", {rt::Dynamic()});
                 EngineStage::frames(2);
             },
             noParties, [](Ctx&) { return engineLists("whenFocusChangedListeners"); }),
        site("the pause listener", [](Ctx& c) { file(c, "addPauseListener", {}); },
             [](Ctx&) {
                 statics("pause");
                 EngineStage::frames(1);
                 // One frame runs paused and one after resuming, so a change made by the hook
                 // during the pause is met in both states.
                 statics("unpause");
                 EngineStage::frames(1);
             },
             noParties, [](Ctx&) { return engineLists("whenPausedListeners"); }),
        site("a sound's completion listener", [](Ctx& c) { file(c, "addSoundListener", {0}); },
             [](Ctx&) {
                 // The listener is filed with 0, the sound plays on channel 0 and the finish is
                 // reported for 0; the three have to agree for the hook to be called.
                 statics("playSoundOnChannel", {statics("getSound", {TONE}), 0});
                 EngineStage::frames(1);
                 // The mixer's completion, as the frame loop delivers it.
                 call(eng(), "soundFinished", {0});
                 EngineStage::frames(1);
             },
             noParties, [](Ctx&) -> Followed { return {{eng(), "soundListeners"}, {eng(), "channels"}}; }),
        site("a creation function of the world the engine steps",
             [](Ctx& c) {
                 giveEngineTheWorld(c);
                 armWorldFactory(c, true);
             },
             [](Ctx& c) {
                 // Pairs already touching have their contacts, so the creation functions run only
                 // for a new pair; the extra ball supplies one.
                 dropBall(c);
                 framesUntilCalled(c, 4);
             },
             noParties, [](Ctx&) -> Followed { return {{eng(), "world"}}; }),
        site("a creation function in the continuous pass of the world the engine steps",
             [](Ctx& c) {
                 giveEngineTheWorld(c);
                 armWorldFactory(c, true);
             },
             [](Ctx& c) {
                 // A bullet resting just above the world's ball, paired with it, then fired down
                 // through it: the engine's step meets the ball in its continuous pass and pairs anew.
                 rt::setStatic(*rt::findClass("physics.dynamics.PhWorld"), "m_continuousPhysics", true);
                 auto def = rt::createInstance("physics.dynamics.PhBodyDef", {});
                 rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
                 // With a radius of 0.1 the bullet spans y from 2.55 to 2.75.
                 rt::setField(def, "position", rt::Dynamic(rt::createInstance("physics.common.math.PhVec2", {0.0, 2.65})));
                 rt::setField(def, "bullet", true);
                 auto b = call(c.part("world"), "createBody", {rt::Dynamic(def)}).object();
                 if (!b) return;
                 call(b, "createFixture2",
                      {rt::Dynamic(rt::createInstance("physics.collision.shapes.PhCircleShape", {0.1})), 1.0});
                 // The subject is kept as a weak reference, so the bullet counts as the subject
                 // without being held alive by the case.
                 c.subject = b;
                 // The first pairing is not the call this site is about.
                 c.fired = true;
                 EngineStage::frame();
                 c.fired = false;
                 // The pairing frame above may have called the hook already. Unless the count goes
                 // back to zero, framesUntilCalled would skip its loop and not wait for the call
                 // in the continuous pass.
                 c.calls = 0;
                 // A speed of 600 asks for 10 units in a step of 1/60, so a test made only where
                 // the step ends could miss the ball in between.
                 call(b, "setLinearVelocity", {rt::Dynamic(rt::createInstance("physics.common.math.PhVec2", {0.0, -600.0}))});
                 // From here the world holds the bullet alone.
                 b = nullptr;
                 framesUntilCalled(c, 3);
             },
             noParties, [](Ctx&) -> Followed { return {{eng(), "world"}}; }),
        site("a destruction function of the world the engine steps",
             [](Ctx& c) {
                 giveEngineTheWorld(c);
                 armWorldFactory(c, false);
             },
             [](Ctx& c) {
                 // The ball leaves the box it rests on: their contact ends in the engine's step.
                 call(c.part("ballBody"), "setPosition", {rt::Dynamic(rt::createInstance(
                                                              "physics.common.math.PhVec2", {8.0, 8.0}))});
                 framesUntilCalled(c, 4);
             },
             noParties, [](Ctx&) -> Followed { return {{eng(), "world"}}; }),
        site("a web page's reply callback (visitURL)",
             [](Ctx& c) {
                 // The server has to outlive the arm step, since the request is only made in the
                 // reach step; c.keep holds it without knowing its type.
                 c.keep = std::make_shared<LoopbackHttpServer>(
                     [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{200, "hello", 0}; });
             },
             [](Ctx& c) {
                 // The cast relies on the arm step having stored exactly this type. The local hold
                 // also keeps this server running if the hook arms the site again and c.keep gets
                 // another one.
                 auto server = std::static_pointer_cast<LoopbackHttpServer>(c.keep);
                 statics("visitURL", {server->url("/hello"), rt::Dynamic(c.hook)});
                 // The reply comes back at the start of a later frame, as the window's loop delivers it.
                 for (int i = 0; i < 400 && c.calls == 0; ++i) {
                     platform::system::URLLoader::deliverCompletions();
                     EngineStage::frame();
                     // Sleeps 1 ms only while still waiting, so the wait gives up after 400 turns,
                     // at least 0.4 seconds. Once the hook has been called there is nothing to
                     // wait for.
                     if (c.calls == 0) usleep(1000);
                 }
                 EngineStage::frames(2);
             },
             noParties, [](Ctx&) { return engineLists("gameAttributes"); }),
        site("a store's save callback", noArm,
             [](Ctx& c) {
                 // The hook is handed over with the request, and a single frame follows without
                 // any waiting loop.
                 statics("saveGame", {"reentry", rt::Dynamic(c.hook)});
                 EngineStage::frames(1);
             },
             noParties, [](Ctx&) { return engineLists("gameAttributes"); }),
        site("a store's load callback", noArm,
             [](Ctx& c) {
                 // Asks for the same name that the save site writes.
                 statics("loadGame", {"reentry", rt::Dynamic(c.hook)});
                 EngineStage::frames(1);
             },
             noParties, [](Ctx&) { return engineLists("gameAttributes"); }),
        site("a PostProcess pass's render function (PostProcess.render)",
             [](Ctx& c) {
                 // The pass is held by its view while the view is in the display list.
                 auto pass = rt::createInstance("com.brevant.graphics.shaders.PostProcess",
                                                {"void main() { gl_FragColor = vec4(1.0); }", true});
                 // The hook takes the place of the render field on this one object; the class and
                 // other passes are untouched.
                 rt::setField(pass, "render", rt::Dynamic(c.hook));
                 call(pass, "enable");
                 c.parts["pass"] = pass;
                 // Something drawn over the pass, so the walk goes on past it after the call.
                 if (auto root = rt::getField(eng(), "root").object())
                     call(root, "addChild", {rt::Dynamic(rt::createInstance("platform.display.Sprite", {}))});
             },
             [](Ctx& c) { rendersUntilCalled(c, 3); }, noParties,
             [](Ctx&) -> Followed { return {{eng(), "root"}}; }),
        site("the stage's ENTER_FRAME listener",
             [](Ctx& c) {
                 // Dereferenced without a test, so the application has to have a stage before this
                 // site is armed.
                 platform::backend::Application::stage()->addEventListener(platform::events::Event::ENTER_FRAME,
                                                                         hearing(c));
             },
             [](Ctx& c) { stageFrames(c, 3); }, noParties, [](Ctx&) { return engineLists("allActors"); }),
        site("an actor's node's ENTER_FRAME listener",
             [](Ctx& c) {
                 if (auto v = viewOf(c.part("ball"))) v->addEventListener(platform::events::Event::ENTER_FRAME, hearing(c));
             },
             [](Ctx& c) {
                 c.subject = c.part("ball");
                 stageFrames(c, 3);
             },
             noParties, [](Ctx& c) { return actorLists(c, "whenUpdatedListeners"); }),
        site("an actor's node's ADDED_TO_STAGE listener",
             [](Ctx& c) {
                 // The ball's node is filed with the listener while it already has its place, so
                 // it is the later re-adding that sets the listener off.
                 if (auto v = viewOf(c.part("ball"))) v->addEventListener(platform::events::Event::ADDED_TO_STAGE, hearing(c));
             },
             [](Ctx& c) {
                 c.subject = c.part("ball");
                 // The hook runs from inside addChildAt, while the parent is still taking the node
                 // in.
                 reAdd(c);
                 EngineStage::frames(1);
             },
             noParties, [](Ctx& c) { return actorLists(c, "whenUpdatedListeners"); }),
        site("an actor's node's REMOVED_FROM_STAGE listener",
             [](Ctx& c) {
                 if (auto v = viewOf(c.part("ball")))
                     v->addEventListener(platform::events::Event::REMOVED_FROM_STAGE, hearing(c));
             },
             [](Ctx& c) {
                 c.subject = c.part("ball");
                 // Here the hook runs from inside removeChild, before the node is put back, so it
                 // may change the parent's children while reAdd waits to use its index.
                 reAdd(c);
                 EngineStage::frames(1);
             },
             noParties, [](Ctx& c) { return actorLists(c, "whenUpdatedListeners"); }),
        site("the engine's update given as the engine's update listener",
             [](Ctx& c) { fileEngineUpdate(c, "addWhenUpdatedListener", rt::Dynamic()); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx&) { return engineLists("whenUpdatedListeners"); }),
        site("the engine's update given as an actor's drawing listener",
             [](Ctx& c) { fileEngineUpdate(c, "addWhenDrawingListener", ball(c)); },
             [](Ctx& c) { framesUntilCalled(c, 4); }, noParties,
             [](Ctx& c) { return actorLists(c, "whenDrawingListeners"); }),
    };
    return list;
}

namespace {

// The reference is weak: a subject that was never set or has since been freed gives the ball
// instead, which may itself be null.
rt::Ref<rt::Object> subjectOf(Ctx& c) {
    if (auto s = c.subject.lock()) return s;
    return c.part("ball");
}

// Falls back to the crate in the same way when no other party was stored or it is gone.
rt::Ref<rt::Object> otherOf(Ctx& c) {
    if (auto o = c.other.lock()) return o;
    return c.part("crate");
}

// The error is caught and reported for each actor, so when several are killed in a row one failure
// does not spare the rest. A null actor is passed over by call.
void kill(Ctx& c, const rt::Ref<rt::Object>& actor) {
    try {
        call(actor, "die");
    } catch (const rt::TextError& e) {
        c.say(std::string("  -> TextError: ") + e.what());
    }
}

} // namespace

// Each entry runs inside the hook and gets the case, the site and the arguments of the call.
// engineDeepDisruptions looks some of them up by name, so renaming an entry here means renaming it
// there too.
const std::vector<Disruption>& engineDisruptions() {
    static const std::vector<Disruption> list = {
        {"kills the subject", [](Ctx& c, const Site&, const rt::Args&) { kill(c, subjectOf(c)); }},
        {"kills the other party", [](Ctx& c, const Site&, const rt::Args&) { kill(c, otherOf(c)); }},
        {"kills every actor",
         [](Ctx& c, const Site&, const rt::Args&) {
             for (const char* p : {"ball", "ball2", "crate", "crate2"}) kill(c, c.part(p));
             // The other party may be an actor outside the four named parts, such as one just
             // created. If it is one of them, die is called on it a second time.
             kill(c, c.other.lock());
         }},
        {"lets go of the scene (engine.scene = null)",
         [](Ctx&, const Site&, const rt::Args&) { rt::setField(eng(), "scene", rt::Dynamic()); }},
        {"lets go of the engine, its last hold",
         [](Ctx& c, const Site&, const rt::Args&) {
             // The engine is held by the stage and by a static on each of two classes. All three
             // have to let go before it can be freed while its own call is still on the stack.
             c.stage->dropHolds();
             for (const char* cls : {engineClass(), scriptClass()}) {
                 try {
                     // Caught for each class, so a failure on the first does not leave the second
                     // one's hold in place.
                     rt::setStatic(*rt::findClass(cls), "engine", rt::Dynamic());
                 } catch (const rt::TextError& e) {
                     c.say(std::string("  -> TextError: ") + e.what());
                 }
             }
         }},
        {"runs the engine's frame", [](Ctx&, const Site&, const rt::Args&) { EngineStage::frame(); }},
        {"makes the same call again", [](Ctx& c, const Site& s, const rt::Args&) { s.reach(c); }},
        {"creates an actor",
         [](Ctx&, const Site&, const rt::Args&) {
             statics("createActor", {statics("getActorType", {BALL_TYPE}), 96.0, 96.0, 0});
         }},
        {"creates a region over the subject",
         [](Ctx& c, const Site&, const rt::Args&) {
             auto s = subjectOf(c);
             double x = s ? call(s, "getX").toNumber() : 96;
             double y = s ? call(s, "getY").toNumber() : 96;
             // The offset of 20 puts the subject's point inside the region. With no subject at
             // all, 96 and 96 give a region at 76, 76 that reaches to 156, 156.
             statics("createBoxRegion", {x - 20, y - 20, 80.0, 80.0});
         }},
        {"replaces the listener",
         [](Ctx& c, const Site& s, const rt::Args&) {
             // The old listener goes first, while its own call is still running, and the new one
             // is then filed into the emptied list.
             call(c.part("script"), "clearListeners");
             rt::Function keep = c.hook;
             // arm always files c.hook, so an idle function stands in for it during that one call.
             // The real hook is restored afterwards because reach steps such as runLater's read it
             // again.
             c.hook = rt::Function([](const rt::Args&) { return rt::Dynamic(); });
             s.arm(c);
             c.hook = keep;
         }},
        {"writes the fields the caller follows to null",
         [](Ctx& c, const Site& s, const rt::Args&) { writeFollowed(c, s, rt::Dynamic()); }},
        {"writes the fields the caller follows to another class's object",
         [](Ctx& c, const Site& s, const rt::Args&) { writeFollowed(c, s, rt::Dynamic(c.part("crate"))); }},
        {"switches the scene",
         [](Ctx&, const Site&, const rt::Args&) { statics("switchScene", {LOADING, rt::Dynamic(), rt::Dynamic()}); }},
        {"cleans the engine up (Engine.cleanup)", [](Ctx&, const Site&, const rt::Args&) { call(eng(), "cleanup"); }},
        {"loads the scene again (Engine.loadScene)",
         [](Ctx&, const Site&, const rt::Args&) { call(eng(), "loadScene", {YARD}); }},
        {"restarts the engine (Engine.begin)",
         [](Ctx&, const Site&, const rt::Args&) { call(eng(), "begin", {LOADING}); }},
        {"makes a new engine",
         [](Ctx&, const Site&, const rt::Args&) {
             rt::Ref<rt::Object> fresh = rt::createInstance(engineClass(), {});
             // From here the static is what keeps the new engine, as the local hold ends with this
             // function. The script class's own engine static is not written here.
             rt::setStatic(*rt::findClass(engineClass()), "engine", rt::Dynamic(fresh));
         }},
        {"raises the runtime's error",
         [](Ctx&, const Site&, const rt::Args&) { throw rt::TextError("a script's error inside the call"); }},
        {"shouts to the subject's behaviours",
         [](Ctx& c, const Site&, const rt::Args&) {
             // At the shout site this calls the same hook again from within itself, while the
             // outer shout is still walking the behaviours.
             call(subjectOf(c), "shout", {"_customEvent_heard", rt::Dynamic()});
         }},
        {"resizes a region (Region.setRegionSize)",
         [](Ctx& c, const Site&, const rt::Args&) {
             auto r = c.part("region");
             // Only sites that gave the engine the populated world have a region part, so the
             // others make one here.
             if (!r) r = statics("createBoxRegion", {40.0, 40.0, 120.0, 80.0}).object();
             // Grows the region from 120 by 80 to 200 by 160.
             call(r, "setRegionSize", {200.0, 160.0});
         }},
        {"adds sprites to the engine's root",
         [](Ctx&, const Site&, const rt::Args&) {
             // Enough of them that the root's list of children grows.
             auto root = rt::getField(eng(), "root").object();
             for (int i = 0; i < 40 && root; ++i)
                 call(root, "addChild", {rt::Dynamic(rt::createInstance("platform.display.Sprite", {}))});
         }},
    };
    return list;
}

namespace {

// The world the engine steps, else the populated world the case holds.
rt::Ref<rt::Object> worldOf(Ctx& c) {
    // Looked up at each use, because a disruption may have replaced the engine or set its world to
    // null. Either of these leads to the fallback below.
    if (auto e = eng())
        if (auto w = rt::getField(e, "world").object()) return w;
    return c.part("world");
}

// Asks the subject for its body when it has a getBody method. A freed subject, one without that
// method or one whose body is null gives the body of the world's ball.
rt::Ref<rt::Object> bodyOfSubject(Ctx& c) {
    if (auto s = c.subject.lock()) {
        if (auto b = rt::hasMethod(s, "getBody") ? call(s, "getBody").object() : nullptr) return b;
    }
    return c.part("ballBody");
}

// Like dropBall, but in whichever world worldOf finds and at a chosen place. If the world makes no
// body, no fixture is added and null is returned.
rt::Ref<rt::Object> newBody(Ctx& c, double x, double y) {
    auto def = sweep_world::make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
    rt::setField(def, "position", sweep_world::vec(x, y));
    auto b = call(worldOf(c), "createBody", {rt::Dynamic(def)}).object();
    if (b)
        call(b, "createFixture2",
             {rt::Dynamic(sweep_world::make("physics.collision.shapes.PhCircleShape", {0.5})), 1.0});
    return b;
}

} // namespace

// Joins two lists through twoDeep. The first enters the engine's update or the world's step again
// by name, and the second holds what is then done at that inner level. keepingLock is given
// worldOf and not a world, so the world is looked up when needed.
const std::vector<Disruption>& engineDeepDisruptions() {
    static const std::vector<Disruption> first = {
        keepingLock({"runs Engine.update by name",
                     [](Ctx&, const Site&, const rt::Args&) { call(eng(), "update", {10.0}); }},
                    worldOf),
        keepingLock({"steps the world by name",
                     [](Ctx& c, const Site&, const rt::Args&) { call(worldOf(c), "step", {1.0 / 60, 8, 3}); }},
                    worldOf),
    };
    const auto& one = engineDisruptions();
    // Copies an entry of the plain table so that both tables do the same thing under the same
    // name.
    auto named = [&one](const char* n) {
        for (const Disruption& d : one)
            if (std::string(d.name) == n) return d;
        // A name that no longer matches throws while the list below is being built, so a renamed
        // entry shows up on the first call instead of dropping out unnoticed.
        throw std::logic_error(std::string("no disruption named ") + n);
    };
    static const std::vector<Disruption> list = twoDeep(
        first, {
                   named("kills the subject"),
                   named("kills every actor"),
                   {"destroys the subject's body (else the world's ball)",
                    [](Ctx& c, const Site&, const rt::Args&) {
                        call(worldOf(c), "destroyBody", {rt::Dynamic(bodyOfSubject(c))});
                    }},
                   {"destroys every body of the world",
                    [](Ctx& c, const Site&, const rt::Args&) {
                        auto w = worldOf(c);
                        std::vector<rt::Ref<rt::Object>> bodies;
                        // The bodies are gathered before any is destroyed, since getNext on a
                        // destroyed body could no longer lead to the rest. The limit of 64 ends
                        // the walk even if the links should run in a circle.
                        for (rt::Dynamic b = call(w, "getBodyList"); b.isObject() && b.object() && bodies.size() < 64;
                             b = call(b.object(), "getNext"))
                            bodies.push_back(b.object());
                        for (auto& b : bodies) {
                            try {
                                // An error on one body is reported and the loop goes on, so the
                                // remaining bodies are still tried.
                                call(w, "destroyBody", {rt::Dynamic(b)});
                            } catch (const rt::TextError& e) {
                                c.say(std::string("  -> TextError: ") + e.what());
                            }
                        }
                    }},
                   named("creates an actor"),
                   {"creates a body", [](Ctx& c, const Site&, const rt::Args&) { newBody(c, 0, 1.2); }},
                   {"creates a joint on the world's bodies",
                    [](Ctx& c, const Site&, const rt::Args&) {
                        auto def = sweep_world::make("physics.dynamics.joints.PhRevoluteJointDef");
                        // The definition takes its two bodies and the anchor point here, so this
                        // has to come before createJoint reads it.
                        call(def, "initialize",
                             {rt::Dynamic(c.part("dynamicBody")), rt::Dynamic(bodyOfSubject(c)), sweep_world::vec(0, 1)});
                        call(worldOf(c), "createJoint", {rt::Dynamic(def)});
                    }},
                   named("lets go of the engine, its last hold"),
                   {"lets go of the world, its last hold",
                    [](Ctx& c, const Site&, const rt::Args&) {
                        // The engine's hold goes first, if there still is an engine, then those of
                        // the populated world. Only when all are gone can the world be freed
                        // inside its own step.
                        if (auto e = eng()) rt::setField(e, "world", rt::Dynamic());
                        c.world->dropParts();
                        c.world->dropWorld();
                    }},
               });
    return list;
}

} // namespace sweep_reentry
