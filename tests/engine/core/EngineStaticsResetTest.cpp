#include <gtest/gtest.h>

#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;

namespace {

// Every writable static of the engine, the scripting interface and the utilities,
// changed by name, is back at its start value after one reset: a static added
// without a start value in the reset fails here.
TEST(EngineStaticsResetTest, ResetRestoresEveryWritableStatic) {
    com::brevant::registerEngineClasses();
    Engine::resetStatics();
    for (const char* className :
         {"com.brevant.Engine", "com.brevant.behavior.Script", "com.brevant.utils.Utils"}) {
        const rt::Class* cls = rt::findClass(className);
        ASSERT_TRUE(cls) << className;
        struct Changed {
            std::string name;
            rt::Dynamic before;
        };
        std::vector<Changed> changed;
        for (const std::string& name : cls->staticNames()) {
            const rt::StaticFieldInfo* f = cls->findStaticField(name);
            if (!f || !f->set) continue;
            rt::Dynamic before = f->get();
            rt::Dynamic other;
            if (before.isBool()) other = !before.boolValue();
            else if (before.isNumber()) other = before.toNumber() + 7;
            else if (before.isString()) other = before.stringValue() + "-changed";
            else continue;
            f->set(other);
            changed.push_back({name, before});
        }
        EXPECT_FALSE(changed.empty()) << className;
        Engine::resetStatics();
        for (const Changed& c : changed)
            EXPECT_EQ(rt::toText(cls->findStaticField(c.name)->get()), rt::toText(c.before))
                << className << "." << c.name;
    }
}

}  // namespace
