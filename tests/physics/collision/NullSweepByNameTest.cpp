/*
 * Drives the runtime's reflection over the registered physics classes and checks that by-name
 * access ends in a value or an rt::TextError. The first test walks name lists: it calls each
 * class's statics, builds an instance, then uses that instance for its methods and fields, so what
 * one call leaves behind is what the next one meets. The second test works from a table of fields
 * with one refused and one accepted value each. Both need the physics classes registered before
 * any lookup by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/PhysicsClasses.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace null_sweep_by_name {

// Every member of the collision, common and joint classes, called by name on an instance made by
// name with nothing, with nulls and with numbers: a value or the runtime's error, never a crash.
TEST(NullSweepByName, EveryMemberTakesNullsAndMissingArguments) {
    physics::registerPhysicsClasses();
    // Matched as leading text through rfind(p, 0) == 0. The entries ending in a dot take in whole
    // packages, while the contacts entries name single classes and leave the rest of that package
    // out.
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
                // Placed after the try block so that a call which threw is counted too.
                ++calls;
            }
            // Stays null when construction throws, and the methods and fields are then skipped for
            // this argument list only.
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
                    // The read after the write checks that an accepted value, null included, can
                    // still be fetched. A refused write jumps to the catch and skips that read.
                    rt::setField(o, field, args.empty() ? rt::Dynamic() : args[0]);
                    rt::getField(o, field);
                } catch (const rt::TextError&) {
                }
            }
        }
    }
    // Keeps the sweep from passing on nothing, for example when no class name matches a prefix.
    EXPECT_GT(calls, 100);
}

// Counts of fixed stores and the lists they count, written by name: a write that would let the
// object's own code walk past what it holds fails naming the field; one in range is kept.
TEST(NullSweepByName, CountsWrittenByNameStayWithinWhatTheyCount) {
    physics::registerPhysicsClasses();
    struct Row {
        const char* className;
        const char* field;
        // Just past the limit where the field is a count: 4 against three simplex vertices, 33
        // against 32, 5 against the box's four vertices.
        rt::Dynamic tooMany;
        rt::Dynamic fine;
    };
    const Row rows[] = {
        {"physics.collision.PhSimplex", "m_count", 4, 3},
        {"physics.collision.PhSimplexCache", "count", 4, 2},
        {"physics.dynamics.contacts.TempPolygon", "count", 33, 32},
        {"physics.collision.shapes.PhPolygonShape", "m_vertexCount", 5, 4},
        {"physics.collision.shapes.PhPolygonShape", "m_vertices", rt::Array::make(), rt::Dynamic()},
        {"physics.collision.shapes.PhPolygonShape", "m_normals", rt::Array::make(), rt::Dynamic()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.className) + "." + r.field);
        auto o = rt::createInstance(r.className, {});
        ASSERT_TRUE(o);
        // Gives the polygon four vertices, so that 5 is too many and 4 is right. Classes without
        // this method keep the state they were made with.
        if (rt::hasMethod(o, "setAsBox")) rt::callMethod(o, "setAsBox", {1.0, 1.0});
        const rt::Dynamic before = rt::getField(o, r.field);
        try {
            rt::setField(o, r.field, r.tooMany);
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            EXPECT_NE(std::string(e.what()).find(r.field), std::string::npos) << e.what();
        }
        // A refused write must leave the old value in place. Text is compared, so array fields are
        // checked by their contents as printed.
        EXPECT_EQ(rt::toText(rt::getField(o, r.field)), rt::toText(before));
        // A null here marks a row with no accepted value to try, as for the two array fields.
        if (!r.fine.isNull()) {
            rt::setField(o, r.field, r.fine);
            EXPECT_EQ(rt::getField(o, r.field), r.fine);
        }
    }
    // With its count in step, the polygon is still read whole.
    auto box = rt::createInstance("physics.collision.shapes.PhPolygonShape", {});
    rt::callMethod(box, "setAsBox", {1.0, 1.0});
    // Drops the fourth corner, leaving a triangle of the first three, and the point (5, 5) lies
    // outside it.
    rt::setField(box, "m_vertexCount", 3);
    EXPECT_FALSE(rt::callMethod(box, "testPoint", {rt::createInstance("physics.common.math.PhTransform", {}),
                                                   rt::createInstance("physics.common.math.PhVec2", {5.0, 5.0})})
                     .toFlag());
}

} // namespace null_sweep_by_name
