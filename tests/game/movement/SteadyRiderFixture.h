#pragma once

#include "game/movement/RiderFixture.h"

// A rider whose speed moves only by what a test is about: rolling friction,
// air friction and the turning cost are off unless the test turns them on.
class SteadyRiderFixture : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);
    }
    // The full player at map point (x, y), rolling at the speed along the direction.
    void ride(double x, double y, double speed, double direction) {
        makePlayer(x, y);
        set("SPEED", "_SPEED", speed);
        set("TURN", "_DIRECTION", direction);
    }
};
