/*
 * Makes the animation interface callable by name from the runtime. Each operation is stored as a
 * small adapter that converts the dynamic arguments, calls the virtual method and wraps the
 * result; a shared wrapper first checks that the target object really implements the interface.
 * Calls therefore end in the implementing class, such as BitmapAnimation.
 */
#include "com/brevant/graphics/AbstractAnimation.h"

#include <functional>
#include <string>
#include <typeinfo>

#include "com/brevant/graphics/G.h"
#include "platform/media/BitmapData.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace com::brevant::graphics {

namespace {

using Operation = std::function<rt::Dynamic(AbstractAnimation&, const rt::Args&)>;

// Returns a reference, so a missing argument needs an object that outlives the call: the static
// null value. Operations called with too few arguments thus convert null instead of reading past
// the end.
const rt::Dynamic& argumentAt(const rt::Args& a, std::size_t i) {
    static const rt::Dynamic none;
    return i < a.size() ? a[i] : none;
}

// The name is captured as a bare pointer for the error message, so it must outlive the class
// entry; the string literals passed below do.
void addOperation(rt::Class& cls, const char* name, Operation op) {
    cls.addMethod(rt::MethodInfo{name, [name, op = std::move(op)](rt::Object& o, const rt::Args& a) {
                                     // AbstractAnimation does not derive from rt::Object, so this
                                     // is a cast across to another base of the same object. It
                                     // needs dynamic_cast and yields null for objects that are not
                                     // animations.
                                     auto* anim = dynamic_cast<AbstractAnimation*>(&o);
                                     if (!anim) throw rt::TextError(std::string("Invalid method:") + name);
                                     return op(*anim, a);
                                 }});
}

}  // namespace

// An interface has no fields and no factory: only its operations, in the
// order of its dispatch table, each forwarding to the implementing class.
void AbstractAnimation::registerInterface() {
    rt::Class* cls = rt::classForType(typeid(AbstractAnimation));
    // A name already set means an earlier call did the work; returning here keeps the operations
    // from being added twice.
    if (!cls->name().empty()) return;
    cls->setName("com.brevant.graphics.AbstractAnimation");
    rt::addClassName(cls);
    using A = AbstractAnimation;
    // Operations without a result still return a null value, because every adapter must have the
    // Operation signature. The display method is not registered and can be reached from C++ only.
    addOperation(*cls, "update", [](A& x, const rt::Args& a) {
        x.update(argumentAt(a, 0).toNumber());
        return rt::Dynamic();
    });
    addOperation(*cls, "getCurrentFrame", [](A& x, const rt::Args&) { return rt::Dynamic(x.getCurrentFrame()); });
    addOperation(*cls, "getNumFrames", [](A& x, const rt::Args&) { return rt::Dynamic(x.getNumFrames()); });
    addOperation(*cls, "setFrame", [](A& x, const rt::Args& a) {
        x.setFrame(argumentAt(a, 0).toInt());
        return rt::Dynamic();
    });
    addOperation(*cls, "isFinished", [](A& x, const rt::Args&) { return rt::Dynamic(x.isFinished()); });
    addOperation(*cls, "reset", [](A& x, const rt::Args&) {
        x.reset();
        return rt::Dynamic();
    });
    addOperation(*cls, "needsBitmapUpdate", [](A& x, const rt::Args&) { return rt::Dynamic(x.needsBitmapUpdate()); });
    addOperation(*cls, "updateBitmap", [](A& x, const rt::Args&) {
        x.updateBitmap();
        return rt::Dynamic();
    });
    addOperation(*cls, "draw", [](A& x, const rt::Args& a) {
        // Arguments are graphics, x, y, angle and alpha, in that order. The first is converted
        // with objectAs and may arrive as null, so implementations have to check it, as
        // BitmapAnimation::draw does.
        x.draw(argumentAt(a, 0).objectAs<G>(), argumentAt(a, 1).toNumber(), argumentAt(a, 2).toNumber(),
               argumentAt(a, 3).toNumber(), argumentAt(a, 4).toNumber());
        return rt::Dynamic();
    });
    addOperation(*cls, "getFrameDurations", [](A& x, const rt::Args&) { return rt::Dynamic(x.getFrameDurations()); });
    addOperation(*cls, "setFrameDurations", [](A& x, const rt::Args& a) {
        x.setFrameDurations(argumentAt(a, 0).toInt());
        return rt::Dynamic();
    });
    addOperation(*cls, "setFrameDuration", [](A& x, const rt::Args& a) {
        x.setFrameDuration(argumentAt(a, 0).toInt(), argumentAt(a, 1).toInt());
        return rt::Dynamic();
    });
    addOperation(*cls, "getCurrentImage", [](A& x, const rt::Args&) {
        // A null image is turned into a null value explicitly, not into a value wrapping an empty
        // reference.
        auto image = x.getCurrentImage();
        return image ? rt::Dynamic(rt::Ref<rt::Object>(image)) : rt::Dynamic();
    });
}

}  // namespace com::brevant::graphics
