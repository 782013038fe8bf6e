#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Xml.h"
#include "scripts/GameClasses.h"

using com::brevant::behavior::Attribute;
using com::brevant::behavior::Script;

namespace {

namespace fs = std::filesystem;

// Every behaviour description the project ships or tests with; a file that is not
// well-formed XML is a fixture of the readers' error paths and is left to them.
std::vector<fs::path> behaviorFiles() {
    std::vector<fs::path> out;
    for (const char* root : {WG_SOURCE_DIR "/sample", WG_TEST_DIR}) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            // The physics demo's probe is a class of the demo program alone (tests/e2e/physics-demo).
            if (entry.is_regular_file() && entry.path().filename() == "behaviors.xml" &&
                entry.path().string().find("/physics-demo/") == std::string::npos)
                out.push_back(entry.path());
    }
    return out;
}

bool sameValue(const rt::Dynamic& a, const rt::Dynamic& b) {
    if (a.isNumber() && b.isNumber()) return a.toNumber() == b.toNumber();
    if (a.isReference() || b.isReference()) return a == b;
    return rt::toText(a) == rt::toText(b);
}

// Kinds whose stored text names something of a loaded game (a resource, an actor,
// a scene): without one the value is null, so only the field's reach is checked.
bool resolvesAgainstGame(const std::string& type) {
    static const std::set<std::string> kinds{"sound", "actortype", "font", "scene", "actor", "region", "joint"};
    return kinds.count(type) > 0;
}

const std::set<std::string> NOT_ATTRIBUTES{"snippets", "blocks", "events"};

rt::Ref<Script> makeScript(const rt::Class& cls, const std::string& type) {
    rt::Args args = type == "actor" ? rt::Args{0, rt::Dynamic(), rt::Dynamic()} : rt::Args{0, rt::Dynamic()};
    return std::dynamic_pointer_cast<Script>(cls.create(args));
}

// Each class of every behaviors.xml is found by name and makes a script; each declared
// attribute reaches its field by field name and by display name (the name map), and each
// default written by field name reads back the same through the display name.
TEST(BehaviorNameMapTest, EveryDeclaredAttributeReachesItsFieldByBothNames) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    scripts::registerGameClasses();
    std::vector<fs::path> files = behaviorFiles();
    ASSERT_FALSE(files.empty());
    int checked = 0;
    for (const fs::path& file : files) {
        rt::Xml doc;
        try {
            doc = rt::Xml::parseFile(file.string());
        } catch (const rt::TextError&) {
            continue;
        }
        for (const rt::Xml& b : doc.firstElement().elementsNamed("behavior")) {
            std::string className = b.attOr("class", "");
            // A behaviour without a class has no script to check.
            if (className.empty()) continue;
            std::string where = file.string() + ": " + b.attOr("name", "?") + " (" + className + ")";
            const rt::Class* cls = rt::findClass(className);
            ASSERT_TRUE(cls) << where << ": class not found";
            rt::Ref<Script> script = makeScript(*cls, b.attOr("type", "scene"));
            ASSERT_TRUE(script) << where << ": makes no script";
            for (const rt::Xml& a : b.elements()) {
                if (NOT_ATTRIBUTES.count(a.name())) continue;
                std::string field = a.att("name");
                std::string display = a.attOr("fullname", field);
                std::string what = where + " attribute " + field + " / " + display;
                std::string internal = script->toInternalName(field);
                EXPECT_TRUE(cls->findField(internal)) << what << ": no field " << internal;
                EXPECT_TRUE(cls->findField(script->toInternalName(display)))
                    << what << ": display name not in the name map";
                if (resolvesAgainstGame(a.name()) || !a.has("defaultValue")) continue;
                Attribute attr(0, field, display, a.att("defaultValue"), a.name(), rt::Dynamic(), false);
                rt::Dynamic value = attr.getRealValue();
                if (value.isNull()) continue;
                rt::setField(script, internal, value);
                EXPECT_TRUE(sameValue(rt::getField(script, script->toInternalName(display)), value))
                    << what << ": default " << rt::toText(value) << " reads back as "
                    << rt::toText(rt::getField(script, script->toInternalName(display)));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// An actor behaviour maps "Actor" to its owner field, as every behaviour class does.
TEST(BehaviorNameMapTest, ActorBehavioursMapTheActorDisplayName) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    const rt::Class* cls = rt::findClass("com.brevant.behavior.ActorScript");
    ASSERT_TRUE(cls);
    rt::Ref<Script> script = makeScript(*cls, "actor");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->toInternalName("Actor"), "actor");
}

}  // namespace
