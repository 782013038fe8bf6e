#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "physics/dynamics/controllers/PhControllerEdge.h"
#include "runtime/Object.h"

namespace physics::dynamics {
class PhBody;
class PhWorld;
class PhTimeStep;
class PhDebugDraw;
} // namespace physics::dynamics

namespace physics::dynamics::controllers {

// Acts on a set of bodies once per world step, before the islands are solved. The base does
// nothing; a kind overrides step (and draw).
class PhController : public rt::Object {
public:
    PhController* m_next = nullptr;
    PhController* m_prev = nullptr;
    PhControllerEdge* m_bodyList = nullptr;
    int32_t m_bodyCount = 0;
    PhWorld* m_world = nullptr;
    // Position in the world's store of controllers.
    int32_t m_storeIndex = -1;

    virtual void step(const PhTimeStep&) {}
    virtual void draw(PhDebugDraw&) {}
    // A body added twice gets two edges.
    void addBody(PhBody* body);
    // The edge added last goes first; a body that is not held is left alone.
    void removeBody(PhBody* body);
    void clear();
    PhController* getNext() const { return m_next; }
    PhWorld* getWorld() const { return m_world; }
    PhControllerEdge* getBodyList() const { return m_bodyList; }

private:
    std::vector<std::unique_ptr<PhControllerEdge>> m_edges;
};

} // namespace physics::dynamics::controllers
