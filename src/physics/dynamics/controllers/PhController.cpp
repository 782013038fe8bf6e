#include "physics/dynamics/controllers/PhController.h"

#include <algorithm>

#include "physics/dynamics/PhBody.h"

namespace physics::dynamics::controllers {

void PhController::addBody(PhBody* body) {
    m_edges.push_back(std::make_unique<PhControllerEdge>());
    PhControllerEdge* edge = m_edges.back().get();
    edge->controller = this;
    edge->body = body;
    edge->nextBody = m_bodyList;
    if (m_bodyList) m_bodyList->prevBody = edge;
    m_bodyList = edge;
    ++m_bodyCount;
    edge->nextController = body->m_controllerList;
    if (body->m_controllerList) body->m_controllerList->prevController = edge;
    body->m_controllerList = edge;
    ++body->m_controllerCount;
}

void PhController::removeBody(PhBody* body) {
    PhControllerEdge* edge = body->m_controllerList;
    while (edge && edge->controller != this) edge = edge->nextController;
    if (!edge) return;
    if (edge->prevBody) edge->prevBody->nextBody = edge->nextBody;
    if (edge->nextBody) edge->nextBody->prevBody = edge->prevBody;
    if (edge->nextController) edge->nextController->prevController = edge->prevController;
    if (edge->prevController) edge->prevController->nextController = edge->nextController;
    if (m_bodyList == edge) m_bodyList = edge->nextBody;
    if (body->m_controllerList == edge) body->m_controllerList = edge->nextController;
    --body->m_controllerCount;
    --m_bodyCount;
    auto it = std::find_if(m_edges.begin(), m_edges.end(), [edge](const auto& e) { return e.get() == edge; });
    if (it != m_edges.end()) m_edges.erase(it);
}

void PhController::clear() {
    while (m_bodyList) removeBody(m_bodyList->body);
}

} // namespace physics::dynamics::controllers
