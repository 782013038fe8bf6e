/*
 * Walks a world's contacts from both sides and compares them: first the world's own list, then the
 * edge list of each body. The first pass gathers the contacts in a set, and the second looks up
 * each edge's contact there before reading through it, so the order of the passes matters. The
 * first broken rule ends the check with a message, and the world is only read.
 */
#pragma once
#include <gtest/gtest.h>

#include <set>

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace wgtest {

// Whether the world's contact graph is whole: each listed contact links two fixtures of two
// bodies through its own edges, each body lists exactly the edges of its contacts, and the
// world's count is the length of its list.
inline ::testing::AssertionResult contactGraphWhole(const physics::dynamics::PhWorld& w) {
    using physics::dynamics::PhBody;
    using physics::dynamics::contacts::PhContact;
    using physics::dynamics::contacts::PhContactEdge;
    std::set<const PhContact*> contacts;
    for (const PhContact* c = w.m_contactList; c; c = c->m_next) {
        // A failed insertion means the list has come back to a contact already seen. The limit
        // also ends the walk of a very long list, so more than 10000 contacts are reported the
        // same way.
        if (!contacts.insert(c).second || contacts.size() > 10000) return ::testing::AssertionFailure() << "a cycle";
        if (!c->m_fixtureA || !c->m_fixtureB) return ::testing::AssertionFailure() << "a contact without fixtures";
        const PhBody* a = c->m_fixtureA->m_body;
        const PhBody* b = c->m_fixtureB->m_body;
        if (a == b) return ::testing::AssertionFailure() << "a contact between fixtures of one body";
        if (c->m_nodeA.other != b || c->m_nodeB.other != a) return ::testing::AssertionFailure() << "edges name other bodies";
    }
    if (static_cast<int32_t>(contacts.size()) != w.m_contactCount) return ::testing::AssertionFailure() << "count";
    std::size_t edges = 0;
    for (const PhBody* b = w.m_bodyList; b; b = b->m_next) {
        for (const PhContactEdge* e = b->m_contactList; e; e = e->next) {
            // Each contact has two edges, so n contacts allow at most 2n. Checking this inside the
            // loop also stops the walk if an edge list loops.
            if (++edges > 2 * contacts.size()) return ::testing::AssertionFailure() << "more edges than contacts";
            const PhContact* c = e->contact;
            if (!contacts.count(c)) return ::testing::AssertionFailure() << "a body lists a contact the world does not";
            // The address is compared, so a copy of an edge does not count, and the edge must hang
            // on the body that owns the matching fixture.
            const bool own = (e == &c->m_nodeA && c->m_fixtureA->m_body == b) ||
                             (e == &c->m_nodeB && c->m_fixtureB->m_body == b);
            if (!own) return ::testing::AssertionFailure() << "a body lists a contact of another body's fixture";
        }
    }
    // Every counted edge belongs to its contact and body, so a total below 2n means that at least
    // one edge is not listed.
    if (edges != 2 * contacts.size()) return ::testing::AssertionFailure() << "a contact missing from a body's list";
    return ::testing::AssertionSuccess();
}

} // namespace wgtest
