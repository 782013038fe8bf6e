#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SmallStack.h"
#include "com/brevant/EngineClasses.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

#ifndef __has_feature
#define __has_feature(x) 0
#endif

using platform::display::DisplayObjectPtr;
using platform::display::Sprite;
using platform::display::Stage;

namespace {

rt::Dynamic value(const DisplayObjectPtr& o) { return rt::Dynamic(rt::Ref<rt::Object>(o)); }

std::shared_ptr<Sprite> sprite() { return std::make_shared<Sprite>(); }

using wgtest::onSmallStack;

}  // namespace

// A container made a child of itself or of one of its own descendants (a
// cycle in the display list) is refused by name, naming the member, and the
// tree stays as it was.
TEST(DisplayListByNameTest, ACycleIsRefusedByNameAndChangesNothing) {
    com::brevant::registerEngineClasses();
    auto top = sprite(), middle = sprite(), bottom = sprite();
    top->addChild(middle);
    middle->addChild(bottom);
    struct Row {
        const char* what;
        std::shared_ptr<Sprite> container, child;
        const char* member;
        std::vector<rt::Dynamic> more;
    };
    const Row rows[] = {
        {"itself", middle, middle, "addChild", {}},
        {"its parent", bottom, middle, "addChild", {}},
        {"its grandparent", bottom, top, "addChild", {}},
        {"its grandparent at an index", bottom, top, "addChildAt", {rt::Dynamic(0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<rt::Dynamic> args{value(row.child)};
        args.insert(args.end(), row.more.begin(), row.more.end());
        try {
            rt::callMethod(row.container, row.member, args);
            ADD_FAILURE() << "linked";
        } catch (const rt::TextError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string("DisplayObjectContainer.") + row.member + ": ", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(top->parent(), nullptr);
        EXPECT_EQ(middle->parent(), top);
        EXPECT_EQ(bottom->parent(), middle);
        EXPECT_EQ(bottom->numChildren(), 0);
    }
}

// An object on one stage added to a container on another leaves the first
// (its subtree told so) and joins the second whole.
TEST(DisplayListByNameTest, AnObjectMovedToAnotherStageLeavesTheFirst) {
    com::brevant::registerEngineClasses();
    auto first = Stage::create(10, 10), second = Stage::create(10, 10);
    auto mover = sprite(), inside = sprite(), there = sprite();
    mover->addChild(inside);
    first->addChild(mover);
    second->addChild(there);
    std::vector<std::string> log;
    using platform::events::Event;
    using platform::events::makeListener;
    inside->addEventListener(Event::REMOVED_FROM_STAGE, makeListener([&](Event&) { log.push_back("left"); }));
    inside->addEventListener(Event::ADDED_TO_STAGE, makeListener([&](Event&) {
                                 log.push_back(inside->stage() == second ? "joined the second" : "joined another");
                             }));
    rt::callMethod(there, "addChild", {value(mover)});
    EXPECT_EQ(log, (std::vector<std::string>{"left", "joined the second"}));
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(mover->parent(), there);
    EXPECT_EQ(inside->stage(), second);
}

// Utils.removeAllChildren empties a nested chain with a stack of its own,
// each container before it leaves its parent (so each removal's event bubbles
// through the whole chain above it: the chain here is only deep enough for a
// small stack).
TEST(DisplayListByNameTest, RemoveAllChildrenEmptiesADeepChain) {
    com::brevant::registerEngineClasses();
    constexpr int depth = 5'000;
    auto top = sprite();
    std::weak_ptr<Sprite> bottom;
    {
        std::shared_ptr<Sprite> below = sprite();
        bottom = below;
        for (int i = 0; i < depth; ++i) {
            auto s = sprite();
            s->addChild(below);
            below = s;
        }
        top->addChild(below);
    }
    std::vector<std::string> order;
    auto upper = top->getChildAt(0);
    auto next = std::static_pointer_cast<Sprite>(upper)->getChildAt(0);
    using platform::events::Event;
    upper->addEventListener(Event::REMOVED, platform::events::makeListener([&](Event& e) {
                                if (e.target != upper.get()) return;
                                const bool empty = std::static_pointer_cast<Sprite>(upper)->numChildren() == 0;
                                order.push_back(empty ? "emptied first" : "not emptied");
                            }));
    onSmallStack([&] { rt::callStatic(*rt::findClass("com.brevant.utils.Utils"), "removeAllChildren", {value(top)}); });
    EXPECT_EQ(top->numChildren(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"emptied first"}));
    EXPECT_EQ(next->parent(), nullptr);
    upper.reset();
    next.reset();
    EXPECT_TRUE(bottom.expired());
}

// With nobody listening to the removals, Utils.removeAllChildren empties a
// chain deep enough that a walk of the chain above each removal would take
// hours, in time linear in its length.
TEST(DisplayListByNameTest, RemoveAllChildrenOfAChainNobodyListensToIsLinear) {
    com::brevant::registerEngineClasses();
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    constexpr int depth = 100'000;
#else
    constexpr int depth = 300'000;
#endif
    std::weak_ptr<Sprite> bottom;
    DisplayObjectPtr top;
    {
        std::shared_ptr<Sprite> below = sprite();
        bottom = below;
        for (int i = 0; i < depth; ++i) {
            auto s = sprite();
            s->addChild(below);
            below = s;
        }
        top = below;
    }
    rt::callStatic(*rt::findClass("com.brevant.utils.Utils"), "removeAllChildren", {value(top)});
    EXPECT_EQ(std::static_pointer_cast<Sprite>(top)->numChildren(), 0);
    EXPECT_TRUE(bottom.expired());
}
