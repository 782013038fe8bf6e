/*
 * Answers whether two fixtures may collide from their group numbers alone; a ray goes through the
 * virtual shouldCollide, so a subclass that overrides the pair rule changes rays too.
 */
#include "physics/dynamics/PhContactFilter.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "runtime/TextError.h"

namespace physics::dynamics {

PhContactFilter PhContactFilter::ph_defaultFilter;

namespace {
constexpr int32_t kBodyGroup = -1000;
constexpr int32_t kNoGroup = -1;
constexpr int32_t kRegionGroup = -2;
constexpr int32_t kTerrainGroup = 1;

} // namespace

int32_t PhContactFilter::groupOf(const PhFixture* f) {
    if (f->groupID != kBodyGroup || !f->m_body) return f->groupID;
    return f->m_body->groupID;
}

// The order matters: -1 is tested before -2, so -1 against -2 gives false. A fixture of group
// -1000 on a body of group 1 counts as 1, and against -2 is refused.
bool PhContactFilter::groupRule(PhFixture* fixtureA, PhFixture* fixtureB, bool& decided) {
    const int32_t gA = groupOf(fixtureA);
    const int32_t gB = groupOf(fixtureB);
    decided = true;
    if (gA == kNoGroup || gB == kNoGroup) return false;
    if (gA == kRegionGroup) return gB != kTerrainGroup;
    if (gB == kRegionGroup) return gA != kTerrainGroup;
    decided = false;
    return true;
}

bool PhContactFilter::shouldCollide(PhFixture* fixtureA, PhFixture* fixtureB) {
    bool decided = false;
    // An undecided pair already comes back true, so decided needs no test here.
    return groupRule(fixtureA, fixtureB, decided);
}

bool PhContactFilter::rayCollide(const rt::Dynamic& userData, PhFixture* fixture) {
    if (userData.isNull()) return true;
    auto other = rt::cast<PhFixture>(userData);
    return shouldCollide(other.get(), fixture);
}

} // namespace physics::dynamics
