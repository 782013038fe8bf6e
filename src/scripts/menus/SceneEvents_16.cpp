/*
 * Shows the feedback picture with a row of five links, of which one is marked. The left and right
 * controls change _Selector, which both the marker in onDraw() and the address opened on confirm
 * are derived from, so the two stay in step. Leaving goes to the menu scene.
 */
#include "scripts/menus/SceneEvents_16.h"
#include "scripts/GameConstants.h"

#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// Index of the last link, so it must stay one less than the length of the link array.
constexpr int LAST_LINK = 4;
constexpr double PAUSE_FADE = 0.5;
constexpr int MARKER_GREY = 0x666666;
}  // namespace

const std::array<const char*, 5> SceneEvents_16::DEFAULT_LINKS = {
    "https://social.example.com/wheelgustdemo", "https://video.example.com/wheelgustdemo",
    "https://store.example.com/wheelgustdemo", "https://donate.example.com/wheelgustdemo",
    "https://tools.example.com/"};

void SceneEvents_16::init() {
    Script::attachImageToHUD(instance(variant("menu/feedback.png")), 0, 0);
    using T = SceneEvents_16;
    onKey("Space", Edge::Release, &T::openSelectedLink);
    onKey("KeyEnter", Edge::Release, &T::openSelectedLink);
    onKey("Backspace", Edge::Release, &T::backToMenu);
    onKey("Key W", Edge::Release, &T::backToMenu);
    onKey("left", Edge::Press, &T::selectPrevious);
    onKey("right", Edge::Press, &T::selectNext);
    onKey("Key C", Edge::Press, &T::selectPrevious);
    onKey("Key T", Edge::Press, &T::selectNext);
    drawWith(&T::onDraw);
}

// Compares the selector, a number that need not be whole, with 0 to 3 and falls back to the last
// link for anything else, so the index is always in range.
std::string SceneEvents_16::selectedAddress() const {
    for (int i = 0; i < LAST_LINK; ++i)
        if (_Selector == i) return links[static_cast<std::size_t>(i)];
    return links[LAST_LINK];
}

void SceneEvents_16::openSelectedLink() { Script::openURLInBrowser(selectedAddress()); }

void SceneEvents_16::backToMenu() { switchWithFades(MENU_SCENE, PAUSE_FADE, PAUSE_FADE); }

void SceneEvents_16::selectPrevious() { stepSelector("_Selector", _Selector, -1, LAST_LINK); }

void SceneEvents_16::selectNext() { stepSelector("_Selector", _Selector, +1, LAST_LINK); }

void SceneEvents_16::onDraw(com::brevant::graphics::G& g) {
    g.fillColor = MARKER_GREY;
    // Links are 150 apart: selector 2 puts the marker at 300 + 185 = 485.
    g.fillRoundRect(150 * _Selector + 185, 460, 70, 20, 10);
}

void SceneEvents_16::describe(rt::ClassBuilder<SceneEvents_16>& c) {
    c.name("scripts.SceneEvents_16")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_Selector", "Selector", &SceneEvents_16::_Selector);
}

}  // namespace scripts
