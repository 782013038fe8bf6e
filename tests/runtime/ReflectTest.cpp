/*
 * Checks that classes can be created, read, written and called by name. Holder, derived from
 * Thing, carries one member of nearly every kind a class can register, and Other is unrelated to
 * both so that casts to Thing can fail. The ReflectTest cases share classes registered once for
 * the suite, and those that need an object take a fresh one from make(), so only static fields can
 * carry a change from one test to the next. Two further suites cover the queue of static
 * initializers and the text that tracing prints.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Unserializer.h"

namespace {

// Base class whose members Holder does not register again, so finding id or bump on a Holder
// proves that lookup and name lists reach the base.
class Thing : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Thing>& c) {
        c.name("test.reflect.Thing").field("id", &Thing::id).method("bump", &Thing::bump);
    }
    int id = 0;
    int bump(int by) { return id += by; }
};

class Other : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Other>& c) { c.name("test.reflect.Other"); }
};

// Its fields cover number, integer, flag, text, object, untyped, list and function storage, since
// a write by name converts differently for each. The same C++ method or static is registered
// twice, as sum and sumOr or triple and tripleOr, to compare calls without and with default
// arguments.
class Holder : public Thing {
public:
    static void describe(rt::ClassBuilder<Holder>& c) {
        c.name("test.reflect.Holder")
            .base<Thing>()
            .factory([](const rt::Args& a) {
                auto h = std::make_shared<Holder>();
                h->label = rt::fromDynamic<std::string>(a.empty() ? rt::Dynamic() : a[0]);
                // Differs from the member's initial 0, which lets a test tell an object built
                // through the factory from one made by createEmptyInstance.
                h->ratio = 1.0; // what the constructor sets
                return h;
            })
            .field("ratio", &Holder::ratio)
            .field("count", &Holder::count)
            .field("flag", &Holder::flag)
            .field("label", &Holder::label)
            .field("thing", &Holder::thing)
            .field("any", &Holder::any)
            .field("list", &Holder::list)
            .field("fn", &Holder::fn)
            .property("twice", [](Holder& h) { return rt::Dynamic(h.count * 2); })
            .method("describeSelf", &Holder::describeSelf)
            .method("sum", &Holder::sum)
            .method("sumOr", &Holder::sum, {10.0, true})
            .rawMethod("argCount", [](Holder&, const rt::Args& a) { return rt::Dynamic(static_cast<int>(a.size())); })
            .attribute("_HEIGHT", "HEIGHT", &Holder::_HEIGHT)
            .event("_customEvent_bail", &Holder::_customEvent_bail)
            .staticField("LIMIT", &Holder::LIMIT)
            .staticMethod("triple", &Holder::triple)
            .staticMethod("tripleOr", &Holder::triple, {5});
    }

    double ratio = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    rt::Ref<Thing> thing;
    rt::Dynamic any;
    rt::Ref<rt::Array> list;
    rt::Function fn;
    double _HEIGHT = 0;
    int bails = 0;

    std::string describeSelf() const { return label + ":" + std::to_string(count); }
    // The flag is worth 100 so that the result alone shows how each argument was converted: 102.5
    // can be split back into 2, 0.5 and true.
    double sum(int a, double b, bool c) { return a + b + (c ? 100 : 0); }
    void _customEvent_bail() { ++bails; }

    static int LIMIT;
    static int triple(int v) { return v * 3; }
};
int Holder::LIMIT = 7;

class ReflectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rt::registerClass<Holder>(); // before its base: the base is filled in when it registers
        rt::registerClass<Thing>();
        rt::registerClass<Other>();
    }
    rt::Ref<Holder> make() { return rt::cast<Holder>(rt::createInstance("test.reflect.Holder", {"lbl"})); }
};

TEST_F(ReflectTest, CreatesByNameWithAndWithoutConstructor) {
    auto h = make();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->label, "lbl");
    EXPECT_EQ(h->ratio, 1.0);
    EXPECT_EQ(h->className(), "test.reflect.Holder");

    // An empty instance skips the factory, so ratio keeps its initial 0 and label stays empty.
    auto empty = std::dynamic_pointer_cast<Holder>(rt::createEmptyInstance("test.reflect.Holder"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ratio, 0.0);
    EXPECT_EQ(empty->label, "");

    EXPECT_EQ(rt::createInstance("test.reflect.Missing"), nullptr);
    EXPECT_EQ(rt::findClass("test.reflect.Missing"), nullptr);
}

TEST_F(ReflectTest, WriteConvertsByFieldType) {
    auto h = make();
    auto thing = std::make_shared<Thing>();
    struct Case {
        const char* field;
        rt::Dynamic value;
        rt::Dynamic stored;
    };
    // Each row gives a field, the value written and the value expected back. Fractions are cut
    // toward zero, so 3.9 becomes 3 and -3.9 becomes -3, and null becomes the zero, false or empty
    // text of a plain field but stays null in an object field.
    const Case cases[] = {
        {"ratio", 2, 2.0},
        {"ratio", "2.5", 2.5},
        {"ratio", true, 1.0},
        {"ratio", rt::Dynamic(), 0.0},
        {"count", 3.9, 3},
        {"count", -3.9, -3},
        {"count", "0x10", 16},
        {"count", rt::Dynamic(), 0},
        {"flag", 0, false},
        {"flag", 2, true},
        {"flag", 0.5, false}, // integer conversion of 0.5 is 0
        {"flag", "true", false},
        {"flag", rt::Dynamic(), false},
        {"label", "x", "x"},
        {"label", 3, "3"},
        {"label", rt::Dynamic(), ""},
        {"thing", thing, thing},
        {"thing", rt::Dynamic(), rt::Dynamic()},
        {"any", "kept", "kept"},
        {"_HEIGHT", 12, 12.0},
    };
    for (const auto& c : cases) {
        rt::Dynamic returned = rt::setField(h, c.field, c.value);
        // The write answers the value it was given, not the converted one: writing "0x10" to count
        // returns the text while the field holds 16.
        EXPECT_TRUE(returned == c.value || (returned.isNull() && c.value.isNull())) << c.field;
        rt::Dynamic read = rt::getField(h, c.field);
        // The type is compared separately from the value, so ratio given the integer 2 must read
        // back as a floating-point 2.0.
        EXPECT_EQ(read.type(), c.stored.type()) << c.field << " <- " << c.value.toText();
        EXPECT_TRUE(read == c.stored) << c.field << " <- " << c.value.toText() << " read " << read.toText();
    }
    rt::setField(h, "thing", h);
    EXPECT_EQ(h->thing, h); // a subclass passes the checked cast
    h->thing = nullptr;     // no cycle left behind
}

// An object, list or function field given a value of another class stores null,
// and the write answers the value given.
TEST_F(ReflectTest, ObjectListAndFunctionFieldsStoreNullForAnotherClass) {
    auto h = make();
    auto thing = std::make_shared<Thing>();
    auto list = rt::Array::make();
    const rt::Function fn([](const rt::Args&) { return rt::Dynamic(); });
    struct Case {
        const char* field;
        rt::Dynamic value;
    };
    // Every row pairs a field with a value its type cannot hold, including plain text and numbers.
    // Unlike the checked cast, such a write does not throw.
    const Case cases[] = {
        {"thing", std::make_shared<Other>()}, {"thing", "text"}, {"thing", 3}, {"thing", list}, {"thing", fn},
        {"list", thing}, {"list", "a,b"}, {"list", 0}, {"list", fn},
        {"fn", thing}, {"fn", "f"}, {"fn", list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.toText());
        // All three fields are filled again before each row; otherwise a null left by an earlier
        // row would pass as the result of this write.
        h->thing = thing;
        h->list = list;
        h->fn = fn;
        EXPECT_EQ(rt::setField(h, c.field, c.value), c.value);
        EXPECT_TRUE(rt::getField(h, c.field).isNull());
    }
    h->fn = nullptr;

    // A stored record with such a value reads the same way: the field null, not a damaged store.
    const std::string cls = "test.reflect.Holder";
    // The record names the class, gives thing the text "text" and count the integer 7, and ends
    // with g. Each y is followed by the length of its text, which is why the class name's length
    // is computed, here 19.
    rt::Unserializer reader("cy" + std::to_string(cls.size()) + ":" + cls + "y5:thingy4:texty5:counti7g",
                            rt::Unserializer::Mode::NoReferences);
    const rt::Dynamic read = reader.unserialize();
    auto stored = read.objectAs<Holder>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->thing, nullptr);
    // count comes after the unsuitable value in the record, so 7 here shows that reading went on
    // correctly past it.
    EXPECT_EQ(stored->count, 7);
}

TEST_F(ReflectTest, WriteToUnknownOrMethodOrReadOnlyThrowsInvalidField) {
    auto h = make();
    // In turn: an unknown name, an inherited method, an own method, a property with no setter, and
    // an attribute's display name, whose real field is _HEIGHT.
    for (const char* name : {"nope", "bump", "describeSelf", "twice", "HEIGHT"}) {
        try {
            rt::setField(h, name, 1);
            FAIL() << name;
        } catch (const rt::TextError& e) {
            EXPECT_EQ(e.message(), std::string("Invalid field:") + name);
        }
    }
}

TEST_F(ReflectTest, ReadUnknownGivesNullAndMethodGivesBoundFunction) {
    auto h = make();
    EXPECT_TRUE(rt::getField(h, "nope").isNull());
    EXPECT_TRUE(rt::getField(h, "Count").isNull()); // exact case
    EXPECT_EQ(rt::getField(h, "twice"), rt::Dynamic(0));

    rt::Dynamic bump = rt::getField(h, "bump"); // inherited from the base
    ASSERT_TRUE(bump.isFunction());
    // The argument is converted to the parameter's int, so 5.7 adds 5 to an id of 0. The check on
    // h->id then proves the function is bound to this object and not to a copy.
    EXPECT_EQ(bump.function()({5.7}), rt::Dynamic(5));
    EXPECT_EQ(h->id, 5);

    // Converted to 2, 0.5 and true, the arguments give 2 + 0.5 + 100.
    EXPECT_EQ(rt::getField(h, "sum").function()({"2", 0.5, 1}), rt::Dynamic(102.5));
    EXPECT_EQ(rt::callMethod(h, "sum", {1}), rt::Dynamic(1.0)); // missing arguments are null
    // Only a is given, so b is 10 and c is true: 1 + 10 + 100. In the next call the null b still
    // takes its default, but the explicit false drops the 100, leaving 11.
    EXPECT_EQ(rt::callMethod(h, "sumOr", {1}), rt::Dynamic(111.0)); // defaults fill missing trailing ones
    EXPECT_EQ(rt::callMethod(h, "sumOr", {1, rt::Dynamic(), false}), rt::Dynamic(11.0)); // and nulls
    EXPECT_EQ(rt::callMethod(h, "sumOr", {1, 2, false}), rt::Dynamic(3.0));
    EXPECT_EQ(rt::callMethod(h, "describeSelf", {}), rt::Dynamic("lbl:0"));
    EXPECT_EQ(rt::callMethod(h, "argCount", {1, 2, 3}), rt::Dynamic(3));
    EXPECT_TRUE(rt::callMethod(h, "_customEvent_bail", {}).isNull());
    EXPECT_EQ(h->bails, 1);
    EXPECT_THROW(rt::callMethod(h, "nope", {}), rt::TextError);
}

TEST_F(ReflectTest, NameListsKeepDeclarationOrderBaseFirst) {
    const rt::Class* c = rt::findClass("test.reflect.Holder");
    ASSERT_TRUE(c);
    // id stands first although Holder registered before Thing. Properties are listed among the
    // fields in the order they were declared, and an attribute appears under its field name, not
    // its display name.
    EXPECT_EQ(c->fieldNames(), (std::vector<std::string>{"id", "ratio", "count", "flag", "label", "thing", "any",
                                                         "list", "fn", "twice", "_HEIGHT"}));
    // An event is listed as a method, and a method with defaults has its own entry beside the
    // plain one.
    EXPECT_EQ(c->methodNames(), (std::vector<std::string>{"bump", "describeSelf", "sum", "sumOr", "argCount",
                                                          "_customEvent_bail"}));
    EXPECT_EQ(c->staticNames(), (std::vector<std::string>{"LIMIT", "triple", "tripleOr"}));
    auto attrs = c->attributes();
    ASSERT_EQ(attrs.size(), 1u);
    EXPECT_EQ(attrs[0].displayName, "HEIGHT");
    EXPECT_EQ(attrs[0].fieldName, "_HEIGHT");
}

TEST_F(ReflectTest, StaticsReportNotFoundInsteadOfThrowing) {
    const rt::Class& c = *rt::findClass("test.reflect.Holder");
    bool found = false;
    EXPECT_EQ(rt::getStatic(c, "LIMIT", &found), rt::Dynamic(7));
    EXPECT_TRUE(found);
    // Static writes convert as instance writes do, so 9.8 is stored as 9.
    EXPECT_TRUE(rt::setStatic(c, "LIMIT", 9.8));
    EXPECT_EQ(Holder::LIMIT, 9);
    // LIMIT outlives the test, so it is put back for any other test that reads it, or for a
    // repeated run.
    Holder::LIMIT = 7;
    EXPECT_TRUE(rt::getStatic(c, "nope", &found).isNull());
    EXPECT_FALSE(found);
    EXPECT_FALSE(rt::setStatic(c, "nope", 1));
    EXPECT_FALSE(rt::setStatic(c, "triple", 1)); // functions are readable, not writable
    EXPECT_EQ(rt::getStatic(c, "triple").function()({"4"}), rt::Dynamic(12));
    // The default 5 gives 15, while triple without a default takes the missing argument as null,
    // which converts to 0.
    EXPECT_EQ(rt::callStatic(c, "tripleOr", {}), rt::Dynamic(15));
    EXPECT_EQ(rt::callStatic(c, "triple", {}), rt::Dynamic(0));
}

TEST_F(ReflectTest, InstanceOfWalksBases) {
    auto h = make();
    const rt::Class* thing = rt::findClass("test.reflect.Thing");
    const rt::Class* other = rt::findClass("test.reflect.Other");
    EXPECT_TRUE(rt::instanceOf(rt::Dynamic(h), thing));
    EXPECT_FALSE(rt::instanceOf(rt::Dynamic(h), other));
    EXPECT_FALSE(rt::instanceOf(rt::Dynamic(), thing));
    EXPECT_FALSE(rt::instanceOf(rt::Dynamic("x"), thing));
}

TEST_F(ReflectTest, CheckedCastFailsWithInvalidCast) {
    // An object of an unrelated class and a plain number both make cast throw, whereas null passes
    // through as null. castOrNull answers null for the same object instead of throwing.
    rt::Dynamic other = std::make_shared<Other>();
    try {
        rt::cast<Thing>(other);
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
    EXPECT_THROW(rt::cast<Thing>(rt::Dynamic(3)), rt::TextError);
    EXPECT_EQ(rt::cast<Thing>(rt::Dynamic()), nullptr);
    EXPECT_EQ(rt::castOrNull<Thing>(other), nullptr);
}

TEST_F(ReflectTest, PropertyAccessCoversAnonymousObjectsAndNull) {
    auto anon = rt::AnonObject::make({{"a", 1}});
    // An anonymous object gains a field it did not have, where the same write to a Holder would
    // throw Invalid field.
    rt::setProperty(anon, "b", 2);
    EXPECT_EQ(rt::getProperty(anon, "b"), rt::Dynamic(2));
    EXPECT_TRUE(rt::getProperty(rt::Dynamic(), "a").isNull());
    rt::setProperty(rt::Dynamic(), "a", 1); // ignored
}

TEST(StaticInitTest, RunsInOrderOnceIncludingOnesAddedWhileRunning) {
    std::vector<int> seen;
    // The initializers capture seen by reference, so they have to run before this test returns.
    rt::addStaticInitializer([&] { seen.push_back(1); });
    rt::addStaticInitializer([&] {
        seen.push_back(2);
        // Added while the queue is being run, this one must still be reached, after those already
        // waiting. The second run then has to leave seen unchanged, or the list would hold
        // repeats.
        rt::addStaticInitializer([&] { seen.push_back(3); });
    });
    rt::runStaticInitializers();
    rt::runStaticInitializers();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

} // namespace

#include "runtime/Trace.h"

namespace {

TEST(TraceTest, PrintsFileLineAndText) {
    ::testing::internal::CaptureStdout();
    rt::trace("Engine.hx", 42, "Could not load scene: 9");
    rt::traceHere("here");
    std::string out = ::testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It stops before traceHere's line number, which lets code above move without breaking the
    // test.
    EXPECT_EQ(out.rfind("Engine.hx:42: Could not load scene: 9\nReflectTest.cpp:", 0), 0u) << out;
    // The last seven characters are the colon, the space, the four letters and the newline, which
    // checks the text after that unchecked line number.
    EXPECT_EQ(out.substr(out.size() - 7), ": here\n");
}

} // namespace
