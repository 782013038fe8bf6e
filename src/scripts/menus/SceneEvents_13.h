#pragma once

#include <string>

#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The how-to-play pages: four pages of two to four sub-pages each, one
// picture at a time on the HUD, in the variant for the input layout and the
// stance chosen on entry. Every key acts when it comes up.
class SceneEvents_13 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_13>& c);

    void init() override;

    void previousPage();
    void nextPage();
    void openSubPage();
    void goBack();

    // The file of a picture ("0a" ...) for the layout and stance, as read under the data folder.
    static std::string pictureFile(const std::string& id, bool keyboard, bool goofy);

    ImageInstance _imgInstcontrols;
    ImageInstance _imgInsttricks;
    std::string _ScreenState;
    ImageInstance _imgInstgrinds;
    ImageInstance _0, _0a, _0b;
    ImageInstance _1, _1a, _1b, _1c, _1d;
    ImageInstance _2, _2a, _2b, _2c, _2d;
    ImageInstance _3, _3a, _3b, _3c;
    double _Selector = 0;
    double _SubSelector = 0;

    // The picture on the HUD now.
    const ImageInstance& shown() const;

private:
    const ImageInstance& page(int p) const;
    const ImageInstance& subPage(int p, int s) const;
    static int subPageCount(int p);
    void show(const ImageInstance& next);
    int selector() const;
    int subSelector() const;
};

}  // namespace scripts
