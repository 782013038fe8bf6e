#pragma once

#include <array>
#include <string>

#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The contact screen: five web links side by side under one picture, a grey
// marker under the chosen one. Confirm opens it in the browser (http and
// https only, never through a shell); back returns to the main menu.
class SceneEvents_16 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_16>& c);

    // The pages the links open, in marker order: the game's social-network
    // page, video channel, store page, donation page and the tool maker's site.
    static const std::array<const char*, 5> DEFAULT_LINKS;

    void init() override;

    void openSelectedLink();
    void backToMenu();
    void selectPrevious();
    void selectNext();
    void onDraw(com::brevant::graphics::G& g);

    // The address under the marker: rows 0 to 3 by exact value, any other the last.
    std::string selectedAddress() const;

    double _Selector = 0;
    // This screen's addresses; the defaults unless a test or a build gives others.
    std::array<std::string, 5> links{DEFAULT_LINKS[0], DEFAULT_LINKS[1], DEFAULT_LINKS[2], DEFAULT_LINKS[3],
                                     DEFAULT_LINKS[4]};
};

}  // namespace scripts
