/*
 * Checks that the members of the physics dynamics classes, listed as plain strings, can be found
 * by name at run time. Each test builds a table with one row per class, holding the full class
 * name and its member names, and hands it to expectReachable. That function takes out the names
 * listed in unreachable and passes the rest to wgtest::expectMembers for the check itself. The
 * classes are registered before each test, because the tables hold strings and refer to no class
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MemberTable.h"
#include "physics/PhysicsClasses.h"

namespace physics::dynamics {

namespace {

// Members that are not reached by name, as "Class.member", and why:
std::vector<std::string> unreachable() {
    // Each entry is the class name without its package path, a dot and the member, and has to
    // match the string built in expectReachable letter for letter. The listed names stay in the
    // tables below as well, so deleting an entry here is enough to have that member checked again.
    // An entry that matches no name in a table has no effect and raises no error.
    return {
        // The polygon-edge collider keeps its working state on the stack of each call, so there are
        // no class-wide scratch objects, and the helpers that read that state take it from the call.
        "PhPolyAndEdgeContact.m_xf", "PhPolyAndEdgeContact.m_centroidB", "PhPolyAndEdgeContact.m_normal",
        "PhPolyAndEdgeContact.m_normal0", "PhPolyAndEdgeContact.m_normal1", "PhPolyAndEdgeContact.m_normal2",
        "PhPolyAndEdgeContact.m_lowerLimit", "PhPolyAndEdgeContact.m_upperLimit", "PhPolyAndEdgeContact.edge0",
        "PhPolyAndEdgeContact.edge1", "PhPolyAndEdgeContact.edge2", "PhPolyAndEdgeContact.perp",
        "PhPolyAndEdgeContact.n", "PhPolyAndEdgeContact.temp", "PhPolyAndEdgeContact.temp2",
        "PhPolyAndEdgeContact.m_polygonB", "PhPolyAndEdgeContact.edgeAxis", "PhPolyAndEdgeContact.polygonAxis",
        "PhPolyAndEdgeContact.rf", "PhPolyAndEdgeContact.mat", "PhPolyAndEdgeContact.ie",
        "PhPolyAndEdgeContact.clipPoints1", "PhPolyAndEdgeContact.clipPoints2",
        "PhPolyAndEdgeContact.computeEdgeSeparation", "PhPolyAndEdgeContact.computePolygonSeparation"};
}

// Every name of the table that is not known to be unreachable must resolve.
void expectReachable(std::vector<wgtest::MemberTable> table) {
    const auto skip = unreachable();
    // The rows are taken by reference because names are erased from them in place. The table
    // itself came in by value, so this edits only the function's own copy.
    for (auto& row : table) {
        std::string shortName = row.className;
        // Keeps what follows the last dot: in "physics.dynamics.contacts.PhPolyAndEdgeContact"
        // that dot is at index 25, so the short name starts at 26. For a name with no dot rfind
        // gives npos, and adding 1 wraps it to 0, which keeps the whole name.
        shortName = shortName.substr(shortName.rfind('.') + 1);
        // The whole "Class.member" string is compared, never a part of it. So
        // "PhPolyAndEdgeContact.temp" does not take out temp2, which needs its own entry, and the
        // temp2 of PhEdgeAndCircleContact stays in its row and is checked.
        std::erase_if(row.members, [&](const std::string& name) {
            return std::find(skip.begin(), skip.end(), shortName + "." + name) != skip.end();
        });
    }
    // Rows are passed on even if the filter has emptied them, so a class is never dropped from the
    // table by its exclusions.
    wgtest::expectMembers(table);
}

// SetUp runs once for each test, so a full run registers the same classes several times in one
// process. Registration therefore has to bear being repeated.
class PhDynamicsMembersByName : public ::testing::Test {
protected:
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

// Fields, statics and operations stand in one flat list per class; the comments inside the row
// only group them for the reader, and a row does not say which kind a name is. The check goes one
// way: a listed name must resolve, but a member missing from the list goes unnoticed, so a new
// member has to be added here to be covered.
TEST_F(PhDynamicsMembersByName, WorldAndItsRecords) {
    expectReachable({
        {"physics.dynamics.PhWorld",
         {// fields
          "s_stack", "m_aabb", "m_flags", "m_contactManager", "m_contactSolver", "m_island", "m_bodyList",
          "m_jointList", "m_contactList", "m_bodyCount", "m_contactCount", "m_jointCount", "m_controllerList",
          "m_controllerCount", "m_gravity", "m_allowSleep", "m_groundBody", "m_destructionListener", "m_debugDraw",
          "m_inv_dt0",
          // statics
          "s_timestep2", "s_xf", "s_backupA", "s_backupB", "s_timestep", "s_queue", "s_jointColor", "m_warmStarting",
          "m_continuousPhysics", "e_newFixture", "e_locked",
          // operations
          "setDestructionListener", "setContactFilter", "setContactListener", "setDebugDraw", "setBroadPhase",
          "validate", "getProxyCount", "createBody", "destroyBody", "createJoint", "destroyJoint", "addController",
          "removeController", "createController", "destroyController", "setWarmStarting", "setContinuousPhysics",
          "getBodyCount", "getJointCount", "getContactCount", "setGravity", "getGravity", "getGroundBody", "step",
          "clearForces", "drawDebugData", "queryAABB", "queryShape", "queryPoint", "rayCast", "rayCastOne",
          "rayCastAll", "getBodyList", "getJointList", "getContactList", "isLocked", "solve", "solveTOI", "drawJoint",
          "drawShape", "setScreenBounds", "getScreenBounds"}},
        {"physics.dynamics.PhTimeStep",
         {"dt", "inv_dt", "dtRatio", "velocityIterations", "positionIterations", "warmStarting", "set"}},
        {"physics.dynamics.PhDestructionListener", {"sayGoodbyeJoint", "sayGoodbyeFixture"}},
        {"physics.dynamics.PhContactManager",
         {"m_world", "m_broadPhase", "m_contactList", "m_contactCount", "m_contactFilter", "m_contactListener",
          "m_contactFactory", "m_allocator", "addPair", "findNewContacts", "destroy", "collide"}},
    });
}

// The strings are handed on exactly as written, so unusual spellings matter: PhBody has
// DestroyFixture beside createFixture, and PhFixture has SetUserData where PhBody has setUserData.
// Bringing them into line here would ask for different names. Names that occur in several classes,
// such as groupID, are repeated because each row is checked for its own class.
TEST_F(PhDynamicsMembersByName, BodiesFixturesAndTheirDefinitions) {
    expectReachable({
        {"physics.dynamics.PhBodyDef",
         {"type", "position", "angle", "linearVelocity", "angularVelocity", "linearDamping", "angularDamping",
          "allowSleep", "awake", "fixedRotation", "bullet", "active", "userData", "inertiaScale", "groupID",
          "ignoreGravity", "friction", "bounciness", "mass", "aMass"}},
        {"physics.dynamics.PhBody",
         {// statics
          "s_xf1", "e_islandFlag", "e_awakeFlag", "e_allowSleepFlag", "e_bulletFlag", "e_fixedRotationFlag",
          "e_activeFlag", "e_ignoreGravityFlag", "e_alwaysActiveFlag", "e_pausedFlag", "ph_staticBody",
          "ph_kinematicBody", "ph_dynamicBody",
          // fields
          "m_flags", "m_type", "m_islandIndex", "m_xf", "m_sweep", "m_linearVelocity", "m_angularVelocity",
          "m_force", "m_torque", "m_world", "m_prev", "m_next", "m_fixtureList", "m_fixtureCount",
          "m_controllerList", "m_controllerCount", "m_jointList", "m_contactList", "m_mass", "m_invMass", "m_I",
          "m_invI", "m_inertiaScale", "m_linearDamping", "m_angularDamping", "m_sleepTime", "m_userData", "groupID",
          "origin", "size",
          // operations
          "connectEdges", "createFixture", "createFixture2", "DestroyFixture", "setPositionAndAngle",
          "setPositionFast", "setTransform", "getTransform", "getPosition", "setPosition", "getAngle", "setAngle",
          "getWorldCenter", "getLocalCenter", "setLinearVelocity", "getLinearVelocity", "setAngularVelocity",
          "getAngularVelocity", "getDefinition", "applyForce", "applyTorque", "applyImpulse", "split", "merge",
          "getMass", "getInertia", "getMassData", "setMassData", "resetMassData", "getWorldPoint", "getWorldVector",
          "getLocalPoint", "getLocalVector", "getLinearVelocityFromWorldPoint", "getLinearVelocityFromLocalPoint",
          "getLinearDamping", "setLinearDamping", "getAngularDamping", "setAngularDamping", "setType", "getType",
          "setBullet", "isBullet", "setSleepingAllowed", "setAwake", "isAwake", "setFixedRotation",
          "isFixedRotation", "setActive", "isActive", "isSleepingAllowed", "getFixtureList", "getJointList",
          "getControllerList", "getContactList", "getNext", "getUserData", "setUserData", "getWorld", "setFriction",
          "setBounciness", "setPaused", "isPaused", "setIgnoreGravity", "isIgnoringGravity", "setAlwaysActive",
          "isAlwaysActive", "synchronizeFixtures", "synchronizeTransform", "shouldCollide", "advance"}},
        {"physics.dynamics.PhFilterData", {"categoryBits", "maskBits", "groupIndex", "copy"}},
        {"physics.dynamics.PhFixtureDef",
         {"shape", "userData", "friction", "restitution", "density", "isSensor", "filter", "groupID"}},
        {"physics.dynamics.PhFixture",
         {"tempAABB1", "tempAABB2", "m_massData", "m_aabb", "m_density", "m_next", "m_body", "m_shape",
          "m_friction", "m_restitution", "m_proxy", "m_filter", "m_isSensor", "m_userData", "groupID", "getType",
          "getShape", "setSensor", "isSensor", "setFilterData", "getFilterData", "getBody", "getNext",
          "getUserData", "SetUserData", "testPoint", "rayCast", "getMassData", "setDensity", "getDensity",
          "getFriction", "setFriction", "getRestitution", "setRestitution", "getAABB", "create", "destroy",
          "createProxy", "destroyProxy", "synchronize"}},
    });
}

// The contact classes share many names, so the lists are put together from common parts instead of
// being written out five times. Three kinds use kindOps alone, while the two edge kinds have their
// own names with both common lists added.
TEST_F(PhDynamicsMembersByName, ContactsTheirKindsAndTheFactory) {
    // The operations expected of all five contact kinds. A name added here is at once required of
    // each of them.
    const std::vector<std::string> kindOps = {"create", "destroy", "reset", "evaluate"};
    // These go only into the two edge kinds. The circle, polygon and polygon-circle rows do not
    // ask for them.
    const std::vector<std::string> frameOps = {"multiplyTransformsInverse", "multiplyRotationsInverse",
                                               "multiplyRotationVector", "multiplyRotationVectorInverse",
                                               "multiplyTransformVector"};
    // This list names the full set of members, including those that unreachable takes out again.
    // Of its 33 names 25 are removed, which leaves m_v0 to m_v3, m_front, m_radius,
    // clipSegmentToLine and phCollidePolyAndEdge; with the nine common operations added below, 17
    // names are checked.
    std::vector<std::string> polyAndEdge = {"m_v0", "m_v1", "m_v2", "m_v3", "m_front", "m_radius", "m_xf",
                                            "m_centroidB", "m_normal", "m_normal0", "m_normal1", "m_normal2",
                                            "m_lowerLimit", "m_upperLimit", "edge0", "edge1", "edge2", "perp", "n",
                                            "temp", "temp2", "m_polygonB", "edgeAxis", "polygonAxis", "rf", "mat",
                                            "ie", "clipPoints1", "clipPoints2", "clipSegmentToLine",
                                            "phCollidePolyAndEdge", "computeEdgeSeparation",
                                            "computePolygonSeparation"};
    // Here the scratch names are really checked, unlike their namesakes in the list above: "mat"
    // and "temp2" are excluded only under PhPolyAndEdgeContact. The 11 names grow to 20 once the
    // common operations are added.
    std::vector<std::string> edgeAndCircle = {"m_v0", "m_v1", "m_v2", "m_v3", "q", "p", "e", "temp1", "temp2",
                                              "mat", "phCollideEdgeAndCircle"};
    // The loop goes over pointers so that the two vectors themselves grow. A braced list of the
    // vectors would hold const copies, which could not be extended and would leave the originals
    // as they were.
    for (auto* list : {&polyAndEdge, &edgeAndCircle}) {
        list->insert(list->end(), kindOps.begin(), kindOps.end());
        list->insert(list->end(), frameOps.begin(), frameOps.end());
    }
    // The rows copy the name lists, so the loop above has to be finished before the table is
    // built; names added later would not be checked. Because of the copies, kindOps can serve
    // three rows, and erasing names from one row leaves the others alone.
    expectReachable({
        {"physics.dynamics.contacts.PhContact",
         {"m_flags", "m_prev", "m_next", "m_nodeA", "m_nodeB", "m_fixtureA", "m_fixtureB", "m_manifold",
          "m_oldManifold", "m_toi", "key", "e_sensorFlag", "e_continuousFlag", "e_islandFlag", "e_toiFlag",
          "e_touchingFlag", "e_enabledFlag", "e_filterFlag", "s_input", "getManifold", "getWorldManifold",
          "isTouching", "isContinuous", "setSensor", "isSensor", "setEnabled", "isEnabled", "getNext", "getFixtureA",
          "getFixtureB", "flagForFiltering", "reset", "update", "evaluate", "computeTOI"}},
        {"physics.dynamics.contacts.PhCircleContact", kindOps},
        {"physics.dynamics.contacts.PhPolygonContact", kindOps},
        {"physics.dynamics.contacts.PhPolyAndCircleContact", kindOps},
        {"physics.dynamics.contacts.PhPolyAndEdgeContact", polyAndEdge},
        {"physics.dynamics.contacts.PhEdgeAndCircleContact", edgeAndCircle},
        {"physics.dynamics.contacts.PhContactEdge", {"other", "contact", "prev", "next"}},
        {"physics.dynamics.contacts.PhContactRegister", {"createFcn", "destroyFcn", "primary", "pool", "poolCount"}},
        {"physics.dynamics.contacts.PhContactFactory",
         {"m_registers", "m_allocator", "addType", "initializeRegisters", "create", "destroy"}},
    });
}

// Several rows repeat a name on purpose: localPoint and normalMass belong both to
// PhContactConstraint and to PhContactConstraintPoint, and initialize to three classes. Finding a
// name in one class says nothing about the other, so neither entry can stand in for the other.
TEST_F(PhDynamicsMembersByName, IslandSolverControllersAndCanvas) {
    expectReachable({
        {"physics.dynamics.PhIsland",
         {"m_allocator", "m_listener", "m_contactSolver", "m_bodies", "m_contacts", "m_joints", "m_bodyCount",
          "m_jointCount", "m_contactCount", "m_bodyCapacity", "m_contactCapacity", "m_jointCapacity", "s_impulse",
          "initialize", "clear", "solve", "solveTOI", "report", "addBody", "addContact", "addJoint"}},
        {"physics.dynamics.PhContactImpulse", {"normalImpulses", "tangentImpulses"}},
        {"physics.dynamics.contacts.PhContactSolver",
         {"m_step", "m_allocator", "m_constraints", "m_constraintCount", "s_worldManifold", "s_psm", "initialize",
          "initVelocityConstraints", "solveVelocityConstraints", "finalizeVelocityConstraints",
          "solvePositionConstraints"}},
        {"physics.dynamics.contacts.PhContactConstraint",
         {"points", "localPlaneNormal", "localPoint", "normal", "normalMass", "K", "bodyA", "bodyB", "type",
          "radius", "friction", "restitution", "pointCount", "manifold"}},
        {"physics.dynamics.contacts.PhContactConstraintPoint",
         {"localPoint", "rA", "rB", "normalImpulse", "tangentImpulse", "normalMass", "tangentMass", "equalizedMass",
          "velocityBias"}},
        {"physics.dynamics.contacts.PhPositionSolverManifold", {"m_normal", "m_points", "m_separations", "initialize"}},
        {"physics.dynamics.controllers.PhController",
         {"m_next", "m_prev", "m_bodyList", "m_bodyCount", "m_world", "step", "draw", "addBody", "removeBody",
          "clear", "getNext", "getWorld", "getBodyList"}},
        {"physics.dynamics.controllers.PhControllerEdge",
         {"controller", "body", "prevBody", "nextBody", "prevController", "nextController"}},
        {"physics.dynamics.PhDebugDraw",
         {"m_drawFlags", "m_sprite", "m_drawScale", "m_lineThickness", "m_alpha", "m_fillAlpha", "m_xformScale",
          "e_shapeBit", "e_jointBit", "e_aabbBit", "e_pairBit", "e_centerOfMassBit", "e_controllerBit", "setFlags",
          "getFlags", "appendFlags", "clearFlags", "setSprite", "getSprite", "setDrawScale", "getDrawScale",
          "setLineThickness", "getLineThickness", "setAlpha", "getAlpha", "setFillAlpha", "getFillAlpha",
          "setXFormScale", "getXFormScale", "drawPolygon", "drawSolidPolygon", "drawCircle", "drawSolidCircle",
          "drawSegment", "drawTransform"}},
    });
}

} // namespace physics::dynamics
