#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/PhysicsClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace null_sweep_by_name {

// Every member of the collision, common and joint classes, called by name on an instance made by
// name with nothing, with nulls and with numbers: a value or the runtime's error, never a crash.
TEST(NullSweepByName, EveryMemberTakesNullsAndMissingArguments) {
    physics::registerPhysicsClasses();
    const std::vector<std::string> prefixes = {"physics.collision.", "physics.common.", "physics.dynamics.joints.",
                                               "physics.dynamics.contacts.EPAxis", "physics.dynamics.contacts.ReferenceFace",
                                               "physics.dynamics.contacts.TempPolygon", "physics.dynamics.contacts.ClipVertex"};
    const std::vector<rt::Args> argLists = {{}, {rt::Dynamic()}, {rt::Dynamic(), rt::Dynamic(), rt::Dynamic(), rt::Dynamic()},
                                            {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}};
    int calls = 0;
    for (const std::string& name : rt::classNames()) {
        bool mine = false;
        for (const auto& p : prefixes) mine = mine || name.rfind(p, 0) == 0;
        if (!mine) continue;
        const rt::Class* cls = rt::findClass(name);
        for (const rt::Args& args : argLists) {
            for (const std::string& member : cls->staticNames()) {
                SCOPED_TRACE(name + "." + member);
                try {
                    rt::callStatic(*cls, member, args);
                } catch (const rt::TextError&) {
                }
                ++calls;
            }
            rt::Ref<rt::Object> o;
            try {
                o = rt::createInstance(name, args);
            } catch (const rt::TextError&) {
            }
            if (!o) continue;
            for (const std::string& member : cls->methodNames()) {
                SCOPED_TRACE(name + "." + member);
                try {
                    rt::callMethod(o, member, args);
                } catch (const rt::TextError&) {
                }
                ++calls;
            }
            for (const std::string& field : cls->fieldNames()) {
                try {
                    rt::getField(o, field);
                    rt::setField(o, field, args.empty() ? rt::Dynamic() : args[0]);
                    rt::getField(o, field);
                } catch (const rt::TextError&) {
                }
            }
        }
    }
    EXPECT_GT(calls, 100);
}

} // namespace null_sweep_by_name
