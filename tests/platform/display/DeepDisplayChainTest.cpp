#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SmallStack.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/media/BitmapData.h"

#ifndef __has_feature
#define __has_feature(x) 0
#endif

using namespace platform;
using namespace platform::display;

namespace {

// Deep enough that one stack frame a level overflows in either build (the
// sanitizers' frames are larger, the chain's objects too).
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr int kDepth = 100'000;
#else
constexpr int kDepth = 300'000;
#endif

struct Chain {
    std::shared_ptr<DisplayObjectContainer> top;
    std::weak_ptr<Shape> leaf;
};

// Containers nested kDepth deep over a 4 x 4 red square (plain containers: a
// sprite's drawing would only take memory), built from the bottom up so that
// no addition walks the chain above it.
Chain deepChain() {
    auto square = std::make_shared<Shape>();
    square->graphics()->beginFill(0xFF0000);
    square->graphics()->drawRect(0, 0, 4, 4);
    square->graphics()->endFill();
    Chain c;
    c.leaf = square;
    DisplayObjectPtr below = square;
    for (int i = 0; i < kDepth; ++i) {
        auto s = std::make_shared<DisplayObjectContainer>();
        s->addChild(below);
        below = s;
    }
    c.top = std::static_pointer_cast<DisplayObjectContainer>(below);
    return c;
}

using wgtest::onSmallStack;

}  // namespace

// Every walk of a nested chain has a stack of its own: bounds, the stage and
// its events, drawing and freeing take a chain of any depth, each in time
// linear in its length.
TEST(DeepDisplayChain, IsBoundedStagedDrawnAndFreedWithoutRecursion) {
    auto stage = Stage::create(8, 8);
    Chain chain = deepChain();
    EXPECT_EQ(chain.top->getBounds(nullptr), geom::Rectangle(0, 0, 4, 4));
    EXPECT_EQ(chain.top->getRect(chain.top.get()), geom::Rectangle(0, 0, 4, 4));
    EXPECT_DOUBLE_EQ(chain.top->width(), 4);

    // A capture listener at the top sees every node below it arrive; the square its own arrival.
    int captured = 0, atLeaf = 0;
    chain.top->addEventListener(events::Event::ADDED_TO_STAGE,
                                events::makeListener([&](events::Event&) { ++captured; }), true);
    chain.leaf.lock()->addEventListener(events::Event::ADDED_TO_STAGE,
                                        events::makeListener([&](events::Event&) { ++atLeaf; }));
    stage->addChild(chain.top);
    EXPECT_EQ(captured, kDepth);
    EXPECT_EQ(atLeaf, 1);
    EXPECT_EQ(chain.leaf.lock()->stage(), stage);

    media::BitmapData frame(8, 8, true, 0);
    stage->render(frame);
    EXPECT_EQ(frame.getPixel32(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.getPixel32(6, 6) & 0xFFFFFF, 0xFFFFFFu);

    int removed = 0;
    chain.leaf.lock()->addEventListener(events::Event::REMOVED_FROM_STAGE,
                                        events::makeListener([&](events::Event&) { ++removed; }));
    stage->removeChild(chain.top);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(chain.leaf.lock()->stage(), nullptr);

    chain.top.reset();
    EXPECT_TRUE(chain.leaf.expired());
}

// Freeing gives a child's children to the worklist only when the child is
// going: a part of the chain held elsewhere stays whole.
TEST(DeepDisplayChain, FreeingKeepsAPartHeldElsewhere) {
    auto top = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto bottom = std::make_shared<Sprite>();
    middle->addChild(bottom);
    top->addChild(middle);
    std::weak_ptr<Sprite> bottomSeen = bottom;
    bottom.reset();
    top.reset();
    ASSERT_FALSE(bottomSeen.expired());
    EXPECT_EQ(middle->numChildren(), 1);
    EXPECT_EQ(bottomSeen.lock()->parent(), middle);
    EXPECT_EQ(middle->parent(), nullptr);
}

// The mouse's target and a shape test are found with a stack of their own,
// each level's matrix made from its parent's: the square's container at the
// bottom of a deep chain takes the event, in time linear in the chain.
TEST(DeepDisplayChain, AMouseTargetIsFoundAtTheBottomOfADeepChain) {
    auto stage = Stage::create(8, 8);
    Chain chain = deepChain();
    chain.top->x = 1;
    stage->addChild(chain.top);
    const auto holder = chain.leaf.lock()->parent();
    DisplayObjectPtr hit, missed;
    bool shapeHit = false, shapeMissed = true;
    onSmallStack([&] {
        hit = stage->hitTarget(2, 1);
        missed = stage->hitTarget(0.5, 1);
        shapeHit = chain.top->hitTestPoint(4.5, 3, true);
        shapeMissed = chain.top->hitTestPoint(5.5, 3, true);
    });
    EXPECT_EQ(hit, holder);
    EXPECT_EQ(missed, stage);
    EXPECT_TRUE(shapeHit);
    EXPECT_FALSE(shapeMissed);
}

// Removals at the bottom of a deep chain, as an emptying from the bottom up
// makes them: a bubbling event no other object listens to costs its target
// only, not a walk of the chain above it.
TEST(DeepDisplayChain, RemovalsNobodyListensToCostTheirTargetOnly) {
    Chain chain = deepChain();
    std::vector<DisplayObjectContainer*> levels;
    for (DisplayObjectContainer* c = chain.top.get(); c;) {
        levels.push_back(c);
        c = c->numChildren() > 0 && c->getChildAt(0)->isContainer()
                ? static_cast<DisplayObjectContainer*>(c->getChildAt(0).get())
                : nullptr;
    }
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) (*it)->removeChildAt(0);
    EXPECT_EQ(chain.top->numChildren(), 0);
    EXPECT_TRUE(chain.leaf.expired());
}

// Listeners still hear what they heard: an ancestor's capture and bubble
// listeners every removal below them, in order; and a listener the target
// adds to its parent while the event is at the target hears it bubble.
TEST(DeepDisplayChain, RemovalsStillReachEveryListenerOnTheirPath) {
    auto top = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto c = std::make_shared<Shape>();
    top->name = "top", a->name = "a", b->name = "b", c->name = "c";
    b->addChild(c);
    a->addChild(b);
    top->addChild(a);
    std::vector<std::string> heard;
    auto note = [&heard](const std::string& who) {
        return events::makeListener([&heard, who](events::Event& e) {
            heard.push_back(who + ":" + static_cast<DisplayObject*>(e.target)->name);
        });
    };
    const auto atTop = note("top"), atA = note("a-capture");
    top->addEventListener(events::Event::REMOVED, atTop);
    a->addEventListener(events::Event::REMOVED, atA, true);
    b->removeChildAt(0);
    a->removeChildAt(0);
    top->removeChildAt(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"a-capture:c", "top:c", "a-capture:b", "top:b", "top:a"}));

    // Nobody else listens when the event starts; the target's listener adds one.
    top->removeEventListener(events::Event::REMOVED, atTop);
    a->removeEventListener(events::Event::REMOVED, atA, true);
    auto loner = std::make_shared<Sprite>();
    auto only = std::make_shared<Shape>();
    only->name = "only";
    loner->addChild(only);
    heard.clear();
    const auto late = note("loner");
    only->addEventListener(events::Event::REMOVED, events::makeListener([&](events::Event&) {
                               loner->addEventListener(events::Event::REMOVED, late);
                           }));
    loner->removeChildAt(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"loner:only"}));
}
