/*
 * Clears a pause left over at scene start, then reacts to one key. Each press toggles full screen,
 * flips the stored FULL_SCREEN attribute and sets the engine zoom again from the live actors of
 * type 0. Progress is saved on the presses that turn the attribute on.
 */
#include "scripts/menus/Design_65_65_FullSCREEN.h"

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameAttributes.h"
#include "scripts/AttributeRefs.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::behavior::SceneScript;
using com::brevant::models::Actor;
}  // namespace

void Design_65_65_FullSCREEN::init() {
    // The pause belongs to the engine, not to the scene, so it could otherwise carry over into
    // this one.
    if (com::brevant::Engine* e = theEngine(); e && e->isPaused()) e->unpause();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    addKeyStateListener("Key M", rt::Function([weak](const rt::Args& args) {
                            auto self = std::static_pointer_cast<Design_65_65_FullSCREEN>(weak.lock());
                            // The first argument is read as the pressed flag; without this test,
                            // the call for a release would toggle the mode a second time.
                            bool pressed = !args.empty() && args[0].toFlag();
                            if (self && pressed && self->behaviorEnabled()) self->keyPressed();
                            return rt::Dynamic();
                        }));
}

void Design_65_65_FullSCREEN::keyPressed() {
    Script::toggleFullScreen();
    // The flag alternates with each press; it is not compared with the window.
    if (Script::getGameAttribute(gameattr::FULL_SCREEN).toFlag()) {
        Script::setGameAttribute(gameattr::FULL_SCREEN, false);
    } else {
        Script::setGameAttribute(gameattr::FULL_SCREEN, true);
        ProgressRecords::saveAll();
    }
    auto players = Script::getActorsOfType(Script::getActorType(0)).array();
    for (int i = 0; players && i < players->length(); ++i) {
        auto a = players->get(i).objectAs<Actor>();
        // If several actors qualify, the last one's zoom is kept; if none does, _zoomstate keeps
        // its previous value.
        if (!a || a->dead || a->recycled) continue;
        set("_zoomstate", _zoomstate,
            a->getValue(attr::input::zoomstate.behavior, attr::input::zoomstate.field).toNumber());
    }
    if (com::brevant::Engine* e = theEngine()) e->setZoom(_zoomstate);
}

void Design_65_65_FullSCREEN::describe(rt::ClassBuilder<Design_65_65_FullSCREEN>& c) {
    using T = Design_65_65_FullSCREEN;
    c.name("scripts.Design_65_65_FullSCREEN")
        .base<SceneScript>()
        .attribute("_zoomstate", "zoomstate", &T::_zoomstate);
}

}  // namespace scripts
