/*
 * Checks the two-way link between controllers and bodies, and which controllers a world steps.
 * Adding a body enters it in the controller's body list and the controller in the body's own list,
 * so each removal has to undo both sides and both counts. The world steps the controllers on its
 * list and, when it destroys a body, takes it out of them.
 */
#include <gtest/gtest.h>

#include "physics/dynamics/controllers/PhController.h"
#include "PhWorldFixture.h"
#include "runtime/TextError.h"

using namespace physics::dynamics;
using physics::dynamics::controllers::PhController;

namespace {
struct CountingController : PhController {
    int steps = 0;
    void step(const PhTimeStep&) override { ++steps; }
};
} // namespace

class PhControllerTest : public PhWorldTestBase {};

TEST_F(PhControllerTest, BodyListsAndRemoval) {
    auto c1 = std::make_shared<PhController>();
    auto c2 = std::make_shared<PhController>();
    PhBody* b1 = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b2 = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    PhBody* b3 = body(PhBody::ph_dynamicBody, PhVec2(0, 0));
    for (PhBody* b : {b1, b2, b3}) c1->addBody(b);
    EXPECT_EQ(c1->m_bodyCount, 3);
    // New entries go to the front, so the list reads b3, b2, b1.
    EXPECT_EQ(c1->getBodyList()->body, b3);
    EXPECT_EQ(c1->getBodyList()->nextBody->body, b2);
    c2->addBody(b1);
    EXPECT_EQ(b1->getControllerList()->controller, c2.get());
    // Neither entry is at the head: b1 is last in c1's list, and c1 stands behind c2 in b1's. The
    // unlinking must mend the middle and the end of a list too.
    c1->removeBody(b1);
    EXPECT_EQ(b1->m_controllerCount, 1);
    EXPECT_EQ(b1->getControllerList()->controller, c2.get());
    c1->clear();
    EXPECT_EQ(c1->getBodyList(), nullptr);
    EXPECT_EQ(c1->m_bodyCount, 0);
    EXPECT_EQ(b2->m_controllerCount, 0);
    world->addController(c2);
    world->destroyBody(b1);
    EXPECT_EQ(c2->m_bodyCount, 0);
}

TEST_F(PhControllerTest, WorldStepsOnlyListedControllers) {
    auto c1 = std::make_shared<CountingController>();
    auto c2 = std::make_shared<CountingController>();
    world->addController(c1);
    world->addController(c2);
    world->removeController(c1.get());
    EXPECT_EQ(world->getControllerCount(), 1);
    world->step(0.01, 1, 1);
    EXPECT_EQ(c1->steps, 0);
    EXPECT_EQ(c2->steps, 1);
    PhWorld other(PhVec2(0, 0), false);
    // c2 still belongs to the first world, so a second one refuses it by throwing.
    EXPECT_THROW(other.createController(c2), rt::TextError);
    world->destroyController(c2.get());
    EXPECT_EQ(world->getControllerCount(), 0);
}
