#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/dynamics/PhContactListener.h"
#include "runtime/Object.h"

namespace com::brevant {

// Where physics contacts meet the actors: each contact that starts touching gets a key and is filed
// with the actors it concerns, or with the actor that entered a region; ending takes it out again.
class EngineContactListener : public rt::Object, public physics::dynamics::PhContactListener {
public:
    static void describe(rt::ClassBuilder<EngineContactListener>& c);

    // Keys run 0..KEY_WRAP and start again at 0.
    static constexpr int32_t KEY_WRAP = 5000;
    // The key the next beginning contact gets.
    static int32_t KEY_LOCK;
    // The listener the engine gives every world it makes.
    static const std::shared_ptr<EngineContactListener>& ph_defaultListener();

    void beginContact(physics::dynamics::contacts::PhContact* contact) override;
    void endContact(physics::dynamics::contacts::PhContact* contact) override;

    // A new world starts with no live contacts; keys carry on from where they were.
    void forgetLiveKeys() { holders_.assign(holders_.size(), nullptr); }

private:
    // The contact that holds each key now. A wrapped key that is still held is skipped, so two live
    // contacts never share a key in the actors' tables; and only the holder may end under its key.
    std::vector<const physics::dynamics::contacts::PhContact*> holders_ =
        std::vector<const physics::dynamics::contacts::PhContact*>(KEY_WRAP + 1, nullptr);
    int32_t nextKey(const physics::dynamics::contacts::PhContact* contact);
};

}  // namespace com::brevant
