#pragma once
#include <cstdint>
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
//
// Lifetime: each edge is an object of its own, held by the controller while it links a body; a
// removed edge lives on only while someone holds it, with its links left as they were (they read
// as null once their targets are gone). A controller that goes away takes its edges out of its
// bodies' lists, and a body that goes away takes its edges out of its controllers, so neither list
// ever holds an edge to something freed.
class PhController : public rt::Object {
public:
    PhController* m_next = nullptr;
    PhController* m_prev = nullptr;
    PhControllerEdge* m_bodyList = nullptr;
    int32_t m_bodyCount = 0;
    PhWorld* m_world = nullptr;
    // Position in the world's store of controllers.
    int32_t m_storeIndex = -1;

    PhController() = default;
    PhController(const PhController&) = delete;
    PhController& operator=(const PhController&) = delete;
    ~PhController() override;

    virtual void step(const PhTimeStep&) {}
    virtual void draw(PhDebugDraw&) {}
    // A body added twice gets two edges.
    void addBody(PhBody* body);
    // The edge added last goes first; a body that is not held (or null) is left alone.
    void removeBody(PhBody* body);
    void clear();
    PhController* getNext() const { return m_next; }
    PhWorld* getWorld() const { return m_world; }
    PhControllerEdge* getBodyList() const { return m_bodyList; }

    // Unlinks one of this controller's edges from both lists and lets it go.
    void removeEdge(PhControllerEdge* edge);

private:
    std::vector<rt::Ref<PhControllerEdge>> m_edges;
};

} // namespace physics::dynamics::controllers
