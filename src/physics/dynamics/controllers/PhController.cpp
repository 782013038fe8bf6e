/*
 * Keeps the bodies a controller acts on as edges threaded through two doubly linked lists at once,
 * one headed by the controller and one by the body. The controller's vector holds the references
 * while the list links are raw pointers, so an edge must leave both lists before the vector lets
 * it go. New edges enter at both heads.
 */
#include "physics/dynamics/controllers/PhController.h"

#include <algorithm>
#include <memory>

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/ByNameError.h"
#include "runtime/Convert.h"

namespace physics::dynamics::controllers {

PhController::~PhController() { clear(); }

void PhController::addBody(PhBody* body) {
    if (!body) return;
    // A body that is gone, or not of this controller's world, would keep an edge into a list
    // another world walks.
    if (!body->m_world || body->m_dying || (m_world && !m_world->owns(body))) {
        rt::memberError("PhController.addBody", "the body is not a live one of the controller's world");
    }
    // Each edge is allocated on its own, so growth of the vector never moves it and the raw links
    // stay valid. Storing it before linking means a failed allocation leaves both lists unchanged.
    m_edges.push_back(std::make_shared<PhControllerEdge>());
    PhControllerEdge* edge = m_edges.back().get();
    edge->controller = this;
    edge->body = body;
    edge->nextBody = m_bodyList;
    if (m_bodyList) m_bodyList->prevBody = edge;
    m_bodyList = edge;
    m_bodyCount = rt::addInt(m_bodyCount, 1);
    edge->nextController = body->m_controllerList;
    if (body->m_controllerList) body->m_controllerList->prevController = edge;
    body->m_controllerList = edge;
    body->m_controllerCount = rt::addInt(body->m_controllerCount, 1);
}

void PhController::removeBody(PhBody* body) {
    if (!body) return;
    PhControllerEdge* edge = body->m_controllerList;
    while (edge && edge->controller != this) edge = edge->nextController;
    if (edge) removeEdge(edge);
}

void PhController::removeEdge(PhControllerEdge* edge) {
    PhBody* body = edge->body;
    if (edge->prevBody) edge->prevBody->nextBody = edge->nextBody;
    if (edge->nextBody) edge->nextBody->prevBody = edge->prevBody;
    if (m_bodyList == edge) m_bodyList = edge->nextBody;
    m_bodyCount = rt::addInt(m_bodyCount, -1);
    if (body) {
        if (edge->nextController) edge->nextController->prevController = edge->prevController;
        if (edge->prevController) edge->prevController->nextController = edge->nextController;
        if (body->m_controllerList == edge) body->m_controllerList = edge->nextController;
        body->m_controllerCount = rt::addInt(body->m_controllerCount, -1);
    }
    auto it = std::find_if(m_edges.begin(), m_edges.end(), [edge](const auto& e) { return e.get() == edge; });
    // Comes last because it may free the edge, whose links are read above.
    if (it != m_edges.end()) m_edges.erase(it);
}

// removeEdge advances the head, so the loop ends when the list is empty.
void PhController::clear() {
    while (m_bodyList) removeEdge(m_bodyList);
}

} // namespace physics::dynamics::controllers
