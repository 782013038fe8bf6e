/*
 * Traces presses and releases of two controls together with the number of the frame. Attaching
 * maps the gamepad inputs, builds one listener per control and adds a stage handler. On each frame
 * that handler first raises the counter, then makes sure both listeners are in the engine's lists.
 * The listeners read the counter from the same shared state.
 */
#include "scripts/InputProbe.h"

#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/system/System.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/StringMap.h"
#include "runtime/Trace.h"

namespace scripts {

namespace {

using com::brevant::Engine;
using com::brevant::Input;

// The order fixes the index shared with InputProbeState::listeners, and both loops below run to 2,
// so a third control needs all of these changed.
const char* const PROBE_CONTROLS[] = {"Key C", "right"};

struct InputProbeState {
    long frame = 0;
    rt::Function listeners[2];
};

// The state owns the listeners, so they hold it weakly; a shared pointer would form a cycle that
// is never freed.
rt::Function listenerFor(const std::shared_ptr<InputProbeState>& probe, const std::string& control) {
    std::weak_ptr<InputProbeState> weak = probe;
    return rt::Function([weak, control](const rt::Args& a) {
        auto p = weak.lock();
        if (!p) return rt::Dynamic();
        // Argument 0 is the pressed flag and argument 1 the released flag. A missing argument
        // counts as false.
        bool pressed = !a.empty() && a[0].toFlag();
        bool released = a.size() > 1 && a[1].toFlag();
        if (pressed) rt::traceHere("Input probe: " + control + " pressed in frame " + std::to_string(p->frame));
        if (released) rt::traceHere("Input probe: " + control + " released in frame " + std::to_string(p->frame));
        return rt::Dynamic();
    });
}

// The engine's lists are made afresh with every scene, so the probe checks each frame.
void listen(const InputProbeState& probe) {
    auto engine = Engine::engine;
    if (!engine || !engine->whenKeyPressedListeners) return;
    for (int i = 0; i < 2; ++i) {
        auto list = engine->whenKeyPressedListeners->get(PROBE_CONTROLS[i]).array();
        if (!list) {
            list = rt::Array::make();
            engine->whenKeyPressedListeners->set(PROBE_CONTROLS[i], list);
        }
        // The same Function object is offered each frame, so this check stops a list from gaining
        // another copy per frame.
        if (!list->contains(probe.listeners[i])) list->push(probe.listeners[i]);
    }
    engine->hasKeyPressedListeners = true;
}

}  // namespace

void InputProbe::attachIfAsked() {
    static bool attached = false;
    auto stage = Engine::stage;
    // The flag is set after these checks, so a call made before the stage exists can be repeated
    // later.
    if (attached || !stage || !platform::system::System::hasArg(ARGUMENT)) return;
    attached = true;
    Input::enableJoystick();
    Input::mapJoystickButton("0, 3", "Key C");
    Input::mapJoystickButton("0, right hat", "right");
    auto probe = std::make_shared<InputProbeState>();
    for (int i = 0; i < 2; ++i) probe->listeners[i] = listenerFor(probe, PROBE_CONTROLS[i]);
    // Ahead of the engine's own frame handler, so its steps see this frame's number.
    stage->addEventListener(platform::events::Event::ENTER_FRAME,
                            platform::events::makeListener([probe](platform::events::Event&) {
                                // The captured shared pointer keeps the state alive after
                                // attachIfAsked returns. Counting comes first, so the first frame
                                // is number 1.
                                ++probe->frame;
                                listen(*probe);
                            }),
                            false, 1);
}

}  // namespace scripts
