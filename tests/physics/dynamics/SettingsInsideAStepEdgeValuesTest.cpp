#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ContactGraphWhole.h"
#include "PhWorldFixture.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/Reflect.h"

// The settings a step takes by name, given the worst numbers and run one after another on both
// parties of a contact from every hook of the contact listener (the continuous pass's bullets
// among them) and on a body being destroyed: the world steps on and is taken down cleanly.
namespace physics::dynamics::settingsedges {
namespace {

using contacts::PhContact;
using contacts::PhContactEdge;

struct Hooks : rt::Object, PhContactListener {
    std::function<void(PhContact*, const char*)> hook;
    void beginContact(PhContact* c) override { run(c, "begin"); }
    void endContact(PhContact* c) override { run(c, "end"); }
    void preSolve(PhContact* c, const collision::PhManifold&) override { run(c, "preSolve"); }
    void postSolve(PhContact* c, const PhContactImpulse&) override { run(c, "postSolve"); }

private:
    void run(PhContact* c, const char* event) {
        if (hook) hook(c, event);
    }
};

struct Goodbyes : PhDestructionListener {
    std::function<void(PhFixture*)> onFixture;
    void sayGoodbyeFixture(PhFixture* f) override {
        if (onFixture) onFixture(f);
    }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const std::vector<double> kValues = {kNaN, kInf, -kInf, 1e300, -1e300, double(INT32_MIN), double(INT32_MAX), -1};

rt::Ref<rt::Object> filterOf(double v) {
    auto f = std::make_shared<PhFilterData>();
    const int32_t i = std::isfinite(v) && std::fabs(v) <= INT32_MAX ? static_cast<int32_t>(v) : INT32_MIN;
    f->categoryBits = i;
    f->maskBits = i;
    f->groupIndex = i;
    return f;
}

// One setting by name: receiver kind, member, and whether it is a field written.
struct Setting {
    const char* on; // "body", "fixture", "contact"
    const char* member;
    bool write;
    bool filter; // takes a filter made from the value
};
const std::vector<Setting> kSettings = {
    {"body", "setBullet", false, false},         {"body", "setSleepingAllowed", false, false},
    {"body", "setFixedRotation", false, false},  {"body", "setPaused", false, false},
    {"body", "setIgnoreGravity", false, false},  {"body", "setAlwaysActive", false, false},
    {"body", "setFriction", false, false},       {"body", "setBounciness", false, false},
    {"body", "setLinearDamping", false, false},  {"body", "setAngularDamping", false, false},
    {"body", "groupID", true, false},            {"fixture", "setSensor", false, false},
    {"fixture", "setFilterData", false, true},   {"fixture", "setDensity", false, false},
    {"fixture", "setFriction", false, false},    {"fixture", "setRestitution", false, false},
    {"fixture", "groupID", true, false},         {"contact", "setSensor", false, false},
    {"contact", "flagForFiltering", false, false},
};

void apply(const Setting& s, double v, PhContact* c) {
    std::vector<rt::Ref<rt::Object>> targets;
    const std::string on = s.on;
    if (on == "contact") {
        targets.push_back(rt::lockIfLive(c));
    } else if (on == "fixture") {
        targets.push_back(rt::lockIfLive(c->getFixtureA()));
        targets.push_back(rt::lockIfLive(c->getFixtureB()));
    } else {
        targets.push_back(rt::lockIfLive(c->getFixtureA()->getBody()));
        targets.push_back(rt::lockIfLive(c->getFixtureB()->getBody()));
    }
    const bool flag = std::string(s.member) == "flagForFiltering";
    for (const auto& t : targets) {
        if (!t) continue;
        try {
            if (s.write) rt::setField(t, s.member, rt::Dynamic(v));
            else if (s.filter) rt::callMethod(t, s.member, {rt::Dynamic(filterOf(v))});
            else if (flag) rt::callMethod(t, s.member, {});
            else rt::callMethod(t, s.member, {rt::Dynamic(v)});
        } catch (const rt::TextError&) {
            // A refusal by name is an answer, not a fault.
        }
    }
}

class SettingsEdges : public PhWorldTestBase {
protected:
    std::shared_ptr<Hooks> hooks;
    std::shared_ptr<Goodbyes> goodbyes;

    // A bouncing box (begin and end inside steps), a resting stack, and a bullet fired down
    // through a thin plank (the continuous pass).
    void build() {
        registerPhysicsClasses();
        world = std::make_shared<PhWorld>(PhVec2(0, -10), true);
        world->setContinuousPhysics(true);
        hooks = std::make_shared<Hooks>();
        world->m_contactManager.setContactListener(hooks.get(), hooks);
        goodbyes = std::make_shared<Goodbyes>();
        world->holdDestructionListener(goodbyes);
        PhBody* g = ground();
        g->getFixtureList()->setRestitution(1);
        PhBody* bouncy = body(PhBody::ph_dynamicBody, PhVec2(-3, 1.6));
        box(bouncy, 0.5, 0.5)->setRestitution(1);
        PhBody* a = body(PhBody::ph_dynamicBody, PhVec2(0, 1.5));
        box(a, 0.5, 0.5);
        PhBody* b = body(PhBody::ph_dynamicBody, PhVec2(0, 2.5));
        box(b, 0.5, 0.5);
        PhBody* plank = body(PhBody::ph_staticBody, PhVec2(4, 3));
        box(plank, 2, 0.05, 0);
        PhBody* bullet = body(PhBody::ph_dynamicBody, PhVec2(4, 8));
        circle(bullet, 0.1);
        bullet->setBullet(true);
        bullet->setLinearVelocity(PhVec2(0, -400));
    }

    // The world stepped on, every body destroyed one by one, stepped again.
    ::testing::AssertionResult goOnAndTearDown() {
        for (int i = 0; i < 20; ++i) world->step(1.0 / 60, 8, 3);
        if (world->isLocked()) return ::testing::AssertionFailure() << "locked after a step";
        auto whole = wgtest::contactGraphWhole(*world);
        if (!whole) return whole;
        while (PhBody* b = world->getBodyList()) {
            world->destroyBody(b);
            world->step(1.0 / 60, 8, 3);
        }
        world = nullptr;
        return ::testing::AssertionSuccess();
    }
};

// Runs `body` in a child, so that a crash names its case and the next still runs.
void inChild(const std::string& title, const std::function<bool()>& body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        std::fflush(nullptr);
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    const auto t0 = std::chrono::steady_clock::now();
    waitpid(pid, &status, 0);
    if (std::getenv("WG_TIME_CHILDREN"))
        std::fprintf(stderr, "%s: %.0f ms\n", title.c_str(),
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << title << ": " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                 : "exit " + std::to_string(WEXITSTATUS(status)));
}

// Each setting meets one hook and one number, the next ones in turn from setting to setting. The
// whole grid, some 600 children (half a minute; over a minute under the sanitizers), runs with
// WG_SETTINGS_WHOLE_GRID set, after a change to the settings or the hooks.
TEST_F(SettingsEdges, EachSettingWithTheWorstNumbersFromEveryHook) {
    const char* events[] = {"begin", "end", "preSolve", "postSolve"};
    const bool whole = std::getenv("WG_SETTINGS_WHOLE_GRID") != nullptr;
    const std::size_t nEvents = std::size(events), nSettings = std::size(kSettings), nValues = std::size(kValues);
    for (std::size_t ei = 0; ei < nEvents; ++ei)
        for (std::size_t si = 0; si < nSettings; ++si)
            for (std::size_t vi = 0; vi < nValues; ++vi) {
                if (!whole && (ei != si % nEvents || vi != si % nValues)) continue;
                const char* event = events[ei];
                const Setting& s = kSettings[si];
                const double v = kValues[vi];
                const std::string title = std::string(event) + " " + s.on + "." + s.member + "(" + std::to_string(v) + ")";
                inChild(title, [&] {
                    build();
                    int calls = 0;
                    hooks->hook = [&](PhContact* c, const char* e) {
                        if (std::string(e) != event || calls >= 3) return;
                        ++calls;
                        apply(s, v, c);
                    };
                    for (int i = 0; i < 40 && calls < 3; ++i) world->step(1.0 / 60, 8, 3);
                    if (calls == 0) {
                        std::fprintf(stderr, "%s: the hook never ran\n", title.c_str());
                        return false;
                    }
                    auto r = goOnAndTearDown();
                    if (!r) std::fprintf(stderr, "%s: %s\n", title.c_str(), r.message());
                    return bool(r);
                });
            }
}

TEST_F(SettingsEdges, AllSettingsInTurnOnBothPartiesFromEveryHookAndOnADyingBody) {
    const char* events[] = {"begin", "end", "preSolve", "postSolve", "goodbye"};
    // NaN is in the grid by hand only: a NaN damping makes every later step of the continuous
    // pass run its time-of-impact search to its limits, seconds of a sanitizer pass.
    const double worst[] = {kInf, -1e300, double(INT32_MIN)};
    for (const char* event : events)
        for (double v : worst) {
            const std::string title = std::string(event) + " all(" + std::to_string(v) + ")";
            inChild(title, [&] {
                build();
                int calls = 0;
                auto all = [&](PhContact* c) {
                    for (const char* m : {"setSensor", "setFilterData", "setDensity", "setFixedRotation", "setBullet"})
                        for (const Setting& s : kSettings)
                            if (std::string(s.member) == m) apply(s, v, c);
                    for (const Setting& s : kSettings) apply(s, v, c);
                };
                hooks->hook = [&](PhContact* c, const char* e) {
                    if (std::string(e) != event || calls >= 5) return;
                    ++calls;
                    all(c);
                };
                if (std::string(event) == "goodbye") {
                    goodbyes->onFixture = [&](PhFixture* f) {
                        ++calls;
                        for (PhContactEdge* ce = f->getBody()->getContactList(); ce; ce = ce->next)
                            if (ce->contact) all(ce->contact);
                    };
                    for (int i = 0; i < 30; ++i) world->step(1.0 / 60, 8, 3);
                    PhBody* list = world->getBodyList();
                    std::vector<PhBody*> bodies;
                    for (PhBody* b = list; b; b = b->getNext()) bodies.push_back(b);
                    for (PhBody* b : bodies) {
                        world->destroyBody(b);
                        world->step(1.0 / 60, 8, 3);
                    }
                    return calls > 0;
                }
                for (int i = 0; i < 40 && calls < 5; ++i) world->step(1.0 / 60, 8, 3);
                if (calls == 0) return false;
                auto r = goOnAndTearDown();
                if (!r) std::fprintf(stderr, "%s: %s\n", title.c_str(), r.message());
                return bool(r);
            });
        }
}

} // namespace
} // namespace physics::dynamics::settingsedges
