/*
 * Checks that the readers can be found, created and called by name through the reflection layer,
 * as well as directly from C++. The fixture registers the engine classes before each test, since
 * lookups by name depend on it, and resets the engine's static state afterwards. Arguments and
 * results cross the boundary as rt::Dynamic values, with XML elements made by a parse call that is
 * itself looked up by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/io/SpriteReader.h"
#include "MemberTable.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::io::SpriteReader;

namespace {

using wgtest::expectMembers;
using wgtest::words;

class ReaderMemberNames : public ::testing::Test {
protected:
    void SetUp() override { com::brevant::registerEngineClasses(); }
    // The scale test overwrites Engine::physicsScale, which is static; resetting it here keeps
    // that value from reaching later tests.
    void TearDown() override { Engine::resetStatics(); }

    // Dereferences the class lookup directly, so the element class must already be registered when
    // this runs.
    static rt::Dynamic element(const char* xml) {
        return rt::callStatic(*rt::findClass("com.brevant.io.XmlElement"), "parse", {xml});
    }
};

// Instance methods and statics are listed together under their exact spelling, including the
// capitalised vertex helpers. Renaming or removing a listed method calls for a change here too.
TEST_F(ReaderMemberNames, ReadersAndTheirStatics) {
    expectMembers("com.brevant.io.AbstractReader", words("accepts read"));
    expectMembers("com.brevant.io.TilesetReader", words("accepts read readTile"));
    expectMembers("com.brevant.io.SpriteReader", words(R"(
        accepts read readAnimation readSimpleShapes readShapes createShape CheckVertexDirection
        EnsureCorrectVertexDirection ReverseVertices getWidth getHeight)"));
    expectMembers("com.brevant.io.SoundReader", words("accepts read"));
    expectMembers("com.brevant.io.FontReader", words("accepts read"));
    expectMembers("com.brevant.io.BackgroundReader", words("accepts read"));
    expectMembers("com.brevant.io.ActorTypeReader", words("accepts read readBehaviors readBehavior readList readMap"));
    expectMembers("com.brevant.io.BehaviorReader", words("readBehavior readAttribute"));
}

// Elements travel by name as values, so the readers can be called with them.
TEST_F(ReaderMemberNames, ReadersTakeElementsByName) {
    rt::Dynamic behavior = rt::callStatic(*rt::findClass("com.brevant.io.BehaviorReader"), "readBehavior",
                                          {element("<behavior id=\"7\" name=\"Jump\" class=\"scripts.Jump\" type=\"actor\">"
                                                   "<number id=\"2\" name=\"_Height\" fullname=\"Height\" hidden=\"false\" defaultValue=\"3\"/>"
                                                   "</behavior>")});
    // Properties are read by their registered names, so "ID" is in capitals, and the id arrives as
    // the number 7 rather than as text.
    EXPECT_EQ(rt::getProperty(behavior, "name"), rt::Dynamic("Jump"));
    EXPECT_EQ(rt::getProperty(behavior, "ID"), rt::Dynamic(7));

    // "b" is inserted first and "a" then takes position 0 in front of it, so the result follows
    // the order attributes and not the document.
    rt::Dynamic list = rt::callStatic(*rt::findClass("com.brevant.io.ActorTypeReader"), "readList",
                                      {element("<list><text order=\"1\" value=\"b\"/><text order=\"0\" value=\"a\"/></list>")});
    ASSERT_TRUE(list.array());
    EXPECT_EQ(list.array()->length(), 2);
    EXPECT_EQ(list.array()->get(0), rt::Dynamic("a"));

    auto reader = rt::createInstance("com.brevant.io.SoundReader");
    ASSERT_TRUE(reader);
    // An instance method needs an object made by name first, unlike the static calls above.
    EXPECT_EQ(rt::callMethod(reader, "accepts", {"music"}), rt::Dynamic(true));
    EXPECT_THROW(rt::callStatic(*rt::findClass("com.brevant.io.BehaviorReader"), "readBehavior", {"text"}),
                 rt::TextError)
        << "a value that is no element is a bad cast";
}

// Shapes are turned into physics units by the engine's own scale.
TEST_F(ReaderMemberNames, ShapesFollowTheEnginePhysicsScale) {
    struct Case {
        double scale;
        double radius;
        double centre;
    };
    // The same pixel input is used with two scales. A radius of 5 pixels gives 5 / 10 = 0.5 and
    // then 5 / 20 = 0.25, and the centre shrinks in the same proportion.
    for (const Case& c : {Case{10, 0.5, 0.5}, Case{20, 0.25, 0.25}}) {
        // Must be set before createShape, which reads the scale while it converts. A scale
        // remembered from the first pass would fail the second.
        Engine::physicsScale = c.scale;
        auto circle = std::dynamic_pointer_cast<physics::collision::shapes::PhCircleShape>(
            SpriteReader::createShape("circle", {"5", "16", "16"}, 0, 0, 32, 32));
        ASSERT_TRUE(circle);
        EXPECT_DOUBLE_EQ(circle->m_radius, c.radius) << "scale " << c.scale;
        EXPECT_DOUBLE_EQ(circle->m_p.x, c.centre) << "scale " << c.scale;
    }
}

}  // namespace
