/*
 * Builds a small physics scene through by-name runtime calls, files its pieces under labels, and
 * takes it apart again in one of three orders. The constructor creates the world, fills it through
 * the body, box, circle, edge and joint helpers, steps it so that contacts exist, and only then
 * files contacts and internals. Filing a piece both holds it and records its identity, from which
 * values are later printed. The helpers act on whichever world world_ names, so a second world is
 * built by swapping it in. Teardown needs world_, so it must run before the worlds are let go.
 */
#include "PopulatedWorld.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace sweep_world {

namespace {

rt::Dynamic call(const rt::Ref<rt::Object>& o, const char* member, const rt::Args& args = {}) {
    return rt::callMethod(o, member, args);
}

rt::Dynamic field(const rt::Ref<rt::Object>& o, const char* name) { return rt::getField(o, name); }

// A call of the teardown: the runtime's own error is an outcome, anything else escapes.
template <class F>
void tolerant(F&& f) {
    // An error abandons the rest of f, so calls that must each be tried whatever the others do are
    // wrapped one by one.
    try {
        f();
    } catch (const rt::TextError&) {
    }
}

} // namespace

rt::Dynamic vec(double x, double y) {
    return rt::Dynamic(make("physics.common.math.PhVec2", {rt::Dynamic(x), rt::Dynamic(y)}));
}

// A null instance is raised as std::runtime_error, not rt::TextError, so tolerant does not absorb
// it and a fixture that cannot be made stops the caller.
rt::Ref<rt::Object> make(const char* className, const rt::Args& args) {
    rt::Ref<rt::Object> o = rt::createInstance(className, args);
    if (!o) throw std::runtime_error(std::string("the world's fixture cannot make ") + className);
    return o;
}

void eachRegister(const rt::Ref<rt::Object>& factory,
                  const std::function<void(rt::Dynamic create, rt::Dynamic destroy, int a, int b)>& f) {
    rt::Dynamic rows = rt::getField(factory, "m_registers");
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            // A missing or short row reads as an empty value, and its cells are then skipped: with
            // two rows, a = 2 passes nothing to f. Row and cell are fetched again for each pair,
            // after f has returned for the previous one, because f may itself register types.
            rt::Dynamic row = rows.isArray() && a < rows.array()->length() ? rows.array()->get(a) : rt::Dynamic();
            rt::Dynamic cell = row.isArray() && b < row.array()->length() ? row.array()->get(b) : rt::Dynamic();
            if (!cell.isObject() || !cell.object()) continue;
            f(rt::getField(cell.object(), "createFcn"), rt::getField(cell.object(), "destroyFcn"), a, b);
        }
}

PopulatedWorld::PopulatedWorld() {
    world_ = make("physics.dynamics.PhWorld", {vec(0, -10), rt::Dynamic(true)});
    // The world is filed as a target too, so targets_ holds it beside world_. Letting go of world_
    // ends this object's hold only once the parts have been dropped.
    add("world", world_);

    // The ground: a wide box whose top is the line y = 0.5, and an edge along it.
    auto ground = body("static", "ph_staticBody", 0, 0, true);
    box(ground, 10, 0.5);
    edge(ground, -10, 0.5, 10, 0.5);
    // A box with a circle inside it on the ground: polygon, edge and circle contacts.
    auto d1 = body("dynamic", "ph_dynamicBody", 0, 1, true);
    // Centred at y = 1 with half height 0.5, the box has its bottom at 0.5, level with the
    // ground's top.
    box(d1, 0.5, 0.5);
    circle(d1, 0.5);
    // A ball resting on it: circle against polygon and circle against circle.
    auto d2 = body("ball", "ph_dynamicBody", 0, 2);
    // The ball's lowest point is 2 - 0.5 = 1.5, which is the top of both the box and the circle
    // inside it.
    circle(d2, 0.5);
    // A kinematic box pressed against the first box's side.
    auto k = body("kinematic", "ph_kinematicBody", 0.95, 1, true);
    // The left side is at 0.95 - 0.5 = 0.45 and the first box's right side at 0.5, so they overlap
    // by 0.05 from the start. The small leftward velocity keeps them pressed together.
    box(k, 0.5, 0.5);
    call(k, "setLinearVelocity", {vec(-0.05, 0)});
    // The jointed bodies, each on the ground, one stacked.
    auto d3 = body("left", "ph_dynamicBody", -3, 1);
    box(d3, 0.5, 0.5);
    auto d4 = body("right", "ph_dynamicBody", 3, 1);
    box(d4, 0.5, 0.5);
    auto d5 = body("stacked", "ph_dynamicBody", -3, 2);
    box(d5, 0.5, 0.5);

    auto def = [](const char* kind) {
        return make((std::string("physics.dynamics.joints.") + kind).c_str());
    };
    auto init = [&](const rt::Ref<rt::Object>& d, const rt::Args& args) {
        call(d, "initialize", args);
        // Bodies tied by a joint do not collide by default. Without this flag, contacts such as
        // the one between the ground and a body hinged to it would be missing from the scene.
        rt::setField(d, "collideConnected", rt::Dynamic(true));
        return d;
    };
    // The gear couples a hinge and a slider, each on the ground.
    auto revolute = joint("joint.revolute", init(def("PhRevoluteJointDef"), {ground, d3, vec(-3, 1)}));
    auto prismatic = joint("joint.prismatic", init(def("PhPrismaticJointDef"), {ground, d4, vec(3, 1), vec(0, 1)}));
    // The gear refers to two existing joints, so the hinge and the slider must be created first.
    // Its fields are set directly, without init, and collideConnected keeps its default: the two
    // bodies start six units apart.
    auto gear = def("PhGearJointDef");
    rt::setField(gear, "bodyA", d3);
    rt::setField(gear, "bodyB", d4);
    rt::setField(gear, "joint1", revolute);
    rt::setField(gear, "joint2", prismatic);
    rt::setField(gear, "ratio", rt::Dynamic(1.0));
    joint("joint.gear", gear);
    joint("joint.distance", init(def("PhDistanceJointDef"), {d3, d5, vec(-3, 1), vec(-3, 2)}));
    // The upper points at y = 5 stand above the body anchors at y = 1, so each side of the pulley
    // starts 4 long.
    joint("joint.pulley", init(def("PhPulleyJointDef"),
                               {d3, d4, vec(-3, 5), vec(3, 5), vec(-3, 1), vec(3, 1), rt::Dynamic(1.0)}));
    // This definition is also filled by hand, so it sets collideConnected itself. The target lies
    // 0.2 above the stacked body's centre, which gives the joint something to pull towards.
    auto mouse = def("PhMouseJointDef");
    rt::setField(mouse, "bodyA", ground);
    rt::setField(mouse, "bodyB", d5);
    rt::setField(mouse, "target", vec(-3, 2.2));
    rt::setField(mouse, "maxForce", rt::Dynamic(50.0));
    rt::setField(mouse, "collideConnected", rt::Dynamic(true));
    joint("joint.mouse", mouse);
    joint("joint.line", init(def("PhLineJointDef"), {d1, d3, vec(0, 1), vec(1, 0)}));
    joint("joint.weld", init(def("PhWeldJointDef"), {d3, d5, vec(-3, 1.5)}));
    joint("joint.friction", init(def("PhFrictionJointDef"), {ground, d1, vec(0, 0.5)}));

    // The engine's contact listener, as a game's world has it, told of contacts
    // between actors: the boxes and the ball are actors, the ground a region.
    auto listener = make("physics.dynamics.PhContactListener");
    call(world_, "setContactListener", {listener});
    add("contactListener", listener);
    auto actor = [&](const rt::Ref<rt::Object>& b, const char* cls, const char* label) {
        auto a = make(cls);
        // Only the fixture at the head of the body's list gets the actor. On a body with two
        // fixtures the other one carries no user data.
        call(call(b, "getFixtureList").object(), "SetUserData", {a});
        add(label, a, false);
    };
    actor(ground, "com.brevant.models.Region", "region");
    actor(d1, "com.brevant.models.Actor", "actor");
    actor(d2, "com.brevant.models.Actor", "ballActor");
    actor(k, "com.brevant.models.Actor", "kinematicActor");

    auto controller = make("physics.dynamics.controllers.PhController");
    call(world_, "addController", {controller});
    call(controller, "addBody", {d1});
    call(controller, "addBody", {d2});
    auto draw = make("physics.dynamics.PhDebugDraw");
    call(world_, "setDebugDraw", {draw});

    // Contacts and their touching state come from stepping, so everything that reads them has to
    // follow these steps.
    for (int i = 0; i < 3; ++i) step();

    // One fixture in contact, one contact of each class, the edges that list them.
    add("fixture", call(d1, "getFixtureList").object());
    std::set<std::string> kinds;
    int touching = 0;
    for (rt::Dynamic c = call(world_, "getContactList"); c.isObject() && c.object(); c = call(c.object(), "getNext")) {
        if (call(c.object(), "isTouching").toFlag()) ++touching;
        // The insertion succeeds only for a class not met before, so the first contact of each
        // class is filed. The label keeps what follows the last dot: a class ending in
        // ".PhPolygonContact" becomes "contact.PhPolygonContact".
        if (kinds.insert(c.object()->className()).second) {
            std::string kind = c.object()->className();
            add("contact." + kind.substr(kind.rfind('.') + 1), c.object());
        }
    }
    // The world must show what the sweep says it holds.
    if (kinds.size() < 5 || touching < 5) {
        throw std::runtime_error("the world's fixture holds " + std::to_string(kinds.size()) + " contact kinds, " +
                                 std::to_string(touching) + " touching");
    }
    add("contactEdge", call(d1, "getContactList").object());
    add("jointEdge", call(d3, "getJointList").object());
    auto manager = field(world_, "m_contactManager").object();
    add("contactManager", manager);
    auto broadPhase = field(manager, "m_broadPhase").object();
    add("broadPhase", broadPhase);
    add("tree", field(broadPhase, "m_tree").object());
    add("proxy", field(call(d1, "getFixtureList").object(), "m_proxy").object());
    add("contactFactory", field(manager, "m_contactFactory").object());
    add("island", field(world_, "m_island").object());
    add("contactSolver", field(world_, "m_contactSolver").object());
    add("controller", controller);
    add("controllerEdge", call(d1, "getControllerList").object());
    add("debugDraw", draw, false);

    // Another world, a box on its ground hinged to it, stepped until they touch.
    other_ = make("physics.dynamics.PhWorld", {vec(0, -10), rt::Dynamic(true)});
    name(rt::Dynamic(other_), "otherWorld");
    // The helpers and step work on world_, so the new world takes that place while it is filled.
    // The swap back must come before anything is read from the main world again.
    std::swap(world_, other_);
    auto otherGround = body("otherGround", "ph_staticBody", 0, 0);
    box(otherGround, 5, 0.5);
    auto otherBox = body("otherBody", "ph_dynamicBody", 0, 1);
    box(otherBox, 0.5, 0.5);
    joint("otherJoint", init(def("PhRevoluteJointDef"), {otherGround, otherBox, vec(0, 1)}), false);
    for (int i = 0; i < 3; ++i) step();
    std::swap(world_, other_);
    add("otherFixture", call(otherBox, "getFixtureList").object(), false);
    add("otherContact", call(other_, "getContactList").object(), false);
    // The ground body is only given a name for printing; it is not held and cannot be found
    // through part.
    name(rt::Dynamic(call(world_, "getGroundBody").object()), "groundBody");
}

// Targets are searched first, so they win over an argument with the same label. The reference
// points into a vector that add may reallocate and dropParts empties, so copy it if it must
// outlive either call.
const rt::Ref<rt::Object>& PopulatedWorld::part(const std::string& label) const {
    for (const Part& p : targets_)
        if (p.label == label) return p.object;
    for (const Part& p : arguments_)
        if (p.label == label) return p.object;
    throw std::runtime_error("the world's fixture has no " + label);
}

void PopulatedWorld::add(const std::string& label, const rt::Ref<rt::Object>& object, bool target) {
    // Checked before filing, so no part is ever null and each add in the constructor also verifies
    // that the lookup before it found something.
    if (!object) throw std::runtime_error("the world's fixture has no " + label);
    (target ? targets_ : arguments_).push_back({label, object});
    name(rt::Dynamic(object), label);
}

void PopulatedWorld::name(const rt::Dynamic& v, const std::string& label) {
    // Only the identity is stored, which does not keep the object alive. Entries are appended and
    // describe takes the first match, so an object named twice prints under its earlier label.
    // Values that are not references are ignored.
    if (v.isReference()) names_.push_back({v.identity(), label});
}

std::string PopulatedWorld::describe(const rt::Dynamic& v) const {
    if (v.isReference()) {
        for (const auto& [id, label] : names_)
            if (id == v.identity()) return label;
        if (v.isObject() && v.object()) {
            std::string cls = v.object()->className();
            return "<" + cls.substr(cls.rfind('.') + 1) + ">";
        }
        return "<" + v.toText() + ">";
    }
    if (v.isNull()) return "null";
    if (v.isString()) return "\"" + v.toText() + "\"";
    if (v.isNumber() && std::isnan(v.toNumber())) return "NaN";
    return v.toText();
}

// The type is the name of a static on PhBody, looked up at run time, so the physics classes must
// be registered before a PopulatedWorld is made.
rt::Ref<rt::Object> PopulatedWorld::body(const char* label, const char* type, double x, double y, bool target) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), type));
    rt::setField(def, "position", vec(x, y));
    auto b = call(world_, "createBody", {def}).object();
    add(label, b, target);
    return b;
}

// The sizes are half extents: hx = 10 makes a box 20 wide.
void PopulatedWorld::box(const rt::Ref<rt::Object>& b, double hx, double hy) const {
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    call(shape, "setAsBox", {hx, hy});
    auto def = make("physics.dynamics.PhFixtureDef");
    rt::setField(def, "shape", shape);
    rt::setField(def, "density", 1.0);
    rt::setField(def, "friction", 0.5);
    call(b, "createFixture", {def});
}

void PopulatedWorld::circle(const rt::Ref<rt::Object>& b, double radius) const {
    auto def = make("physics.dynamics.PhFixtureDef");
    rt::setField(def, "shape", make("physics.collision.shapes.PhCircleShape", {radius}));
    rt::setField(def, "density", 1.0);
    call(b, "createFixture", {def});
}

void PopulatedWorld::edge(const rt::Ref<rt::Object>& b, double x1, double y1, double x2, double y2) const {
    auto def = make("physics.dynamics.PhFixtureDef");
    rt::setField(def, "shape", make("physics.collision.shapes.PhEdgeShape", {vec(x1, y1), vec(x2, y2)}));
    call(b, "createFixture", {def});
}

rt::Ref<rt::Object> PopulatedWorld::joint(const char* label, const rt::Ref<rt::Object>& def, bool target) {
    auto j = call(world_, "createJoint", {def}).object();
    add(label, j, target);
    return j;
}

// A sixtieth of a second, with 8 velocity and 3 position iterations.
void PopulatedWorld::step() const { call(world_, "step", {1.0 / 60, 8, 3}); }

namespace {

// The first of a list walked by name (getBodyList, getJointList, getFixtureList
// and getNext) that is not among those tried, or the last such with fromEnd.
// What was tried is kept by address only: holding it would keep it alive.
rt::Ref<rt::Object> untried(const rt::Ref<rt::Object>& owner, const char* list,
                            const std::vector<const void*>& tried, bool fromEnd) {
    // With A, B, C in the list and B tried, the result is A, or C with fromEnd, since later
    // matches overwrite it. Null means that nothing untried was found, which ends the callers'
    // loops. Each call walks from the head again, as the list may have changed since.
    rt::Ref<rt::Object> found;
    int walked = 0;
    // Bounded: a list that loops or grows is still walked to an end.
    for (rt::Dynamic d = rt::callMethod(owner, list, {}); d.isObject() && d.object() && walked < 256;
         d = rt::callMethod(d.object(), "getNext", {}), ++walked) {
        bool seen = false;
        for (const void* t : tried) seen = seen || t == d.identity();
        if (seen) continue;
        found = d.object();
        if (!fromEnd) break;
    }
    return found;
}

} // namespace

void PopulatedWorld::destroyEveryBody(int variant) const {
    if (!world_) return;
    tolerant([&] { step(); });
    tolerant([&] { step(); });
    std::vector<const void*> tried;
    if (variant == 1) {
        // Every joint first.
        for (int round = 0; round < 64; ++round) {
            if (!world_) return;
            rt::Ref<rt::Object> j = untried(world_, "getJointList", tried, false);
            if (!j) break;
            // Recorded before the attempt, so a joint whose destruction raises an error is passed
            // over next round instead of being tried again.
            tried.push_back(j.get());
            tolerant([&] { call(world_, "destroyJoint", {j}); });
            // Dropped before the step, so this function's own hold does not keep the joint alive
            // through it.
            j = nullptr;
            tolerant([&] { step(); });
        }
        // The addresses of freed joints may be reused, and a body at one of them would be taken as
        // already tried.
        tried.clear();
    }
    bool refilled = false;
    for (int round = 0; round < 64; ++round) {
        // A function the world calls may have let go of it.
        if (!world_) return;
        rt::Ref<rt::Object> next = untried(world_, "getBodyList", tried, variant == 1);
        if (!next) break;
        tried.push_back(next.get());
        if (variant == 2) {
            // The body's fixtures one by one, a step after each, before the body.
            std::vector<const void*> fixtures;
            for (int n = 0; n < 16 && world_; ++n) {
                rt::Ref<rt::Object> f;
                // If the walk raises an error, f stays null and the loop ends; the body itself is
                // still destroyed below.
                tolerant([&] { f = untried(next, "getFixtureList", fixtures, false); });
                if (!f) break;
                fixtures.push_back(f.get());
                tolerant([&] { call(next, "DestroyFixture", {f}); });
                f = nullptr;
                tolerant([&] { step(); });
            }
        }
        tolerant([&] { call(world_, "destroyBody", {next}); });
        next = nullptr;
        if (!refilled) {
            // The fixture made now takes the proxy node the first body's fixture left.
            refilled = true;
            tolerant([&] {
                auto def = make("physics.dynamics.PhBodyDef");
                rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), "ph_dynamicBody"));
                rt::setField(def, "position", vec(0, 1));
                auto b = call(world_, "createBody", {def}).object();
                box(b, 0.5, 0.5);
            });
        }
        tolerant([&] { step(); });
    }
    tolerant([&] { step(); });
}

void PopulatedWorld::dropParts() {
    // The names and both worlds stay, so describe still prints labels, while part throws for every
    // label from here on.
    targets_.clear();
    arguments_.clear();
}

void PopulatedWorld::release() {
    names_.clear();
    // The parts go before the worlds because they include the world itself; clearing world_ last
    // then ends this object's final hold on it.
    targets_.clear();
    arguments_.clear();
    other_ = nullptr;
    world_ = nullptr;
}

} // namespace sweep_world
