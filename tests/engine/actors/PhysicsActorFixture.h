#pragma once

#include "engine/actors/ActorFixture.h"
#include "physics/dynamics/PhWorld.h"

// The actor fixture with physics on (startPhysics), ended as a scene switch ends it.
class PhysicsActorFixture : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        world = startPhysics();
    }

    void TearDown() override {
        endPhysics();
        ActorFixture::TearDown();
    }

    physics::dynamics::PhWorld* world = nullptr;
};
