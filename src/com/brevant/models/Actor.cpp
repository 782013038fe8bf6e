/*
 * Sets up actors, answers for their name, type and group, and makes the class usable by name.
 * Creation has two steps: a shared actor is made, then construct fills it, because construct hands
 * out shared pointers to the actor. The collision mode is settled early and decides between
 * hitboxes and a physics body; animations, body and position follow, and behaviors start last, on
 * a finished actor. The engine is held as a raw pointer that the engine itself cuts, so lookups go
 * through linkedEngine and cope with null. The describe functions register members, converting
 * values where a plain field would not do.
 */
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/actor/CollisionPoint.h"
#include "com/brevant/models/collision/CollisionInfo.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/collision/Masklist.h"
#include "com/brevant/models/collision/Pixelmask.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Terrain.h"
#include "com/brevant/EngineContactFilter.h"
#include "com/brevant/EngineContactListener.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/AngleHolder.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "com/brevant/models/collision/Mask.h"
#include "platform/tween/Tweener.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/utils/Utils.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/AnonObject.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace com::brevant::models {

// Weak, so remembering the last collision does not keep a removed actor alive. The by-name
// property locks it and reads null once the actor is gone.
std::weak_ptr<Actor> Actor::lastCollided;

Actor::Actor() = default;

Actor::~Actor() = default;

// construct calls shared_from_this, which works only when a shared_ptr already owns the object, so
// this work cannot be done in the constructor. The false marks a plain actor rather than a region.
std::shared_ptr<Actor> Actor::create(const Args& args) {
    auto actor = std::make_shared<Actor>();
    actor->construct(args, false);
    return actor;
}

namespace {

// A list that is too short gives the same null as an explicit null argument, so both lead to the
// default. The null value is static because the function returns a reference, and a local would be
// gone by the time the caller reads it.
const rt::Dynamic& at(const rt::Args& a, std::size_t i) {
    static const rt::Dynamic none;
    return i < a.size() ? a[i] : none;
}

// Only null brings in the default: a given 0 stays 0, so a width of 0 does not turn into 32.
double numOr(const rt::Dynamic& v, double d) { return v.isNull() ? d : v.toNumber(); }
// A given false stays false, which matters for autoScale, whose default is true.
bool flagOr(const rt::Dynamic& v, bool d) { return v.isNull() ? d : v.toFlag(); }

}  // namespace

// Null is accepted and means no engine. The result is a raw pointer that owns nothing, so whoever
// stores it must also call linkActor, as construct and the engine property do; otherwise nothing
// would clear it when the engine goes.
Engine* Actor::engineByName(const rt::Dynamic& v, const char* member, int argument) {
    if (v.isNull()) return nullptr;
    auto e = v.objectAs<Engine>();
    // An argument must be an engine; a field written with another class stores null.
    if (!e && argument > 0) rt::argumentError(member, static_cast<std::size_t>(argument));
    // Safe for any engine: every engine an actor links to cuts the link as it goes (~Engine).
    return e.get();
}

// Exchanges the raw pointer for a reference. Callers keep it in a local while they use the engine,
// and test it for null first.
rt::Ref<Engine> Actor::linkedEngine() const { return rt::lockAs<Engine>(engine); }

// Unpacks a positional list into named arguments, so the indexes are a contract with by-name
// callers and must not be renumbered. ID and group, at 1 and 2, get no default of their own. x and
// y are in physics units, as construct later converts them to pixels. A sprite, type or body
// definition of another class becomes null, the same as a missing one.
std::shared_ptr<Actor> Actor::createFromList(const rt::Args& a) {
    Args args;
    args.engine = engineByName(at(a, 0), "Actor.new", 1);
    args.ID = at(a, 1).toInt();
    args.groupID = at(a, 2).toInt();
    args.x = numOr(at(a, 3), 0);
    args.y = numOr(at(a, 4), 0);
    args.layerID = rt::intPart(numOr(at(a, 5), 0));
    args.width = numOr(at(a, 6), 32);
    args.height = numOr(at(a, 7), 32);
    args.sprite = at(a, 8).objectAs<actor::Sprite>();
    args.behaviorValues = at(a, 9);
    args.actorType = at(a, 10).objectAs<actor::ActorType>();
    args.bodyDef = at(a, 11).objectAs<physics::dynamics::PhBodyDef>();
    args.isSensor = flagOr(at(a, 12), false);
    args.isStationary = flagOr(at(a, 13), false);
    args.isKinematic = flagOr(at(a, 14), false);
    args.canRotate = flagOr(at(a, 15), false);
    // Kept as a plain value because construct decides what it is: a Mask makes the actor terrain.
    args.shape = at(a, 16);
    args.typeID = rt::intPart(numOr(at(a, 17), 0));
    // The only flag in this list that is on when it is absent.
    args.autoScale = flagOr(at(a, 18), true);
    args.ignoreGravity = flagOr(at(a, 19), false);
    args.physicsMode = rt::intPart(numOr(at(a, 20), 0));
    return create(args);
}

// Fills an actor that a shared_ptr already owns. A physicsMode of 0 means a physics body, and
// values above 0 mean simple collision with masks. asRegion gives the actor a region's box when
// physics is switched off and is passed on to constructBody otherwise. Everything that depends on
// the mode comes after the mode is settled, so new steps that test it belong below that point.
void Actor::construct(const Args& a, bool asRegion) {
    view = std::make_shared<ActorView>();
    view->actor = std::static_pointer_cast<Actor>(shared_from_this());
    physicsMode = a.physicsMode;
    // Without physics there can be no body, so mode 0 is raised to 1 before anything branches on
    // it.
    if (Engine::NO_PHYSICS && physicsMode == 0) physicsMode = 1;
    HITBOX = std::make_shared<collision::Mask>();
    set_shape(HITBOX);
    // The mask set above is empty. A region without physics gets no body to supply its extent, so
    // it receives a box of its own size at once, with no offset, not solid and in the region
    // group.
    if (asRegion && Engine::NO_PHYSICS) {
        HITBOX = std::make_shared<collision::Hitbox>(rt::intPart(a.width), rt::intPart(a.height), 0, 0, false,
                                                     GameModel::REGION_ID);
        set_shape(HITBOX);
    }
    solid = !a.isSensor;
    // In simple mode the view stands at the scaled position: with a scale of 10, an x of 5 puts
    // the view at 50. In physics mode it takes the value unchanged. The colX and realX pairs start
    // from the unscaled value in both modes.
    view->x = physicsMode > 0 ? a.x * Engine::physicsScale : a.x;
    view->y = physicsMode > 0 ? a.y * Engine::physicsScale : a.y;
    colX = realX = a.x;
    colY = realY = a.y;
    // Made here and not on demand, because the angle tweens read and write this holder and an
    // actor must not be without one.
    tweenAngle = std::make_shared<actor::AngleHolder>();
    registry = rt::StringMap::make();
    attachedImages = rt::Array::make();
    autoScale = a.autoScale;
    ignoreGravity = defaultGravity = a.ignoreGravity;
    allListeners = rt::IntMap::make();
    allListenerReferences = rt::Array::make();
    // Each pass makes a new array, so the seven lists stay independent; one array shared by all of
    // them would mix their listeners.
    for (auto* list : {&whenCreatedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners,
                       &mouseOverListeners, &positionListeners, &collisionListeners})
        *list = rt::Array::make();
    setName("Unknown");
    ID = a.ID;
    layerID = a.layerID;
    typeID = a.typeID;
    groupID = a.groupID;
    engine = a.engine;
    // Linking tells the engine about this actor so that it can cut the raw pointer when it is
    // destroyed. Storing the pointer without this call would leave it dangling.
    if (engine) engine->linkActor(std::static_pointer_cast<Actor>(shared_from_this()));
    // Without a game model, or without an entry for the group, groupsToCollideWith is left as it
    // was. The ids are copied into a new array, so later changes to the model's table do not reach
    // this actor, nor does a later change of groupID alter the list.
    if (GameModel::instance) {
        auto it = GameModel::instance->groupsCollidesWith.find(groupID);
        if (it != GameModel::instance->groupsCollidesWith.end()) {
            groupsToCollideWith = rt::Array::make();
            for (int g : it->second) groupsToCollideWith->push(g);
        }
    }
    simpleCollisions = std::make_shared<rt::IntHashTable<CollisionRef>>(16, true);
    behaviors = std::make_shared<behavior::BehaviorManager>();
    animationMap = rt::StringMap::make();
    shapeMap = rt::StringMap::make();
    sprite = a.sprite;
    // The type is taken only with the sprite; a spriteless actor finds its type through getType.
    if (sprite && a.actorType) {
        // The given type is kept only when its ID agrees with typeID, which is the same test that
        // getType uses before it returns the stored type.
        if (a.actorType->ID == typeID) type = a.actorType;
        std::shared_ptr<actor::Sprite> source = sprite;
        // With no game data to look in, the sprite and type given are the ones to use.
        const auto e = linkedEngine();
        // With game data at hand, the sprite is looked up again through the type's spriteID and
        // the type through typeID, and these replace what was passed in. If no sprite is found,
        // source is null and the actor takes over no animations.
        if (auto* data = e ? e->gameData() : nullptr) {
            source = rt::cast<actor::Sprite>(rt::Ref<rt::Object>(data->getResource(a.actorType->spriteID)));
            if (source) type = rt::cast<actor::ActorType>(rt::Ref<rt::Object>(data->getResource(typeID)));
        }
        if (source)
            for (const auto& [id, anim] : source->animations) {
                if (!anim) continue;
                // In simple mode the hitboxes go to addAnim, even when the list is empty. In
                // physics mode addAnim gets a null pointer instead, and the fixtures are filed
                // under the animation's name right after it.
                std::vector<MaskRef> shapes;
                for (const auto& [sid, hb] : anim->simpleShapes) shapes.push_back(hb);
                addAnim(anim->animID, anim->animName, rt::Dynamic(rt::Ref<rt::Object>(anim->imgData)), anim->frameCount,
                        anim->framesAcross, anim->framesDown, anim->originX, anim->originY, anim->durations,
                        anim->looping, physicsMode > 0 ? &shapes : nullptr);
                if (physicsMode == 0) {
                    auto fixtures = rt::Array::make();
                    for (const auto& [fid, def] : anim->physicsShapes)
                        if (def) fixtures->push(rt::Dynamic(rt::Ref<rt::Object>(def)));
                    // Filed by name and not by id, so two animations of one sprite that share a
                    // name also share this key.
                    fileAnimationFixtures(anim->animName, fixtures);
                }
            }
    }
    // Added with or without a sprite, so an actor that has none still owns one animation: no
    // image, a single frame with a duration of 1000, not looping. The id of -1 sets it apart from
    // ids that count up from 0.
    addAnim(-1, "recyclingDefault", rt::Dynamic(), 1, 1, 1, 1, 1, {1000}, false, nullptr);
    contacts = std::make_shared<rt::IntHashTable<ContactRef>>(16, true);
    regionContacts = std::make_shared<rt::IntHashTable<ContactRef>>(16, true);
    collisions = std::make_shared<rt::IntHashTable<CollisionRef>>(16, true);
    // A body definition counts only in physics mode. In simple mode the actor takes just the
    // bullet flag from it, as continuousCollision, and the rest is ignored.
    if (a.bodyDef && physicsMode == 0 && !Engine::NO_PHYSICS) {
        constructBody(a, asRegion);
    } else {
        if (a.bodyDef) continuousCollision = a.bodyDef->bullet;
        // A mask given as the shape replaces the one set at the start and marks the actor as
        // terrain, so no body is built for it here. Any other shape leads to a body if physics
        // mode applies, even without a body definition.
        if (auto mask = a.shape.objectAs<collision::Mask>()) {
            set_shape(mask);
            isTerrain = true;
        } else if (physicsMode == 0 && !Engine::NO_PHYSICS) {
            constructBody(a, asRegion);
        }
    }
    // Comes after the animation loop, so that the sprite's animations are there to choose from.
    switchToDefaultAnimation();
    if (sprite) {
        // setLocation is given pixels while a.x and a.y are in physics units, hence the
        // conversion. Only an actor with a sprite is placed this way; the others keep the position
        // set near the top.
        setLocation(Engine::toPixelUnits(a.x), Engine::toPixelUnits(a.y));
    } else if (isTerrain) {
        // A 1 x 1 placeholder child stretched to width x height would make the display
        // report exactly these sizes back, and nothing reads the child or the stretch
        // (the drawing matrix comes from realScaleX and realScaleY), so the sizes are
        // stored directly.
        cacheWidth = a.width;
        cacheHeight = a.height;
    }
    // Values passed in win over those of the type. The type's records are used only when null was
    // given, so passing an empty map is the way to ask for no behaviors at all.
    rt::Dynamic values = a.behaviorValues;
    if (values.isNull() && a.actorType) {
        // The manager's initialiser reads the type's behaviour records by name.
        auto map = rt::StringMap::make();
        for (const auto& [name, inst] : a.actorType->behaviorValues) map->set(name, rt::Dynamic(rt::Ref<rt::Object>(inst)));
        values = map;
    }
    // Covers null and a map without entries. Starting the behaviors is the last step because they
    // receive this actor and may use anything set up above, from listeners to body and position.
    bool none = values.isNull() || (values.stringMap() && values.stringMap()->size() == 0);
    if (!none)
        Engine::initBehaviors(behaviors, values, rt::Dynamic(rt::Ref<rt::Object>(shared_from_this())),
                              linkedEngine(), false);
}

// The name is stored on the view. An actor from the empty factory has no view until it is
// constructed, and answers with an empty string.
std::string Actor::name() const { return view ? view->name : std::string(); }

// Clears the null mark even when there is no view, in which case the text itself is dropped.
void Actor::setName(const std::string& n) {
    nullName_ = false;
    if (view) view->name = n;
}

// A std::string cannot be null, so a flag records it. The view's name is emptied to match, and the
// by-name readers ask hasNullName before they take the string.
void Actor::setNullName() {
    nullName_ = true;
    if (view) view->name.clear();
}

// Actor 7 named Bob gives "[Actor 7,Bob]", and with a null name it gives "Unknown Actor 7". An
// empty name is not a null name and gives "[Actor 7,]".
std::string Actor::toString() const {
    if (nullName_) return "Unknown Actor " + std::to_string(ID);
    return "[Actor " + std::to_string(ID) + "," + name() + "]";
}

// Looks the group up on each call, so the answer follows a changed group id. The result is null
// without an engine, without a group table, or when the entry found is not a Group.
rt::Dynamic Actor::getGroup() const {
    const auto e = linkedEngine();
    if (!e || !e->groups) return rt::Dynamic();
    rt::Dynamic g = e->groups->get(getGroupID());
    if (!g.objectAs<actor::Group>()) return rt::Dynamic();
    return g;
}

// A typeID of -1 means no type. typeID can be written by name, so the stored type is returned only
// while its ID still matches; after a change the engine's game data is asked on each call, and the
// result is not stored.
std::shared_ptr<actor::ActorType> Actor::getType() const {
    if (typeID == -1) return nullptr;
    // Resources live for the whole run, so the type met at construction is the one the data holds.
    if (type && type->ID == typeID) return type;
    const auto e = linkedEngine();
    if (!e) return nullptr;
    try {
        auto* data = e->gameData();
        // The cast turns a resource of another class into null, so an id that names a sprite, for
        // example, gives no type.
        return data ? std::dynamic_pointer_cast<actor::ActorType>(data->getResource(typeID)) : nullptr;
    } catch (const rt::TextError&) {
        // No game data to look in: no type, as for an id that names nothing.
        return nullptr;
    }
}

// An actor whose type cannot be found counts as not pausable.
bool Actor::isPausable() const {
    auto t = getType();
    return t && t->pausable;
}

}  // namespace com::brevant::models

namespace com::brevant::models {

namespace {

template <class P>
rt::Dynamic refOf(const P& p) {
    // Tests the pointer first, so that an empty one becomes a null value and not an object value
    // that refers to nothing.
    return p ? rt::Dynamic(rt::Ref<rt::Object>(p)) : rt::Dynamic();
}

// A point member reads as a fresh {x, y} object; writing takes x and y from any object that has them.
void pointField(rt::ClassBuilder<Actor>& c, const char* name, platform::geom::Point Actor::*member) {
    // Because the object is fresh, changing its x does not touch the actor; the whole point has to
    // be assigned back. The lambdas capture the member pointer by value, since they are called
    // long after this function has returned.
    c.property(
        name,
        [member](Actor& a) { return rt::Dynamic(rt::AnonObject::make({{"x", (a.*member).x}, {"y", (a.*member).y}})); },
        [member](Actor& a, const rt::Dynamic& v) {
            (a.*member).x = rt::getProperty(v, "x").toNumber();
            (a.*member).y = rt::getProperty(v, "y").toNumber();
        });
}

// addAnim by name: (id, name, image, frame count, frame width, frame height,
// across, down, origin x, origin y, durations, looping, shapes); the frame size
// comes from the image, so the two size arguments are taken and not used.
rt::Dynamic addAnimByName(Actor& a, const rt::Args& args) {
    auto at = [&](std::size_t i) { return i < args.size() ? args[i] : rt::Dynamic(); };
    std::vector<Actor::MaskRef> shapes;
    // A missing list and an empty list differ: the first gives addAnim a null pointer, the second
    // an empty vector, the same distinction that construct makes between physics and simple mode.
    // Items that are not masks are dropped.
    auto shapeList = at(12).array();
    if (shapeList)
        for (const auto& s : *shapeList)
            if (auto mask = s.objectAs<collision::Mask>()) shapes.push_back(mask);
    // A null name becomes an empty string here, whereas the other arguments are converted as they
    // stand.
    a.addAnim(at(0).toInt(), at(1).isNull() ? std::string() : at(1).toText(), at(2), at(3).toInt(), at(6).toInt(),
              at(7).toInt(), at(8).toNumber(), at(9).toNumber(), rt::fromDynamic<std::vector<int>>(at(10)),
              at(11).toFlag(), shapeList ? &shapes : nullptr);
    return rt::Dynamic();
}

// The shared manifold reads as {m_normal, m_points} of boxed vectors; a write copies them in.
rt::Dynamic manifoldValue() {
    // The array and the object around it are made for this one read, so adding a point to the
    // array does not reach the shared manifold. A changed value has to be written back whole.
    auto points = rt::Array::make();
    for (const auto& p : Actor::manifold.m_points) points->push(rt::toDynamic(p));
    return rt::AnonObject::make({{"m_normal", rt::toDynamic(Actor::manifold.m_normal)}, {"m_points", points}});
}

// Fills each slot of the manifold: slots with no point in the list get a default vector, so
// nothing survives from an earlier write, and surplus points are ignored. A value without a list
// of points clears them all.
void setManifold(const rt::Dynamic& v) {
    Actor::manifold.m_normal = rt::fromDynamic<physics::common::math::PhVec2>(rt::getProperty(v, "m_normal"));
    auto points = rt::getProperty(v, "m_points").array();
    for (std::size_t i = 0; i < Actor::manifold.m_points.size(); ++i)
        Actor::manifold.m_points[i] = points && static_cast<int>(i) < points->length()
                                          ? rt::fromDynamic<physics::common::math::PhVec2>(points->get(static_cast<int>(i)))
                                          : physics::common::math::PhVec2();
}

// Members that convert directly are registered with field; the others use property to convert,
// copy or check the value. The chain breaks off where a helper such as pointField takes the
// builder as its argument, and starts again with c afterwards. New fields belong at their place in
// the declaration order.
void describeFields(rt::ClassBuilder<Actor>& c) {
    using A = Actor;
    // The display container's own members come first.
    c.property("name", [](A& a) { return a.hasNullName() ? rt::Dynamic() : rt::Dynamic(a.name()); },
               [](A& a, const rt::Dynamic& v) {
                   // Keeps null and text apart, so that a name written as null also reads back as
                   // null and not as an empty string.
                   if (v.isNull())
                       a.setNullName();
                   else
                       a.setName(v.toText());
               })
        .property("alpha", [](A& a) { return rt::Dynamic(a.view ? a.view->alpha : 1.0); },
                  [](A& a, const rt::Dynamic& v) {
                      // An actor without a view reads as fully opaque, 1.0, and ignores what is
                      // written.
                      if (a.view) a.view->alpha = v.toNumber();
                  });
    // Then the actor's fields in declaration order.
    // The link reads through the table of live objects; written, it takes an
    // engine (which cuts the link when it goes) or null.
    c.property("engine", [](A& a) { return rt::ValueTraits<Engine*>::toDynamic(a.engine); },
               [](A& a, const rt::Dynamic& v) {
                   // No argument number is passed, so a wrong class leads to null rather than an
                   // error. Linking is skipped for the engine already held, as the actor has been
                   // linked to it, and comes before the pointer is stored, so the field does not
                   // hold an engine that does not know the actor.
                   Engine* e = Actor::engineByName(v, "Actor.engine");
                   if (e && e != a.engine) e->linkActor(std::static_pointer_cast<Actor>(a.shared_from_this()));
                   a.engine = e;
               })
        .field("createTime", &A::createTime)
        .field("ID", &A::ID)
        .field("groupID", &A::groupID)
        .field("layerID", &A::layerID)
        .field("typeID", &A::typeID)
        .field("type", &A::type)
        .field("groupsToCollideWith", &A::groupsToCollideWith)
        .field("recycled", &A::recycled)
        .field("paused", &A::paused)
        .field("isRegion", &A::isRegion)
        .field("isTerrainRegion", &A::isTerrainRegion)
        .field("isTerrain", &A::isTerrain)
        .field("destroyed", &A::destroyed)
        .field("drawActor", &A::drawActor)
        .field("isHUD", &A::isHUD)
        .field("alwaysSimulate", &A::alwaysSimulate)
        .field("isCamera", &A::isCamera)
        .field("killLeaveScreen", &A::killLeaveScreen)
        .field("physicsMode", &A::physicsMode)
        .field("autoScale", &A::autoScale)
        .field("dead", &A::dead)
        .field("dying", &A::dying)
        .field("fixedRotation", &A::fixedRotation)
        .field("ignoreGravity", &A::ignoreGravity)
        .field("defaultGravity", &A::defaultGravity)
        .field("collidable", &A::collidable)
        .field("solid", &A::solid)
        .field("resetOrigin", &A::resetOrigin)
        .field("originX", &A::originX)
        .field("originY", &A::originY)
        .field("realX", &A::realX)
        .field("realY", &A::realY)
        .field("realAngle", &A::realAngle)
        .field("realScaleX", &A::realScaleX)
        .field("realScaleY", &A::realScaleY)
        .field("lastX", &A::lastX)
        .field("lastY", &A::lastY)
        .field("lastAngle", &A::lastAngle);
    pointField(c, "lastScale", &A::lastScale);
    c.field("colX", &A::colX)
        .field("colY", &A::colY)
        .field("xSpeed", &A::xSpeed)
        .field("ySpeed", &A::ySpeed)
        .field("rSpeed", &A::rSpeed)
        .field("continuousCollision", &A::continuousCollision);
    pointField(c, "tweenLoc", &A::tweenLoc);
    // The angle tweens read and write the holder: it may be replaced by name, not emptied.
    c.property("tweenAngle", [](A& a) { return rt::toDynamic(a.tweenAngle); },
               [](A& a, const rt::Dynamic& v) {
                   auto holder = rt::fromDynamic<std::shared_ptr<actor::AngleHolder>>(v);
                   // Stands before the assignment, so a refused value leaves the old holder in
                   // place.
                   if (!holder) rt::memberError("Actor.tweenAngle", "an actor keeps an angle holder");
                   a.tweenAngle = holder;
               })
        .field("activeAngleTweens", &A::activeAngleTweens)
        .field("activePositionTweens", &A::activePositionTweens)
        .field("cacheWidth", &A::cacheWidth)
        .field("cacheHeight", &A::cacheHeight)
        .property("currAnimation", [](A& a) { return graphics::AbstractAnimation::valueOf(a.currAnimation); },
                  [](A& a, const rt::Dynamic& v) { a.currAnimation = graphics::AbstractAnimation::from(v); })
        .field("currAnimationName", &A::currAnimationName)
        .field("animationMap", &A::animationMap)
        .field("backupAnimationMap", &A::backupAnimationMap)
        .field("animsBackedUp", &A::animsBackedUp)
        .field("tint", &A::tint)
        .field("sprite", &A::sprite)
        .field("shapeMap", &A::shapeMap)
        .property("originMap",
                  [](A& a) {
                      // Built for this read from the C++ table, so adding a name to the map has no
                      // effect until the map is written back.
                      auto map = rt::StringMap::make();
                      for (const auto& [name, p] : a.originMap) map->set(name, actor::pointToDynamic(p));
                      return rt::Dynamic(map);
                  },
                  [](A& a, const rt::Dynamic& v) {
                      // A write replaces the table: names not in the new map are gone, and a value
                      // that is not a map leaves the table empty. Indexing by name creates the
                      // point, which the call then fills in.
                      a.originMap.clear();
                      if (auto map = v.stringMap())
                          for (const auto& name : map->keys()) actor::pointFromDynamic(map->get(name), a.originMap[name]);
                  })
        .field("defaultAnim", &A::defaultAnim);
    pointField(c, "currOrigin", &A::currOrigin);
    pointField(c, "currOffset", &A::currOffset);
    // The actor keeps no display transform object of its own.
    actor::displayContainer(c, "transformObj");
    pointField(c, "transformPoint", &A::transformPoint);
    actor::matrixProperty(c, "transformMatrix", &A::transformMatrix);
    c.field("updateMatrix", &A::updateMatrix);
    actor::matrixProperty(c, "drawMatrix", &A::drawMatrix);
    c.field("label", &A::label)
        .field("attachedImages", &A::attachedImages)
        .field("smoothMove", &A::smoothMove)
        .field("firstMove", &A::firstMove)
        .field("snapOnSet", &A::snapOnSet)
        .field("drawX", &A::drawX)
        .field("drawY", &A::drawY)
        .field("moveMultiplier", &A::moveMultiplier)
        .field("moveXDistance", &A::moveXDistance)
        .field("moveYDistance", &A::moveYDistance)
        .field("minMove", &A::minMove)
        .field("maxMove", &A::maxMove)
        .field("behaviors", &A::behaviors)
        .field("registry", &A::registry)
        .field("allListeners", &A::allListeners)
        .field("allListenerReferences", &A::allListenerReferences)
        .field("whenCreatedListeners", &A::whenCreatedListeners)
        .field("whenUpdatedListeners", &A::whenUpdatedListeners)
        .field("whenDrawingListeners", &A::whenDrawingListeners)
        .field("whenKilledListeners", &A::whenKilledListeners)
        .field("mouseOverListeners", &A::mouseOverListeners)
        .field("positionListeners", &A::positionListeners)
        .field("collisionListeners", &A::collisionListeners)
        .field("positionListenerCount", &A::positionListenerCount)
        .field("collisionListenerCount", &A::collisionListenerCount)
        .field("mouseState", &A::mouseState)
        .field("lastScreenState", &A::lastScreenState)
        .field("lastSceneState", &A::lastSceneState)
        .field("isOnScreenCache", &A::isOnScreenCache)
        .field("body", &A::body)
        .field("bodyDef", &A::bodyDef)
        .field("md", &A::md);
    pointField(c, "bodyScale", &A::bodyScale);
    c.field("handlesCollisions", &A::handlesCollisions)
        .field("contacts", &A::contacts)
        .field("regionContacts", &A::regionContacts)
        .field("collisions", &A::collisions)
        .field("dummy", &A::dummy)
        .field("zero", &A::zero)
        .field("contactCount", &A::contactCount)
        .field("collisionsCount", &A::collisionsCount)
        // No field of its own: reading and writing go through the mask accessors.
        .property("shape", [](A& a) { return refOf(a.get_shape()); },
                  [](A& a, const rt::Dynamic& v) { a.set_shape(v.objectAs<collision::Mask>()); })
        .field("HITBOX", &A::HITBOX)
        .field("_mask", &A::_mask)
        .field("colMask", &A::colMask)
        .field("_x", &A::_x)
        .field("_y", &A::_y)
        .field("_moveX", &A::_moveX)
        .field("_moveY", &A::_moveY)
        // The utilities' shared scratch point.
        .property("_point", [](A&) { return actor::pointToDynamic(utils::Utils::point); },
                  [](A&, const rt::Dynamic& v) { actor::pointFromDynamic(v, utils::Utils::point); })
        .field("simpleCollisions", &A::simpleCollisions)
        .field("collidedList", &A::collidedList)
        .field("listChecked", &A::listChecked);
}

// Methods whose arguments and results convert directly are bound with method. The raw ones need
// more: getName has to be able to return null, collideInto fills a list owned by the caller, and
// setVisible writes to the view. The strings are what by-name callers use, so they have to stay
// even if a C++ method is renamed.
void describeMethods(rt::ClassBuilder<Actor>& c) {
    using A = Actor;
    // Stands for null in the value lists that accompany some methods, such as {1, none} for fadeTo
    // and {none, false} for moveActorBy.
    rt::Dynamic none;
    c.method("destroy", &A::destroy)
        .method("resetListeners", &A::resetListeners)
        .rawMethod("addAnim", [](A& a, const rt::Args& args) { return addAnimByName(a, args); })
        .method("initScripts", &A::initScripts)
        .method("addAnimation", &A::addAnimation)
        .method("getAnimation", &A::getAnimation)
        .method("setAnimation", &A::setAnimation)
        .method("switchToDefaultAnimation", &A::switchToDefaultAnimation)
        .method("isAnimationPlaying", &A::isAnimationPlaying)
        .method("getCurrentFrame", &A::getCurrentFrame)
        .method("setCurrentFrame", &A::setCurrentFrame)
        .method("getNumFrames", &A::getNumFrames)
        .method("switchAnimation", &A::switchAnimation)
        .method("removeAttachedImages", &A::removeAttachedImages)
        .method("update", &A::update)
        .method("innerUpdate", &A::innerUpdate)
        .method("internalUpdate", &A::internalUpdate)
        .method("updateDrawingMatrix", &A::updateDrawingMatrix)
        .method("updateTweenProperties", &A::updateTweenProperties)
        .method("checkScreenState", &A::checkScreenState)
        .method("handleCollisions", &A::handleCollisions)
        .method("addContact", &A::addContact)
        .method("removeContact", &A::removeContact)
        .method("addRegionContact", &A::addRegionContact)
        .method("removeRegionContact", &A::removeRegionContact)
        .method("getID", &A::getID)
        .rawMethod("getName",
                   [](A& a, const rt::Args&) { return a.hasNullName() ? rt::Dynamic() : rt::Dynamic(a.getName()); })
        .method("getGroupID", &A::getGroupID)
        .method("getLayerID", &A::getLayerID)
        .method("getLayerName", &A::getLayerName)
        .method("getLayerOrder", &A::getLayerOrder)
        .method("getType", &A::getType)
        .method("isPausable", &A::isPausable)
        .method("isPaused", &A::isPaused)
        .method("pause", &A::pause)
        .method("unpause", &A::unpause)
        .method("getGroup", &A::getGroup)
        .method("getIsRegion", &A::getIsRegion)
        .method("getIsTerrainRegion", &A::getIsTerrainRegion)
        .method("moveToLayer", &A::moveToLayer)
        .method("bringToFront", &A::bringToFront)
        .method("bringForward", &A::bringForward)
        .method("sendToBack", &A::sendToBack)
        .method("sendBackward", &A::sendBackward)
        .method("moveToBottom", &A::moveToBottom)
        .method("moveToTop", &A::moveToTop)
        .method("moveDown", &A::moveDown)
        .method("moveUp", &A::moveUp)
        .method("getZIndex", &A::getZIndex)
        .method("setZIndex", &A::setZIndex)
        .method("enableSmoothMotion", &A::enableSmoothMotion)
        .method("getX", &A::getX, {true})
        .method("getY", &A::getY, {true})
        .method("getXCenter", &A::getXCenter)
        .method("getYCenter", &A::getYCenter)
        .method("getScreenX", &A::getScreenX)
        .method("getScreenY", &A::getScreenY)
        .method("setX", &A::setX, {false, false})
        .method("setY", &A::setY, {false, false})
        .method("follow", &A::follow)
        .method("followWithOffset", &A::followWithOffset)
        .method("setOriginPoint", &A::setOriginPoint)
        .method("getXVelocity", &A::getXVelocity)
        .method("getYVelocity", &A::getYVelocity)
        .method("setXVelocity", &A::setXVelocity)
        .method("setYVelocity", &A::setYVelocity)
        .method("setVelocity", &A::setVelocity)
        .method("accelerateX", &A::accelerateX)
        .method("accelerateY", &A::accelerateY)
        .method("accelerate", &A::accelerate)
        .method("getAngle", &A::getAngle)
        .method("getAngleInDegrees", &A::getAngleInDegrees)
        .method("setAngle", &A::setAngle, {true})
        .method("rotate", &A::rotate, {true})
        .method("getAngularVelocity", &A::getAngularVelocity)
        .method("setAngularVelocity", &A::setAngularVelocity)
        .method("changeAngularVelocity", &A::changeAngularVelocity)
        .method("push", &A::push)
        .method("pushInDirection", &A::pushInDirection)
        .method("applyImpulse", &A::applyImpulse)
        .method("applyImpulseInDirection", &A::applyImpulseInDirection)
        .method("applyTorque", &A::applyTorque)
        .method("getWidth", &A::getWidth)
        .method("getHeight", &A::getHeight)
        .method("enableRotation", &A::enableRotation)
        .method("disableRotation", &A::disableRotation)
        .method("isMouseOver", &A::isMouseOver)
        .method("isMouseHover", &A::isMouseHover)
        .method("isMouseDown", &A::isMouseDown)
        .method("isMousePressed", &A::isMousePressed)
        .method("isMouseReleased", &A::isMouseReleased)
        .method("cancelTweens", &A::cancelTweens)
        .method("fadeTo", &A::fadeTo, {1, none})
        .method("growTo", &A::growTo, {1, 1, 1, none})
        .method("spinTo", &A::spinTo, {1, none})
        .method("moveTo", &A::moveTo, {1, none})
        .method("spinBy", &A::spinBy, {1, none})
        .method("moveBy", &A::moveBy, {1, none})
        .method("onTweenAngleComplete", &A::onTweenAngleComplete)
        .method("onTweenPositionComplete", &A::onTweenPositionComplete)
        .method("drawImage", &A::drawImage)
        .method("getCurrentImage", &A::getCurrentImage)
        .method("enableActorDrawing", &A::enableActorDrawing)
        .method("disableActorDrawing", &A::disableActorDrawing)
        .method("drawsImage", &A::drawsImage)
        .method("setFilter", &A::setFilter)
        .method("clearFilters", &A::clearFilters)
        .method("setBlendMode", &A::setBlendMode)
        .method("resetBlendMode", &A::resetBlendMode)
        .method("addBehavior", &A::addBehavior)
        .method("hasBehavior", &A::hasBehavior)
        .method("enableBehavior", &A::enableBehavior)
        .method("disableBehavior", &A::disableBehavior)
        .method("isBehaviorEnabled", &A::isBehaviorEnabled)
        .method("enableAllBehaviors", &A::enableAllBehaviors)
        .method("getValue", &A::getValue)
        .method("setValue", &A::setValue)
        .method("shout", &A::shout)
        .method("say", &A::say)
        .method("setActorValue", &A::setActorValue)
        .method("getActorValue", &A::getActorValue)
        .method("hasActorValue", &A::hasActorValue)
        .method("registerListener", &A::registerListener)
        .method("removeAllListeners", &A::removeAllListeners)
        .method("anchorToScreen", &A::anchorToScreen)
        .method("unanchorFromScreen", &A::unanchorFromScreen)
        .method("isAnchoredToScreen", &A::isAnchoredToScreen)
        .method("makeAlwaysSimulate", &A::makeAlwaysSimulate, {true})
        .method("makeSometimesSimulate", &A::makeSometimesSimulate, {true})
        .method("alwaysSimulates", &A::alwaysSimulates)
        .method("die", &A::die)
        .method("isDying", &A::isDying)
        .method("isAlive", &A::isAlive)
        .method("isOnScreen", &A::isOnScreen)
        .method("isInScene", &A::isInScene)
        .method("getLastCollidedActor", &A::getLastCollidedActor)
        .method("killSelfAfterLeavingScreen", &A::killSelfAfterLeavingScreen)
        .method("setLocation", &A::setLocation)
        .method("get_shape", &A::get_shape)
        .method("set_shape", &A::set_shape)
        .method("collide", &A::collide)
        .method("collideTypes", &A::collideTypes)
        .method("collideWith", &A::collideWith)
        // (group, x, y, list): appends every actor found to the given list.
        .rawMethod("collideInto",
                   [](A& a, const rt::Args& args) {
                       // The actors are gathered in a C++ vector and then appended, so entries
                       // already in the caller's list stay. Missing numbers count as 0. Without a
                       // list the search still runs, but its finds are dropped.
                       std::vector<Actor::ActorRef> found;
                       a.collideInto(args.size() > 0 ? args[0].toInt() : 0, args.size() > 1 ? args[1].toNumber() : 0,
                                     args.size() > 2 ? args[2].toNumber() : 0, found);
                       if (auto list = args.size() > 3 ? args[3].array() : nullptr)
                           for (const auto& f : found) list->push(refOf(f));
                       return rt::Dynamic();
                   })
        .method("clearCollisionInfoList", &A::clearCollisionInfoList)
        .method("clearCollidedList", &A::clearCollidedList)
        .method("addCollision", &A::addCollision)
        .method("alreadyCollided", &A::alreadyCollided)
        .method("resetReal", &A::resetReal)
        .method("adjustByWidth", &A::adjustByWidth)
        .method("adjustByHeight", &A::adjustByHeight)
        .method("getAllCollisionInfo", &A::getAllCollisionInfo)
        .method("moveActorBy", &A::moveActorBy, {none, false})
        .method("moveActorTo", &A::moveActorTo, {false})
        .method("moveActorTowards", &A::moveActorTowards, {false})
        .method("moveCollideX", &A::moveCollideX)
        .method("moveCollideY", &A::moveCollideY)
        .method("fillCollisionInfo", &A::fillCollisionInfo)
        .method("handleCollisionsSimple", &A::handleCollisionsSimple)
        .method("toString", &A::toString)
        .rawMethod("setVisible", [](A& a, const rt::Args& args) {
            // A call without an argument hides the actor, as a missing flag counts as false.
            if (a.view) a.view->visible = !args.empty() && args[0].toFlag();
            return rt::Dynamic();
        });
}

}  // namespace

// The factory goes through createFromList and gives a constructed actor. The empty factory skips
// construct, so such an actor has no view, and this is why the name and alpha accessors test for
// one. Writing a value that is not an actor to lastCollided clears it.
void Actor::describe(rt::ClassBuilder<Actor>& c) {
    c.name("com.brevant.models.Actor")
        .factory([](const rt::Args& a) { return Actor::createFromList(a); })
        .emptyFactory([] { return std::make_shared<Actor>(); })
        .staticProperty("GROUP_OFFSET", [] { return rt::Dynamic(GROUP_OFFSET); })
        .staticProperty("manifold", [] { return manifoldValue(); }, [](const rt::Dynamic& v) { setManifold(v); })
        .staticProperty("lastCollided", [] { return refOf(lastCollided.lock()); },
                        [](const rt::Dynamic& v) { lastCollided = v.objectAs<Actor>(); })
        .rawStaticMethod("actuateUnloadForTarget", [](const rt::Args& a) {
            // Tweens are looked up by the identity of their target, so a missing argument or a
            // value without an identity does nothing.
            if (!a.empty() && a[0].identity()) platform::tween::Tweener::unload(a[0].identity());
            return rt::Dynamic();
        });
    // The three parts add to the same builder, with describePhysics supplying the members that the
    // two tables in this file do not list.
    describeFields(c);
    describeMethods(c);
    describePhysics(c);
}

}  // namespace com::brevant::models

// Defined beside the actor so that linking the actor links its registration too.
namespace com::brevant::models {

// Filling a builder in describe does not register a class by itself, so a new mask, animation or
// actor class that must be found by name needs its own line here.
void registerActorClasses() {
    rt::registerClass<collision::Mask>();
    rt::registerClass<collision::Hitbox>();
    rt::registerClass<collision::Grid>();
    rt::registerClass<collision::Pixelmask>();
    rt::registerClass<collision::Masklist>();
    rt::registerClass<collision::CollisionInfo>();
    rt::registerClass<actor::Collision>();
    rt::registerClass<actor::CollisionPoint>();
    rt::registerClass<actor::AngleHolder>();
    rt::registerClass<graphics::SheetAnimation>();
    rt::registerClass<Actor>();
    rt::registerClass<Region>();
    rt::registerClass<Terrain>();
    rt::registerClass<EngineContactListener>();
    rt::registerClass<EngineContactFilter>();
}

}  // namespace com::brevant::models
