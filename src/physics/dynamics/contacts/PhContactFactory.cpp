#include "physics/dynamics/contacts/PhContactFactory.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "runtime/ByNameError.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhShape;

PhContactFactory::PhContactFactory(const rt::Dynamic& allocator) : m_allocator(allocator) { initializeRegisters(); }

void PhContactFactory::initializeRegisters() {
    // The pools go with the registers.
    for (const auto& c : m_made) c->m_pooled = false;
    m_registers = {};
    m_ownedRegisters.clear();
    for (int32_t i = 0; i < N; ++i) {
        for (int32_t j = 0; j < N; ++j) {
            if (m_registers[i][j]) continue;
            m_ownedRegisters.push_back(std::make_unique<PhContactRegister>());
            m_registers[i][j] = m_ownedRegisters.back().get();
            m_registers[j][i] = m_registers[i][j];
        }
    }
    addType(PhCircleContact::create, PhContact::destroy, PhShape::e_circleShape, PhShape::e_circleShape);
    addType(PhPolyAndCircleContact::create, PhContact::destroy, PhShape::e_polygonShape, PhShape::e_circleShape);
    addType(PhPolygonContact::create, PhContact::destroy, PhShape::e_polygonShape, PhShape::e_polygonShape);
    addType(PhEdgeAndCircleContact::create, PhContact::destroy, PhShape::e_edgeShape, PhShape::e_circleShape);
    addType(PhPolyAndEdgeContact::create, PhContact::destroy, PhShape::e_polygonShape, PhShape::e_edgeShape);
}

void PhContactFactory::addType(std::function<rt::Ref<PhContact>(const rt::Dynamic&)> createFcn,
                               std::function<void(PhContact*, const rt::Dynamic&)> destroyFcn, int32_t type1,
                               int32_t type2) {
    PhContactRegister* reg = m_registers[type1][type2];
    reg->createFcn = std::move(createFcn);
    reg->destroyFcn = std::move(destroyFcn);
    reg->primary = type1;
}

namespace {
// Whether a contact of this class can stand for a pair whose fixture A has typeA and B typeB: each
// built-in kind reads its fixtures' shapes as the types it was made for, so it fits its own pair
// alone. A caller's own class (one derived from none of them) reads the shapes itself, and may
// stand for any pair, two edges included.
bool kindFits(const PhContact& c, int32_t typeA, int32_t typeB) {
    constexpr int32_t circle = PhShape::e_circleShape;
    constexpr int32_t polygon = PhShape::e_polygonShape;
    constexpr int32_t edge = PhShape::e_edgeShape;
    auto pair = [typeA, typeB](int32_t a, int32_t b) { return typeA == a && typeB == b; };
    if (dynamic_cast<const PhCircleContact*>(&c)) return pair(circle, circle);
    if (dynamic_cast<const PhPolyAndCircleContact*>(&c)) return pair(polygon, circle);
    if (dynamic_cast<const PhPolygonContact*>(&c)) return pair(polygon, polygon);
    if (dynamic_cast<const PhEdgeAndCircleContact*>(&c)) return pair(edge, circle);
    if (dynamic_cast<const PhPolyAndEdgeContact*>(&c)) return pair(polygon, edge);
    return true;
}
} // namespace

void PhContactFactory::refuseUnlessNew(const PhContact* c, int32_t typeA, int32_t typeB) const {
    // A creation function given by name may answer anything; taking a contact some world or pool
    // still lists would reset it under them.
    const char* routine = "PhContactFactory.create";
    if (!c) rt::memberError(routine, "the creation function answered no contact");
    if (!kindFits(*c, typeA, typeB)) {
        rt::memberError(routine, "the creation function answered a built-in contact of another pair's kind");
    }
    if (c->m_nodeA.other || c->m_nodeB.other) rt::memberError(routine, "the creation function answered a contact linked in a world");
    if (c->m_handedOut) {
        rt::memberError(routine, "the creation function answered a contact waiting in a pool or handed out before");
    }
}

PhContact* PhContactFactory::create(PhFixture* fixtureA, PhFixture* fixtureB) {
    const int32_t type1 = fixtureA->getType();
    const int32_t type2 = fixtureB->getType();
    if (type1 < 0 || type1 >= N || type2 < 0 || type2 >= N) return nullptr;
    PhContactRegister* reg = m_registers[type1][type2];
    const bool inOrder = reg->primary == type1;
    PhContact* c = nullptr;
    if (reg->pool) {
        c = reg->pool;
        reg->pool = c->m_next;
        --reg->poolCount;
        c->m_pooled = false;
    } else {
        if (!reg->createFcn) return nullptr;
        // A copy: a function given by name may replace the register's, or the registers.
        const auto createFcn = reg->createFcn;
        rt::Ref<PhContact> made = createFcn(m_allocator);
        refuseUnlessNew(made.get(), inOrder ? type1 : type2, inOrder ? type2 : type1);
        if (!fixtureA->m_body || !fixtureB->m_body || !fixtureA->m_shape || !fixtureB->m_shape) {
            rt::memberError("PhContactFactory.create", "a fixture of the pair left its body while the contact was made");
        }
        made->m_handedOut = true;
        m_made.push_back(std::move(made));
        c = m_made.back().get();
    }
    // What a reset by name held for this contact goes: the contact links this pair now.
    c->dropFixtures();
    if (inOrder) {
        c->reset(fixtureA, fixtureB);
    } else {
        c->reset(fixtureB, fixtureA);
    }
    return c;
}

void PhContactFactory::detachAll() {
    for (const auto& c : m_made) {
        c->m_prev = c->m_next = nullptr;
        c->m_fixtureA = c->m_fixtureB = nullptr;
        c->dropFixtures();
        c->m_nodeA = PhContactEdge();
        c->m_nodeB = PhContactEdge();
        c->m_pooled = false;
    }
    for (auto& row : m_registers) {
        for (PhContactRegister* r : row) {
            if (!r) continue;
            r->pool = nullptr;
            r->poolCount = 0;
        }
    }
}

void PhContactFactory::destroy(PhContact* contact) {
    if (contact->m_manifold->m_pointCount > 0) {
        for (PhFixture* f : {contact->m_fixtureA, contact->m_fixtureB}) {
            if (f && f->m_body) f->m_body->setAwake(true);
        }
    }
    std::function<void(PhContact*, const rt::Dynamic&)> destroyFcn;
    if (contact->m_typeA >= 0 && contact->m_typeA < N && contact->m_typeB >= 0 && contact->m_typeB < N) {
        PhContactRegister* reg = m_registers[contact->m_typeA][contact->m_typeB];
        ++reg->poolCount;
        contact->m_next = reg->pool;
        reg->pool = contact;
        contact->m_pooled = true;
        destroyFcn = reg->destroyFcn;
    }
    // A pooled contact may be held by name, and its fixtures and bodies may go before it is used
    // again: it reads as one without fixtures until then.
    contact->m_fixtureA = contact->m_fixtureB = nullptr;
    contact->dropFixtures();
    contact->m_prev = nullptr;
    for (PhContactEdge* e : {&contact->m_nodeA, &contact->m_nodeB}) {
        e->other = nullptr;
        e->prev = e->next = nullptr;
    }
    // Last, on a copy: a function given by name sees the contact pooled and cut, and may replace
    // the register's functions or the registers.
    if (destroyFcn) destroyFcn(contact, m_allocator);
}

bool PhContactFactory::made(const PhContact* contact) const {
    for (const auto& c : m_made) {
        if (c.get() == contact) return true;
    }
    return false;
}

bool PhContactFactory::pooled(const PhContact* contact) const {
    for (const auto& row : m_registers) {
        for (const PhContactRegister* r : row) {
            for (const PhContact* c = r ? r->pool : nullptr; c; c = c->m_next) {
                if (c == contact) return true;
            }
        }
    }
    return false;
}

} // namespace physics::dynamics::contacts
