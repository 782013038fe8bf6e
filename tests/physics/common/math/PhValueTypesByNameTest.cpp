/*
 * Drives the math value types through the runtime's reflection: objects are created, read, written
 * and called by string names, and the results are unboxed and compared with plain C++ values. The
 * fixture registers the classes before each test, since lookups by name depend on it. Two kinds of
 * sharing matter here: a box passed as an argument can be changed by the callee, while a value
 * field read by name is a separate copy. The vector pool is static, so tests that check its index
 * first reset it with freePool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhVec2Printer.h"
#include "physics/PhysicsClasses.h"
#include "MemberTable.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace {

namespace pm = physics::common::math;

// These helpers box a fresh value on each call, so no two arguments built with them share an
// object.
rt::Dynamic vec2(double x, double y) { return rt::toDynamic(pm::PhVec2(x, y)); }
rt::Dynamic vec3(double x, double y, double z) { return rt::toDynamic(pm::PhVec3(x, y, z)); }

class PhValueTypesByName : public ::testing::Test {
protected:
    // Must run before any findClass or createInstance call, because the tests dereference the
    // classes found without checking for null.
    void SetUp() override { physics::registerPhysicsClasses(); }
};

} // namespace

TEST_F(PhValueTypesByName, EveryMemberIsReachable) {
    // Fields, methods and statics share one list per class. A member that is renamed or added has
    // to be changed here too, since the names are plain strings that the compiler cannot check.
    wgtest::expectMembers({
        {"physics.common.math.PhVec2",
         {"x", "y", "setZero", "set", "setV", "getNegative", "getNegativePooled", "negativeSelf", "copy", "add",
          "subtract", "multiply", "mulM", "mulTM", "crossVF", "crossFV", "minV", "maxV", "abs", "length",
          "lengthSquared", "normalize", "perpDot", "winding", "isValid", "reset", "make", "getFromPool", "freePool",
          "pool", "pooli"}},
        {"physics.common.math.PhVec3",
         {"x", "y", "z", "setZero", "set", "setV", "getNegative", "negativeSelf", "copy", "add", "subtract",
          "multiply"}},
        {"physics.common.math.PhMat22",
         {"col1", "col2", "set", "setVV", "copy", "setM", "addM", "multiplyV", "setIdentity", "setZero", "setAngle",
          "getAngle", "getInverse", "solve", "abs", "fromAngle", "fromVV"}},
        {"physics.common.math.PhMat33",
         {"col1", "col2", "col3", "setVVV", "copy", "setM", "addM", "setIdentity", "setZero", "solve22", "solve33"}},
        {"physics.common.math.PhTransform",
         {"position", "R", "initialize", "setIdentity", "set", "getAngle", "multiply"}},
        {"physics.common.math.PhSweep",
         {"localCenter", "c0", "c", "a0", "a", "t0", "set", "copy", "getTransform", "advance"}},
    });
}

// A value field written by name is what the object's own code then works with, and reads back as a copy.
TEST_F(PhValueTypesByName, FieldsWrittenByNameReachTheObjectsOwnCode) {
    // The columns (0, 1) and (-1, 0) form a quarter turn, so getAngle gives pi / 2 and (2, 0) maps
    // to 2 * (0, 1) = (0, 2).
    auto m = rt::createInstance("physics.common.math.PhMat22");
    ASSERT_NE(m, nullptr);
    rt::setField(m, "col1", vec2(0, 1));
    rt::setField(m, "col2", vec2(-1, 0));
    EXPECT_DOUBLE_EQ(rt::callMethod(m, "getAngle", {}).toNumber(), M_PI / 2);
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::callMethod(m, "multiplyV", {vec2(2, 0)})), pm::PhVec2(0, 2));
    // The column read is a copy: changing it leaves the matrix as it was.
    rt::callMethod(rt::getField(m, "col1").object(), "setZero", {});
    EXPECT_EQ(rt::fromDynamic<pm::PhMat22>(rt::Dynamic(m)).col1, pm::PhVec2(0, 1));

    auto t = rt::createInstance("physics.common.math.PhTransform");
    rt::setField(t, "R", rt::Dynamic(m));
    rt::setField(t, "position", vec2(10, 20));
    // The matrix turns (1, 0) into (0, 1), and the position then shifts it to (10, 21). The exact
    // comparison works because the matrix entries are whole numbers and not computed sines.
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::callMethod(t, "multiply", {vec2(1, 0)})), pm::PhVec2(10, 21));

    auto s = rt::createInstance("physics.common.math.PhSweep");
    // Only the end state is written; the start centre, start angle and t0 stay at zero, which the
    // expected values below rely on.
    rt::setField(s, "c", vec2(4, 0));
    rt::setField(s, "localCenter", vec2(1, 0));
    rt::setField(s, "a", M_PI);
    auto xf = rt::createInstance("physics.common.math.PhTransform");
    // The transform box is an out argument: the call fills xf, which is unboxed afterwards to read
    // the origin.
    rt::callMethod(s, "getTransform", {rt::Dynamic(xf), 1});
    // The origin lies the rotated local centre away from the centre of mass: (4, 0) - (-1, 0).
    pm::PhVec2 origin = rt::fromDynamic<pm::PhTransform>(rt::Dynamic(xf)).position;
    EXPECT_NEAR(origin.x, 5, 1e-12);
    EXPECT_NEAR(origin.y, 0, 1e-12);
    // Half of the motion from (0, 0) to (4, 0) puts the start centre at (2, 0). The getTransform
    // call before it left the sweep unchanged.
    rt::callMethod(s, "advance", {0.5});
    EXPECT_EQ(rt::getField(s, "t0").toNumber(), 0.5);
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::getField(s, "c0")), pm::PhVec2(2, 0));

    auto v3 = rt::createInstance("physics.common.math.PhVec3", {1, 2, 3});
    // The field write replaces the 3 given to the constructor, so doubling (1, 2, 7) gives (2, 4,
    // 14).
    rt::setField(v3, "z", 7);
    rt::callMethod(v3, "multiply", {2});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec3>(rt::Dynamic(v3)), pm::PhVec3(2, 4, 14));
}

// Out arguments are the caller's boxes, written in place and handed back.
TEST_F(PhValueTypesByName, SolversWriteIntoTheBoxTheyAreGiven) {
    auto m = rt::createInstance("physics.common.math.PhMat22");
    rt::callMethod(m, "setVV", {vec2(2, 0), vec2(0, 4)});
    rt::Dynamic self(m);
    // The matrix is its own destination, and the call returns that same object. From here on m
    // holds the inverse, diag(0.5, 0.25), not diag(2, 4).
    EXPECT_EQ(rt::callMethod(m, "getInverse", {self}).object(), m);
    EXPECT_EQ(rt::fromDynamic<pm::PhMat22>(self).col2, pm::PhVec2(0, 0.25));

    auto out2 = rt::createInstance("physics.common.math.PhVec2");
    // Solves with the inverted matrix left by the step above: 0.5 * x = 1 and 0.25 * y = 1 give
    // (2, 4).
    rt::callMethod(m, "solve", {rt::Dynamic(out2), 1, 1});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::Dynamic(out2)), pm::PhVec2(2, 4));

    // Columns passed to the constructor are copied, so changing them later leaves the matrix alone.
    rt::Dynamic c1 = vec3(2, 0, 0);
    auto m3 = rt::createInstance("physics.common.math.PhMat33", {c1, vec3(0, 2, 0), vec3(0, 0, 2)});
    // Clearing the caller's box after construction would make the matrix singular if the column
    // were shared, and solve33 would then give zero.
    rt::callMethod(c1.object(), "setZero", {});
    auto out3 = rt::createInstance("physics.common.math.PhVec3");
    // All diagonal entries are 2, so (2, 4, 6) is halved to (1, 2, 3). The z of 3 is kept for the
    // next check.
    rt::callMethod(m3, "solve33", {rt::Dynamic(out3), 2, 4, 6});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec3>(rt::Dynamic(out3)), pm::PhVec3(1, 2, 3));
    // The 2x2 block writes only x and y of a three-component box.
    rt::callMethod(m3, "solve22", {rt::Dynamic(out3), 8, 8});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec3>(rt::Dynamic(out3)), pm::PhVec3(4, 4, 3));
    // The same method also takes a two-component box, so it must accept both vector classes as its
    // destination.
    rt::callMethod(m3, "solve22", {rt::Dynamic(out2), 2, 2});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::Dynamic(out2)), pm::PhVec2(1, 1));
    EXPECT_EQ(rt::fromDynamic<pm::PhMat33>(rt::Dynamic(rt::createInstance("physics.common.math.PhMat33"))).col2,
              pm::PhVec3(0, 0, 0));

    // A missing or wrong out box is a clear error, not a crash.
    EXPECT_THROW(rt::callMethod(m, "solve", {}), rt::TextError);
    EXPECT_THROW(rt::callMethod(m3, "solve33", {vec2(0, 0), 1, 1, 1}), rt::TextError);
    EXPECT_THROW(rt::callMethod(rt::createInstance("physics.common.math.PhSweep"), "getTransform", {self, 0}),
                 rt::TextError);
}

TEST_F(PhValueTypesByName, ConstructorsAndStaticsByName) {
    // An angle of 0 gives the true identity, so the first column is (1, 0), unlike the default
    // matrix checked below.
    auto t = rt::createInstance("physics.common.math.PhTransform",
                                {vec2(1, 2), rt::callStatic(*rt::findClass("physics.common.math.PhMat22"), "fromAngle", {0})});
    pm::PhTransform xf = rt::fromDynamic<pm::PhTransform>(rt::Dynamic(t));
    EXPECT_EQ(xf.position, pm::PhVec2(1, 2));
    EXPECT_EQ(xf.R.col1, pm::PhVec2(1, 0));
    // Without arguments the rotation is the default matrix, not the identity.
    EXPECT_EQ(rt::fromDynamic<pm::PhTransform>(rt::Dynamic(rt::createInstance("physics.common.math.PhTransform"))).R.col1,
              pm::PhVec2(0, 1));

    const rt::Class& vecClass = *rt::findClass("physics.common.math.PhVec2");
    // Resets the pool index, because earlier tests in the same process may have moved it. The
    // counts that follow are measured from 0.
    rt::callStatic(vecClass, "freePool", {});
    auto v = rt::createInstance("physics.common.math.PhVec2", {3, -4});
    // Passing true asks for a pooled copy, which advances the index by one. The copy and the
    // pooled negative both leave v at (3, -4).
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::callMethod(v, "copy", {true})), pm::PhVec2(3, -4));
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 1);
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::callMethod(v, "getNegativePooled", {})), pm::PhVec2(-3, 4));
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 2);
    rt::callStatic(vecClass, "freePool", {});
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 0);
    // The transposed product takes the dot product with each column: (3, -4) with (0, 1) is -4,
    // and with (-1, 0) is -3. Unlike the calls above, it changes v itself.
    rt::callMethod(v, "mulTM", {rt::callStatic(*rt::findClass("physics.common.math.PhMat22"), "fromVV",
                                               {vec2(0, 1), vec2(-1, 0)})});
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::Dynamic(v)), pm::PhVec2(-4, -3));
}

// The helpers' pooled forms draw from the shared pool by name as they do for the engine's callers.
TEST_F(PhValueTypesByName, MathHelpersByName) {
    const rt::Class& math = *rt::findClass("physics.common.math.PhMath");
    const rt::Class& vecClass = *rt::findClass("physics.common.math.PhVec2");
    // A quarter turn followed by a shift of (1, 2), so the point (1, 0) becomes (0, 1) and then
    // (1, 3).
    rt::Dynamic turn = rt::toDynamic(pm::PhTransform(pm::PhVec2(1, 2), pm::PhMat22::fromAngle(M_PI / 2)));
    rt::callStatic(vecClass, "freePool", {});
    rt::Dynamic world = rt::callStatic(math, "mulX", {turn, vec2(1, 0)});
    // mulX without a pooling flag leaves the pool alone, whereas mulXT below takes one vector from
    // it even though no flag is passed. A change to either habit shows up in the index.
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 0);
    rt::Dynamic back = rt::callStatic(math, "mulXT", {turn, world});
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 1);
    // The inverse subtracts the position first, (1, 3) - (1, 2) = (0, 1), and then turns back to
    // (1, 0).
    EXPECT_NEAR(rt::fromDynamic<pm::PhVec2>(back).x, 1, 1e-12);
    EXPECT_NEAR(rt::fromDynamic<pm::PhVec2>(back).y, 0, 1e-12);
    // The last argument selects the pooled form, so the index moves from 1 to 2.
    rt::callStatic(math, "crossFV", {2, vec2(1, 0), true});
    EXPECT_EQ(rt::getStatic(vecClass, "pooli").toInt(), 2);
    rt::callStatic(vecClass, "freePool", {});

    struct Case {
        const char* call;
        rt::Args args;
        double expected;
    };
    // These calls all return numbers, so one loop can compare them. Here 3 and 4 give the distance
    // 5, and the cross product of the x axis with the y axis is 1.
    const std::vector<Case> numbers = {
        {"clamp", {5, 0, 1}, 1},       {"clamp", {-1, 0, 1}, 0},   {"nextPowerOfTwo", {17}, 32},
        {"nextPowerOfTwo", {-1}, 0},   {"min", {3, 2}, 2},         {"abs", {-4}, 4},
        {"distance", {vec2(0, 0), vec2(3, 4)}, 5},                  {"crossVV", {vec2(1, 0), vec2(0, 1)}, 1},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(rt::callStatic(math, c.call, c.args).toNumber(), c.expected) << c.call;
    }
    // Flag results are read with toFlag and so stay out of the numeric table.
    EXPECT_FALSE(rt::callStatic(math, "isValid", {std::nan("")}).toFlag());
    EXPECT_FALSE(rt::callStatic(math, "isPowerOfTwo", {-8}).toFlag());
    EXPECT_EQ(rt::fromDynamic<pm::PhVec2>(rt::callStatic(math, "clampV", {vec2(5, -5), vec2(0, 0), vec2(1, 1)})),
              pm::PhVec2(1, 0));
    EXPECT_EQ(rt::fromDynamic<pm::PhMat22>(rt::getStatic(math, "phMat22_identity")).col1, pm::PhVec2(1, 0));
    // Swapping needs something the callee can write into, so each value travels in a one-element
    // array and the arrays' first elements are exchanged.
    auto a = rt::Array::make({1});
    auto b = rt::Array::make({2});
    rt::callStatic(math, "swap", {rt::Dynamic(a), rt::Dynamic(b)});
    EXPECT_EQ(a->get(0).toInt(), 2);
    EXPECT_EQ(b->get(0).toInt(), 1);
    double r = rt::callStatic(math, "random", {}).toNumber();
    EXPECT_GE(r, -1);
    EXPECT_LT(r, 1);
}
