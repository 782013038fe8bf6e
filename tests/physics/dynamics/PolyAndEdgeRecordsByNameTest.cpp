/*
 * The tests create the polygon and edge collider's record types from their registered names and
 * read, write and call their members through the reflection layer, without using the C++ types.
 * Values travel as rt::Dynamic, so the checks are mostly about conversion: what a field starts as,
 * what it keeps of a value written to it, and which values are refused. Class registration has to
 * come before any lookup by name, so the fixture does it in SetUp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics/PhysicsClasses.h"
#include "physics/common/math/PhVec2Object.h"
#include "MemberTable.h"
#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace poly_and_edge_records_by_name {

using physics::common::math::PhVec2;

// This and asVec convert vectors to and from the dynamic form, so that expectations can compare
// plain PhVec2 values.
rt::Dynamic vec(double x, double y) { return rt::toDynamic(PhVec2(x, y)); }
PhVec2 asVec(const rt::Dynamic& v) { return rt::fromDynamic<PhVec2>(v); }

rt::Ref<rt::Object> make(const char* className) {
    auto o = rt::createInstance(className);
    // A failed lookup is recorded with the class name but does not stop the test; the null
    // reference is still returned to the caller.
    EXPECT_NE(o, nullptr) << className;
    return o;
}

class PolyAndEdgeRecordsByName : public ::testing::Test {
protected:
    // Runs before each test, so registering the same classes repeatedly in one process has to be
    // harmless.
    void SetUp() override { physics::registerPhysicsClasses(); }
};


TEST_F(PolyAndEdgeRecordsByName, RecordsAnswerToTheirMembers) {
    wgtest::expectMembers({
        {"physics.dynamics.contacts.EPAxis", {"type", "index", "separation"}},
        {"physics.dynamics.contacts.ReferenceFace",
         {"i1", "i2", "v1", "v2", "normal", "sideNormal1", "sideNormal2", "sideOffset1", "sideOffset2"}},
        {"physics.dynamics.contacts.TempPolygon", {"vertices", "normals", "count"}},
        {"physics.dynamics.contacts.ClipVertex", {"v", "id", "set"}},
    });
    const rt::EnumType* type = rt::findEnum("physics.dynamics.contacts.Type");
    ASSERT_NE(type, nullptr);
    // The positions are fixed as well as the names, so reordering the constructors would fail
    // here.
    EXPECT_EQ(type->indexOf("UNKNOWN"), 0);
    EXPECT_EQ(type->indexOf("EDGE_A"), 1);
    EXPECT_EQ(type->indexOf("EDGE_B"), 2);
}

TEST_F(PolyAndEdgeRecordsByName, FieldsStartAsTheCollidersAndReadBackWhatIsWritten) {
    auto axis = make("physics.dynamics.contacts.EPAxis");
    EXPECT_TRUE(rt::getField(axis, "type").isNull());
    auto edgeB = rt::findEnum("physics.dynamics.contacts.Type")->create("EDGE_B");
    rt::setField(axis, "type", rt::Dynamic(rt::Ref<rt::Object>(edgeB)));
    rt::setField(axis, "index", 3);
    rt::setField(axis, "separation", -0.25);
    EXPECT_EQ(rt::getField(axis, "type").object(), edgeB);
    EXPECT_EQ(rt::getField(axis, "index").toInt(), 3);
    EXPECT_EQ(rt::getField(axis, "separation").toNumber(), -0.25);
    rt::setField(axis, "type", rt::Dynamic());
    EXPECT_TRUE(rt::getField(axis, "type").isNull());
    // Filled again first, so that the null read after the next write shows that the wrong value
    // cleared the field.
    rt::setField(axis, "type", rt::Dynamic(rt::Ref<rt::Object>(edgeB)));
    // The write does not throw. It returns the value it was given, as an assignment expression
    // does, while the field itself becomes null.
    EXPECT_EQ(rt::setField(axis, "type", 2), rt::Dynamic(2)) << "a value of another class stores null";
    EXPECT_TRUE(rt::getField(axis, "type").isNull());
    rt::setField(axis, "type", make("physics.dynamics.contacts.ClipVertex"));
    EXPECT_TRUE(rt::getField(axis, "type").isNull()) << "so does a record that is no Type";

    auto face = make("physics.dynamics.contacts.ReferenceFace");
    for (const char* v : {"v1", "v2", "normal", "sideNormal1", "sideNormal2"}) {
        EXPECT_EQ(asVec(rt::getField(face, v)), PhVec2(0, 0)) << v;
        rt::setField(face, v, vec(1, -2));
        EXPECT_EQ(asVec(rt::getField(face, v)), PhVec2(1, -2)) << v;
    }
    rt::setField(face, "i2", 5);
    rt::setField(face, "sideOffset1", 0.5);
    EXPECT_EQ(rt::getField(face, "i2").toInt(), 5);
    EXPECT_EQ(rt::getField(face, "sideOffset1").toNumber(), 0.5);

    auto polygon = make("physics.dynamics.contacts.TempPolygon");
    auto vertices = rt::getField(polygon, "vertices").array();
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->length(), 32);
    EXPECT_EQ(rt::getField(polygon, "count").toInt(), 0);
    auto three = rt::Array::make();
    for (double x : {1.0, 2.0, 3.0}) three->push(vec(x, 0));
    // The three vectors are taken into the record's fixed 32 places and do not replace its array.
    // The length stays 32, index 2 holds (3, 0), and index 3 onwards is not supplied by the list;
    // the first of those reads as zero.
    rt::setField(polygon, "normals", rt::Dynamic(three));
    rt::setField(polygon, "count", 3);
    auto normals = rt::getField(polygon, "normals").array();
    EXPECT_EQ(normals->length(), 32);
    EXPECT_EQ(asVec(normals->get(2)), PhVec2(3, 0));
    EXPECT_EQ(asVec(normals->get(3)), PhVec2(0, 0));

    auto from = make("physics.dynamics.contacts.ClipVertex");
    rt::setField(from, "v", vec(4, 5));
    // The id is reached through the object that getField returns, so this write must change the
    // record's own id and not a temporary copy.
    rt::setField(rt::getField(from, "id").object(), "key", 9);
    auto to = make("physics.dynamics.contacts.ClipVertex");
    // set has to carry over both the vector and the key inside the id, which is why both are given
    // values that a new record would not be expected to hold.
    rt::callMethod(to, "set", {from});
    EXPECT_EQ(asVec(rt::getField(to, "v")), PhVec2(4, 5));
    EXPECT_EQ(rt::getField(rt::getField(to, "id").object(), "key").toInt(), 9);
}

TEST_F(PolyAndEdgeRecordsByName, BadValuesAreRefusedNamingTheMember) {
    // One refused operation: the class to create, a label for the trace, the call to make, and the
    // text its error must contain.
    struct Row {
        const char* className;
        const char* what;
        std::function<void(const rt::Ref<rt::Object>&)> call;
        const char* error;
    };
    auto tooMany = rt::Array::make();
    // One more than the 32 places a TempPolygon has, the smallest list that does not fit.
    for (int i = 0; i < 33; ++i) tooMany->push(vec(i, 0));
    const Row rows[] = {
        {"physics.dynamics.contacts.ClipVertex", "set with null",
         [](const rt::Ref<rt::Object>& o) { rt::callMethod(o, "set", {rt::Dynamic()}); }, "ClipVertex.set"},
        {"physics.dynamics.contacts.ClipVertex", "set with another record",
         [](const rt::Ref<rt::Object>& o) { rt::callMethod(o, "set", {make("physics.dynamics.contacts.EPAxis")}); },
         "ClipVertex.set"},
        {"physics.dynamics.contacts.TempPolygon", "33 vertices",
         [&](const rt::Ref<rt::Object>& o) { rt::setField(o, "vertices", rt::Dynamic(tooMany)); }, "TempPolygon.vertices"},
        {"physics.dynamics.contacts.TempPolygon", "normals not a list",
         [](const rt::Ref<rt::Object>& o) { rt::setField(o, "normals", 3); }, "TempPolygon.normals"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own new record, so a refused write cannot affect the next case.
        auto o = make(row.className);
        try {
            row.call(o);
            // Reached only when the call returned normally. It records a failure without throwing,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            // Only part of the message is compared. It must name the class and member, while the
            // rest of the wording may change.
            EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos) << e.what();
        }
    }
    // A null written into the clip vertex's id leaves it its own.
    auto cv = make("physics.dynamics.contacts.ClipVertex");
    rt::setField(cv, "id", rt::Dynamic());
    EXPECT_NE(rt::getField(cv, "id").object(), nullptr);
}

} // namespace poly_and_edge_records_by_name
