/*
 * Decides whether two fixtures may collide: the physics group rule is asked first, and the game's
 * collision table settles the pairs it leaves open. The same test is offered to scripts by name.
 */
#include "com/brevant/EngineContactFilter.h"

#include "com/brevant/models/GameModel.h"
#include "physics/dynamics/PhFixture.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant {

using physics::dynamics::PhFixture;



const std::shared_ptr<EngineContactFilter>& EngineContactFilter::ph_defaultFilter() {
    // Made on the first call and shared by every caller afterwards.
    static const auto instance = std::make_shared<EngineContactFilter>();
    return instance;
}

bool EngineContactFilter::shouldCollide(PhFixture* fixtureA, PhFixture* fixtureB) {
    bool decided = false;
    // groupRule sets decided when its answer is final; otherwise its return value is ignored.
    bool answer = groupRule(fixtureA, fixtureB, decided);
    if (decided) return answer;
    const auto& table = models::GameModel::collisionMap;
    const int32_t gA = groupOf(fixtureA);
    const int32_t gB = groupOf(fixtureB);
    // A group with no row of its own collides with nothing, as a second group outside a row does.
    if (gA < 0 || static_cast<std::size_t>(gA) >= table.size()) return false;
    const auto& row = table[static_cast<std::size_t>(gA)];
    // Rows may differ in length, so the second group is checked against this row: with a row of
    // two entries, group 2 collides with nothing in it. Only the first fixture's row is read.
    return gB >= 0 && static_cast<std::size_t>(gB) < row.size() && row[static_cast<std::size_t>(gB)];
}

void EngineContactFilter::describe(rt::ClassBuilder<EngineContactFilter>& c) {
    c.name("physics.dynamics.PhContactFilter")
        .staticProperty("ph_defaultFilter", [] { return rt::Dynamic(rt::Ref<rt::Object>(ph_defaultFilter())); })
        .rawMethod("shouldCollide",
                   [](EngineContactFilter& f, const rt::Args& a) {
                       auto x = a.size() > 0 ? a[0].objectAs<PhFixture>() : nullptr;
                       auto y = a.size() > 1 ? a[1].objectAs<PhFixture>() : nullptr;
                       // A missing argument, or one that is no fixture, gives false instead of an
                       // error.
                       return rt::Dynamic(x && y && f.shouldCollide(x.get(), y.get()));
                   })
        .rawMethod("rayCollide", [](EngineContactFilter& f, const rt::Args& a) {
            auto y = a.size() > 1 ? a[1].objectAs<PhFixture>() : nullptr;
            return rt::Dynamic(y && f.rayCollide(a.empty() ? rt::Dynamic() : a[0], y.get()));
        });
}

}  // namespace com::brevant
