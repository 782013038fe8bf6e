/*
 * Reads game attributes, fetches pictures, switches scenes, writes saves and moves a menu selector
 * for the screens. The static helpers keep no state of their own and reach the game through
 * Script, GameModel, DataUtils and SharedObject; stepSelector changes a number its caller owns.
 * The scene switch and the save report a failure they detect by a trace and a false result.
 */
#include "scripts/menus/ScreenSheet.h"

#include "DataUtils.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;
using com::brevant::models::GameModel;
}  // namespace

void ScreenSheet::forwardMessage(const std::string&) {}

bool ScreenSheet::gameFlag(const char* name) { return Script::getGameAttribute(name).toFlag(); }

// A missing list and an index outside it both read as 0, so a caller can't tell them from a stored
// 0.
double ScreenSheet::gameListNumber(const char* name, int index) {
    auto list = Script::getGameAttribute(name).array();
    if (!list || index < 0 || index >= list->length()) return 0;
    return list->get(index).toNumber();
}

std::string ScreenSheet::variant(const std::string& path) {
    if (!gameFlag(gameattr::KEYBOARD)) return path;
    std::size_t slash = path.rfind('/');
    // A path without a slash takes the prefix at its front: "a.png" becomes "k_a.png", while
    // "img/a.png" becomes "img/k_a.png".
    std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, at) + "k_" + path.substr(at);
}

ScreenSheet::Image ScreenSheet::picture(const std::string& path) { return DataUtils::getImageData(path); }

ScreenSheet::ImageInstance ScreenSheet::instance(const std::string& path) { return instance(picture(path)); }

ScreenSheet::ImageInstance ScreenSheet::instance(const Image& image) { return BitmapWrapper::fromImage(image); }

bool ScreenSheet::switchWithFades(int sceneID, double fadeOut, double fadeIn) {
    auto model = GameModel::instance;
    // Without a model this iterator belongs to no map and must not be compared, so the test below
    // checks the model first.
    auto found = model ? model->scenes.find(sceneID) : decltype(model->scenes)::iterator();
    if (!model || found == model->scenes.end() || !found->second) {
        rt::traceHere("Error: the game has no scene " + std::to_string(sceneID) + " to switch to");
        return false;
    }
    Script::switchScene(found->second->getID(), Script::createFadeOut(fadeOut, 0), Script::createFadeIn(fadeIn, 0));
    return true;
}

bool ScreenSheet::saveFields(const std::string& store,
                             const std::vector<std::pair<std::string, rt::Dynamic>>& fields) {
    using platform::system::SharedObject;
    try {
        auto so = SharedObject::getLocal(store);
        for (const auto& [name, value] : fields) so->data->set(name, value);
        // Any result other than FLUSHED falls through to the failure trace at the end.
        if (so->flush() == SharedObject::FLUSHED) {
            rt::traceHere("Data saved!");
            return true;
        }
    } catch (const std::exception& e) {
        rt::traceHere(std::string("Error: Failed to save data... ") + e.what());
        return false;
    }
    rt::traceHere("Error: Failed to save data...");
    return false;
}

// With last at 4, a step of 1 from 4 sets 5 and then 0, and a step of -1 from 0 sets -1 and then
// 4. A larger overshoot also lands on the far end, not on a remainder.
void ScreenSheet::stepSelector(const char* name, double& selector, int delta, int last) {
    set(name, selector, selector + delta);
    if (selector > last) set(name, selector, 0.0);
    if (selector < 0) set(name, selector, static_cast<double>(last));
}

}  // namespace scripts
