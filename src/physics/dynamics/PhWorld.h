#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "physics/collision/PhAABB.h"
#include "physics/common/PhColor.h"
#include "physics/common/math/PhSweep.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhContactManager.h"
#include "physics/dynamics/PhIsland.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "runtime/Object.h"

namespace physics::collision {
class IBroadPhase;
namespace shapes {
class PhShape;
}
} // namespace physics::collision

namespace physics::dynamics {

class PhBody;
class PhBodyDef;
class PhFixture;
class PhDestructionListener;
class PhDebugDraw;
class PhContactFilter;
class PhContactListener;
namespace contacts {
class PhContact;
}
namespace joints {
class PhJoint;
class PhJointDef;
} // namespace joints
namespace controllers {
class PhController;
}
namespace byname {
void setWorldLocked(rt::Object& world, bool locked);
}

// The root of a simulation: owns the bodies, fixtures, joints and (through the contact manager)
// the contacts, and advances them one step per call. Destroyed objects stay alive until the next
// step begins, so a caller may walk a list with getNext() while destroying its elements.
// Its jobs live in four sources: PhWorld.cpp (object store and settings), PhWorldStep.cpp (step,
// island and time-of-impact solves), PhWorldQueries.cpp and PhWorldDebugDraw.cpp.
class PhWorld : public rt::Object {
public:
    using QueryCallback = std::function<bool(PhFixture*)>;
    // Gets the fixture, the hit point, the surface normal and the fraction; returns the new
    // maximum fraction of the cast (0 stops it).
    using RayCastCallback =
        std::function<double(PhFixture*, const common::math::PhVec2&, const common::math::PhVec2&, double)>;

    static constexpr int32_t e_newFixture = 1;
    // Read by name in m_flags while the world is locked; the lock itself is not kept there.
    static constexpr int32_t e_locked = 2;

    // The last step's parameters and time-of-impact backups, of any world, for readers: each step
    // solves with its own copies, so another world stepped inside it, or a write by name, changes
    // nothing it uses.
    static PhTimeStep s_timestep2;
    static PhTimeStep s_timestep;
    static common::math::PhSweep s_backupA;
    static common::math::PhSweep s_backupB;
    // Scratch transform of the centre-of-mass drawing, and the colour joints are drawn in.
    static common::math::PhTransform s_xf;
    static common::PhColor s_jointColor;
    static bool m_warmStarting;
    static bool m_continuousPhysics;

    std::vector<PhBody*> s_stack;
    // Shared by every world, as the other scratch statics: two worlds never step at once.
    static std::vector<PhBody*> s_queue;
    // The screen bounds, shared with the caller; null means no bounds (nothing is deactivated).
    rt::Ref<collision::PhAABB> m_aabb;
    int32_t m_flags = 0;
    PhContactManager m_contactManager;
    contacts::PhContactSolver m_contactSolver;
    PhIsland m_island;
    PhBody* m_bodyList = nullptr;
    joints::PhJoint* m_jointList = nullptr;
    contacts::PhContact* m_contactList = nullptr;
    int32_t m_bodyCount = 0;
    int32_t m_contactCount = 0;
    int32_t m_jointCount = 0;
    controllers::PhController* m_controllerList = nullptr;
    int32_t m_controllerCount = 0;
    // Shared with the caller: changing its components changes the next step's gravity.
    rt::Ref<common::math::PhVec2Object> m_gravity;
    bool m_allowSleep = false;
    PhBody* m_groundBody = nullptr;
    PhDestructionListener* m_destructionListener = nullptr;
    rt::Ref<PhDebugDraw> m_debugDraw;
    double m_inv_dt0 = 0;

    PhWorld(const common::math::PhVec2& gravity, bool doSleep);
    PhWorld(rt::Ref<common::math::PhVec2Object> gravity, bool doSleep);
    ~PhWorld() override;
    PhWorld(const PhWorld&) = delete;
    PhWorld& operator=(const PhWorld&) = delete;

    void setDestructionListener(PhDestructionListener* listener);
    // The same for a listener given by name: the world holds it, so it lives while it is set.
    void holdDestructionListener(rt::Ref<PhDestructionListener> listener);
    void setContactFilter(PhContactFilter* filter);
    void setDebugDraw(rt::Ref<PhDebugDraw> debugDraw) { m_debugDraw = std::move(debugDraw); }
    void setContactListener(PhContactListener* listener);
    void setBroadPhase(rt::Ref<collision::IBroadPhase> broadPhase);
    void validate();
    int32_t getProxyCount() const;
    // Whether the body or joint is a live one of this world.
    bool owns(const PhBody* body) const;
    bool owns(const joints::PhJoint* joint) const;
    // Null while the world is locked.
    rt::Ref<PhBody> createBody(const PhBodyDef& def);
    void destroyBody(PhBody* body);
    rt::Ref<joints::PhJoint> createJoint(const joints::PhJointDef& def);
    void destroyJoint(joints::PhJoint* joint);
    // Why the world would not link what the definition names (a body or a gear's joint that is gone
    // or another world's), or null when it would.
    const char* refusedLinks(const joints::PhJointDef& def) const;
    // The same for a controller's bodies.
    const char* refusedLinks(const controllers::PhController& c) const;
    rt::Ref<controllers::PhController> addController(const rt::Ref<controllers::PhController>& c);
    void removeController(controllers::PhController* c);
    // Fails with "Controller can only be a member of one world" for a controller of another world.
    rt::Ref<controllers::PhController> createController(const rt::Ref<controllers::PhController>& c);
    void destroyController(controllers::PhController* c);
    int32_t getControllerCount() const { return m_controllerCount; }
    static void setWarmStarting(bool flag) { m_warmStarting = flag; }
    static void setContinuousPhysics(bool flag) { m_continuousPhysics = flag; }
    int32_t getBodyCount() const { return m_bodyCount; }
    int32_t getJointCount() const { return m_jointCount; }
    int32_t getContactCount() const { return m_contactCount; }
    void setGravity(rt::Ref<common::math::PhVec2Object> gravity) { m_gravity = std::move(gravity); }
    rt::Ref<common::math::PhVec2Object> getGravity() const { return m_gravity; }
    PhBody* getGroundBody() const { return m_groundBody; }
    // Does nothing while the world is locked: a step begun inside one of its own call-outs would
    // end its lock and change what the outer step walks.
    void step(double dt, int32_t velocityIterations, int32_t positionIterations);
    void clearForces();
    void queryAABB(const QueryCallback& callback, const collision::PhAABB& aabb);
    // A null transform tests the shape at the origin, unrotated.
    void queryShape(const QueryCallback& callback, const collision::shapes::PhShape& shape,
                    const common::math::PhTransform* transform);
    void queryPoint(const QueryCallback& callback, const common::math::PhVec2& point);
    void rayCast(const RayCastCallback& callback, const common::math::PhVec2& point1,
                 const common::math::PhVec2& point2);
    PhFixture* rayCastOne(const common::math::PhVec2& point1, const common::math::PhVec2& point2);
    std::vector<PhFixture*> rayCastAll(const common::math::PhVec2& point1, const common::math::PhVec2& point2);
    // Redraws the world on the debug canvas by its flags; nothing without a canvas.
    void drawDebugData();
    void drawShape(const collision::shapes::PhShape& shape, const common::math::PhTransform& xf,
                   const common::PhColor& color);
    void drawJoint(const joints::PhJoint& joint);
    PhBody* getBodyList() const { return m_bodyList; }
    joints::PhJoint* getJointList() const { return m_jointList; }
    contacts::PhContact* getContactList() const { return m_contactList; }
    // Locked while a step, a pair search or a call-out by name walks the world's lists. The lock is
    // a depth the world keeps, never a bit of m_flags: scopes nest, and nothing can clear a lock it
    // did not take.
    bool isLocked() const { return m_lockDepth > 0; }
    // Locks the world for its life; the world is locked again as it was when the scope ends.
    class ScopedLock {
    public:
        explicit ScopedLock(PhWorld* world) : m_world(world) {
            if (m_world) ++m_world->m_lockDepth;
        }
        ~ScopedLock() {
            if (m_world) --m_world->m_lockDepth;
        }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        PhWorld* m_world;
    };
    void solve(const PhTimeStep& step);
    void solveTOI(const PhTimeStep& step);
    void setScreenBounds(rt::Ref<collision::PhAABB> aabb) { m_aabb = std::move(aabb); }
    rt::Ref<collision::PhAABB> getScreenBounds() const { return m_aabb; }

    // Store of the fixtures this world's bodies create; they live as long as their body.
    void adoptFixture(const rt::Ref<PhFixture>& fixture);
    void retireFixture(PhFixture* fixture);

    static void describe(rt::ClassBuilder<PhWorld>& c);

private:
    friend void byname::setWorldLocked(rt::Object& world, bool locked);
    int32_t m_lockDepth = 0;
    std::vector<rt::Ref<PhBody>> m_bodies;
    std::vector<rt::Ref<PhFixture>> m_fixtures;
    std::vector<rt::Ref<joints::PhJoint>> m_joints;
    std::vector<rt::Ref<controllers::PhController>> m_controllers;
    // Destroyed objects, released when the next step begins.
    std::vector<rt::Ref<rt::Object>> m_retired;
    std::vector<rt::Ref<collision::IBroadPhase>> m_retiredBroadPhases;
    rt::Ref<PhDestructionListener> m_heldDestructionListener;

    void init(bool doSleep);
    // The destruction listener's calls: held for the call, an error kept for the operation.
    void sayGoodbye(PhFixture* fixture);
    void sayGoodbye(joints::PhJoint* joint);
    void releaseRetired();
    void flagContactsBetween(PhBody* bodyA, PhBody* bodyB);
    bool insideBounds(const PhBody& b) const;
    bool outsideBounds(const PhBody& b) const;
    void stepLocked(double dt, int32_t velocityIterations, int32_t positionIterations);
    void solveTOIWhole(const PhTimeStep& step);
    void buildIsland(PhBody* seed);
    double earliestTOI(contacts::PhContact*& found);
    void growTOIIsland(PhBody* seed, double toi);
    template <class T>
    void storeAdd(std::vector<rt::Ref<T>>& store, const rt::Ref<T>& object);
    template <class T>
    void storeRetire(std::vector<rt::Ref<T>>& store, T* object);
};

} // namespace physics::dynamics
