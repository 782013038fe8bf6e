/*
 * Shows or hides an actor by copying state that belongs to someone else. On each update the scene
 * name picks the source, either the loader actors or a scene behaviour of the menu, and a choosing
 * flag and a look number are copied from it into fields. follow then turns the flag into
 * visibility and the number into an animation frame. In other scenes the fields and the visibility
 * stay as they were.
 */
#include "scripts/loader/ActorEvents_172.h"

#include <cmath>

#include "com/brevant/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "scripts/AttributeRefs.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

// The actor type whose instances are asked for the loader's choosing flag and look number.
constexpr int LOADER_TYPE = 63;

// A missing value counts as false, so a source that has not set its flag yet keeps the icon
// hidden.
bool flagOf(const rt::Dynamic& v) { return !v.isNull() && v.toInt() != 0; }
double numberOf(const rt::Dynamic& v) { return v.isNull() ? 0 : rt::toNumber(v); }
}  // namespace

// Hides the actor before the first update, so it does not show until follow has seen a choosing
// flag.
void ActorEvents_172::init() {
    if (Actor* a = body()) a->disableActorDrawing();
    // The listener holds a weak reference, so it does not keep this behaviour alive. The object
    // must already be owned by a shared pointer here, which is why this belongs in init and not in
    // the constructor.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    addWhenUpdatedListener(rt::Dynamic(), rt::Function([weak](const rt::Args&) {
                               auto s = std::static_pointer_cast<ActorEvents_172>(weak.lock());
                               if (s && s->behaviorEnabled()) s->onUpdate();
                               return rt::Dynamic();
                           }));
}

void ActorEvents_172::onUpdate() {
    std::string scene = Script::getCurrentSceneName();
    if (scene == "LOADING") {
        auto loaders = Script::getActorsOfType(Script::getActorType(LOADER_TYPE)).array();
        // The list may be null, which ends the loop at once. With several loaders the last one
        // read wins; with none, the fields keep their earlier values.
        for (int i = 0; loaders && i < loaders->length(); ++i) {
            auto a = loaders->get(i).objectAs<Actor>();
            if (!a) continue;
            const AttributeRef &look = attr::animcreate::CHOOSELOOK, &cloth = attr::animcreate::CLOTHSTATE;
            set("_LoadingCHOOSELOOK", _LoadingCHOOSELOOK, flagOf(a->getValue(look.behavior, look.field)));
            set("_CLOTHSTATE", _CLOTHSTATE, numberOf(a->getValue(cloth.behavior, cloth.field)));
        }
        // Called after the loop, so visibility is settled once per update even when several
        // loaders were read.
        follow(_LoadingCHOOSELOOK);
    } else if (scene == "Menu") {
        set("_MenuCHOOSESK8ER", _MenuCHOOSESK8ER, flagOf(Script::getValueForScene("SceneEvents_14", "_CHANGESK8ER")));
        set("_CLOTHSTATE", _CLOTHSTATE, numberOf(Script::getValueForScene("SceneEvents_14", "_CLOTHSTATE")));
        follow(_MenuCHOOSESK8ER);
    }
}

// Does nothing without an actor. The frame is set just in the visible case.
void ActorEvents_172::follow(bool choosing) {
    Actor* a = body();
    if (!a) return;
    if (!choosing) {
        a->disableActorDrawing();
        return;
    }
    a->enableActorDrawing();
    // Frames past the icon's last show frame 0 in the animation itself.
    double frame = std::trunc(_CLOTHSTATE);
    // Converting NaN or an out-of-range double to int is undefined in C++, hence the test first. A
    // state of 3.7 becomes frame 3, while NaN or 2000000 becomes frame 0.
    a->setCurrentFrame(std::isfinite(frame) && std::fabs(frame) < 1e6 ? static_cast<int>(frame) : 0);
}

void ActorEvents_172::describe(rt::ClassBuilder<ActorEvents_172>& c) {
    using T = ActorEvents_172;
    // The first string of each attribute is the same name that the set calls use; the second is a
    // separate label. Keep field, name and pointer together when renaming.
    c.name("scripts.ActorEvents_172")
        .method("onUpdate", &ActorEvents_172::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_LoadingCHOOSELOOK", "Loading_CHOOSE_LOOK", &T::_LoadingCHOOSELOOK)
        .attribute("_MenuCHOOSESK8ER", "Menu_CHOOSE_SK8ER", &T::_MenuCHOOSESK8ER)
        .attribute("_CLOTHSTATE", "CLOTH_STATE", &T::_CLOTHSTATE);
}

}  // namespace scripts
