#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/brevant/behavior/SceneScript.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/graphics/G.h"
#include "platform/media/BitmapData.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"

namespace scripts {

// What every screen sheet shares: key handlers that act on one edge of their
// control and only while the sheet is enabled, a guarded drawing listener,
// the selector that wraps, the keyboard or gamepad picture variant and the scene switch with black fades.
// Sheets derive from it and register as SceneScript.
class ScreenSheet : public com::brevant::behavior::SceneScript {
public:
    enum class Edge { Press, Release };
    using ImageInstance = std::shared_ptr<com::brevant::graphics::BitmapWrapper>;
    using Image = std::shared_ptr<platform::media::BitmapData>;

    // A sheet has nothing to do with a message it has no method for.
    void forwardMessage(const std::string& message) override;

    // --- shared rules, also for code that is not a sheet ---
    // Whether the game attribute reads as true; a missing one is false.
    static bool gameFlag(const char* name);
    // Item of a list-valued game attribute as a number; 0 when missing.
    static double gameListNumber(const char* name, int index);
    // The keyboard variant of a picture ("k_" before the file name) when
    // "KEYBOARD" is true, else the path as it is.
    static std::string variant(const std::string& path);
    // A picture under the data folder; never null (a broken file gives the
    // reader's placeholder and its trace).
    static Image picture(const std::string& path);
    // A new image instance of a picture.
    static ImageInstance instance(const std::string& path);
    static ImageInstance instance(const Image& image);
    // Switches to the scene of the game model with that id, through black
    // fades of the given seconds; a scene the model lacks is traced and ignored.
    static bool switchWithFades(int sceneID, double fadeOut, double fadeIn);
    // Writes the fields into the named store with one write of its file, so
    // the store never holds part of a save; false (after a trace) when the
    // store could not be written.
    static bool saveFields(const std::string& store, const std::vector<std::pair<std::string, rt::Dynamic>>& fields);

protected:
    // The selector that wraps: moves by delta over 0..last; a wrap announces
    // the out-of-range value first, then the wrapped one.
    void stepSelector(const char* name, double& selector, int delta, int last);

    // Registers a key-state listener that calls handler in the step the
    // control goes down (Press) or up (Release), while the sheet is enabled.
    template <class T>
    void onKey(const std::string& control, Edge edge, void (T::*handler)()) {
        std::weak_ptr<rt::Object> weak = weak_from_this();
        addKeyStateListener(control, rt::Function([weak, edge, handler](const rt::Args& args) {
                                auto self = std::static_pointer_cast<T>(weak.lock());
                                std::size_t at = edge == Edge::Press ? 0 : 1;
                                bool fired = args.size() > at && args[at].toFlag();
                                if (self && fired && self->behaviorEnabled()) ((*self).*handler)();
                                return rt::Dynamic();
                            }));
    }
    // Registers the drawing listener, which draws only while the sheet is enabled.
    template <class T>
    void drawWith(void (T::*draw)(com::brevant::graphics::G&)) {
        std::weak_ptr<rt::Object> weak = weak_from_this();
        addWhenDrawingListener(rt::Dynamic(), rt::Function([weak, draw](const rt::Args& args) {
                                   auto self = std::static_pointer_cast<T>(weak.lock());
                                   auto g = args.empty() ? nullptr : args[0].objectAs<com::brevant::graphics::G>();
                                   if (self && g && self->behaviorEnabled()) ((*self).*draw)(*g);
                                   return rt::Dynamic();
                               }));
    }
    // Registers a per-step closure that runs while the sheet is enabled.
    template <class T>
    void onStep(void (T::*step)()) {
        std::weak_ptr<rt::Object> weak = weak_from_this();
        addWhenUpdatedListener(rt::Dynamic(), rt::Function([weak, step](const rt::Args&) {
                                   auto self = std::static_pointer_cast<T>(weak.lock());
                                   if (self && self->behaviorEnabled()) ((*self).*step)();
                                   return rt::Dynamic();
                               }));
    }
};

}  // namespace scripts
