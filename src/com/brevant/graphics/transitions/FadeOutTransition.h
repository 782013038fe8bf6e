#pragma once

#include <memory>

#include "com/brevant/graphics/transitions/Transition.h"

namespace com::brevant::graphics::transitions {

// A transition that covers the screen with a colour that fades in from transparent.
class FadeOutTransition : public Transition {
public:
    static void describe(rt::ClassBuilder<FadeOutTransition>& c);

    explicit FadeOutTransition(double duration = 0, int color = static_cast<int>(0xFF000000u));

    void start() override;
    void cleanup() override;

    int color = 0;
    std::shared_ptr<platform::display::Shape> rect;
};

}  // namespace com::brevant::graphics::transitions
