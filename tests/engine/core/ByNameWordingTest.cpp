/*
 * Provokes argument errors in engine classes through calls by name and compares each message word
 * for word. A table row pairs a call with the text it must throw, and madeByName supplies the
 * objects whose methods are called. Arguments are counted from 1 in these messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "com/brevant/EngineClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// The engine's by-name errors read as the runtime's: an object argument that is
// null or of another class, or a member's own reason.
namespace {

// Falls back to an empty instance when the constructor throws a TextError or gives nothing, so the
// tests get an object even where construction needs arguments they do not pass. An unknown class
// name gives null.
rt::Ref<rt::Object> madeByName(const char* name, const rt::Args& args = {}) {
    const rt::Class* cls = rt::findClass(name);
    if (!cls) return nullptr;
    try {
        if (auto o = cls->create(args)) return o;
    } catch (const rt::TextError&) {
    }
    return cls->createEmpty();
}

struct WordingCase {
    const char* what;
    std::function<void()> access;
    const char* error;
};

TEST(ByNameWording, EngineErrorsReadInTheRuntimeWording) {
    // The classes have to be registered before they can be found by name.
    com::brevant::registerEngineClasses();
    const rt::Dynamic otherClass(rt::Ref<rt::Object>(std::make_shared<rt::Object>()));
    // In the sprite reader's row both arguments are null but the error names the second, so a null
    // first one is accepted.
    const WordingCase cases[] = {
        {"a colour argument that is null",
         [] { rt::callMethod(madeByName("com.brevant.utils.ColorMatrix"), "applyMatrix", {rt::Dynamic(), rt::Dynamic()}); },
         "ColorMatrix.applyMatrix: argument 1 is null or of another class"},
        {"a target list that is null",
         [] { rt::callMethod(madeByName("com.brevant.utils.ColorMatrix"), "toArray", {rt::Dynamic()}); },
         "ColorMatrix.toArray: argument 1 is null or of another class"},
        {"an actor made with another class for its engine",
         [&] { rt::createInstance("com.brevant.models.Actor", {otherClass}); },
         "Actor.new: argument 1 is null or of another class"},
        {"a terrain made with another class for its engine",
         [&] { rt::createInstance("com.brevant.models.Terrain", {otherClass}); },
         "Terrain.new: argument 1 is null or of another class"},
        {"a sprite reader asked for an animation of no sprite",
         [] { rt::callMethod(madeByName("com.brevant.io.SpriteReader"), "readAnimation", {rt::Dynamic(), rt::Dynamic()}); },
         "SpriteReader.readAnimation: argument 2 is null or of another class"},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A call that returns normally is a failure too, and the trace above tells which row it
        // was.
        try {
            c.access();
            ADD_FAILURE() << "no error";
        } catch (const rt::TextError& e) {
            EXPECT_EQ(e.message(), c.error);
        }
    }
    // A field written with another class is no error: it stores null and answers the value.
    auto actor = madeByName("com.brevant.models.Actor");
    EXPECT_EQ(rt::setField(actor, "engine", otherClass), otherClass);
    EXPECT_TRUE(rt::getField(actor, "engine").isNull());
}

}  // namespace
