/*
 * Builds small display trees and checks what their operations leave behind: child order and parent
 * links, matrices and bounds, and the events sent on the way. Most event tests follow one pattern:
 * listeners append to a local log while a call on the tree or stage runs, and the log is then
 * compared with the exact expected order. The log is cleared between steps, so each expectation
 * covers one step only. Listeners that outlive a loop pass capture names or raw pointers, which
 * keeps them from owning the objects they are attached to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

using namespace platform;
using namespace platform::display;

namespace {

// Index 0 comes first, which is the bottom of the drawing order, so the last name is the topmost
// child.
std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->name);
    return out;
}

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->name = n;
    return s;
}

}  // namespace

TEST(DisplayObjectContainer, ChildOrderOperations) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    // Inserting at 1 pushes b and c up by one place; nothing is replaced.
    root->addChildAt(d, 1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "d", "b", "c"}));
    // The index is the child's final position: a leaves 0, the others close up, and 3 is then the
    // end of the four.
    root->setChildIndex(a, 3);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "b", "c", "a"}));
    root->swapChildren(d, a);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c", "d"}));
    root->swapChildrenAt(0, 2);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"c", "b", "a", "d"}));
    // Re-adding a child moves it to the top instead of duplicating it.
    root->addChild(c);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_EQ(root->getChildIndex(d), 2);
    // The removed child is returned and its parent link is cleared, so a caller can add it
    // elsewhere straight away.
    EXPECT_EQ(root->removeChildAt(0), b);
    EXPECT_EQ(b->parent(), nullptr);
    // The argument is the first index to remove: from a, d, c it drops d and c and keeps a.
    root->removeChildren(1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a"}));
}

TEST(DisplayObjectContainer, ReparentingLeavesTheOldParent) {
    auto p1 = named("p1"), p2 = named("p2"), child = named("child");
    p1->addChild(child);
    // An object has one parent at a time, so adding it to p2 must also take it out of p1's list;
    // otherwise both would claim it.
    p2->addChild(child);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(child->parent(), p2);
    EXPECT_TRUE(p2->contains(child));
    EXPECT_FALSE(p1->contains(child));
}

TEST(DisplayObjectContainer, InvalidOperationsThrowAndChangeNothing) {
    auto root = named("root"), a = named("a"), stranger = named("x");
    root->addChild(a);
    EXPECT_THROW(root->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(root->addChild(root), std::invalid_argument);
    // a is already below root, so this would close a loop in the parent chain and walks up or down
    // it would not end.
    EXPECT_THROW(a->addChild(root), std::invalid_argument);
    EXPECT_THROW(root->removeChild(stranger), std::invalid_argument);
    EXPECT_THROW(root->getChildIndex(stranger), std::invalid_argument);
    EXPECT_THROW(root->getChildAt(1), std::out_of_range);
    // With one child, 5 is past the end. The index must be checked before the stranger is linked,
    // as its parent is expected to be null below.
    EXPECT_THROW(root->addChildAt(stranger, 5), std::out_of_range);
    // Moving does not lengthen the list, so with a single child 0 is the only valid index.
    EXPECT_THROW(root->setChildIndex(a, 1), std::out_of_range);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a"}));
    EXPECT_EQ(stranger->parent(), nullptr);
}

TEST(DisplayObject, RotationAndMatrixStayConsistent) {
    auto s = std::make_shared<Sprite>();
    s->x = 10;
    s->y = 20;
    s->scaleX = 2;
    s->rotation = 90;
    // With scaleX 2, scaleY 1 and 90 degrees: a = 2cos = 0, b = 2sin = 2, c = -sin = -1 and d =
    // cos = 0, within rounding.
    geom::Matrix m = s->matrix();
    EXPECT_NEAR(m.a, 0, 1e-12);
    EXPECT_NEAR(m.b, 2, 1e-12);
    EXPECT_NEAR(m.c, -1, 1e-12);
    EXPECT_NEAR(m.d, 0, 1e-12);
    EXPECT_EQ(m.tx, 10);

    geom::Matrix assigned;
    // The negative y scale makes the determinant negative. A matrix alone does not say which axis
    // was flipped; setMatrix puts the sign in scaleY, so scaleX stays 3 and the rotation stays
    // -30.
    assigned.scale(3, -2);
    assigned.rotate(-M_PI / 6);
    assigned.translate(5, 6);
    s->setMatrix(assigned);
    EXPECT_NEAR(s->rotation, -30, 1e-9);
    EXPECT_NEAR(s->scaleX, 3, 1e-9);
    EXPECT_NEAR(s->scaleY, -2, 1e-9);
    EXPECT_EQ(s->x, 5);
    geom::Matrix back = s->matrix();
    EXPECT_NEAR(back.a, assigned.a, 1e-12);
    EXPECT_NEAR(back.b, assigned.b, 1e-12);
    EXPECT_NEAR(back.c, assigned.c, 1e-12);
    EXPECT_NEAR(back.d, assigned.d, 1e-12);

    // A skewed matrix is kept exactly until a field changes.
    geom::Matrix skew(1, 0, 0.5, 1, 0, 0);
    // Rotation and two scales cannot express this shear, so a matrix rebuilt from those fields
    // would lose the 0.5.
    s->setMatrix(skew);
    EXPECT_EQ(s->matrix(), skew);
    // The field is written directly, with no call to setMatrix, and the next matrix() must still
    // show it.
    s->x = 4;
    EXPECT_EQ(s->matrix().tx, 4);
}

TEST(DisplayObject, BoundsWidthAndCoordinateConversion) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Shape>();
    parent->addChild(child);
    parent->x = 100;
    child->graphics()->beginFill(0xFF0000);
    child->graphics()->drawRect(-10, -5, 20, 10);
    child->graphics()->endFill();
    child->scaleX = 2;
    child->x = 50;
    // Width is measured in the parent's space, after scaling: 20 * 2 = 40.
    EXPECT_DOUBLE_EQ(child->width(), 40);
    EXPECT_DOUBLE_EQ(child->height(), 10);
    // The left edge is -10 * 2 + 50 = 30. The parent's own x of 100 plays no part, as the result
    // is in the parent's coordinates.
    geom::Rectangle inParent = child->getBounds(parent.get());
    EXPECT_EQ(inParent, geom::Rectangle(30, -5, 40, 10));
    EXPECT_EQ(parent->getBounds(parent.get()), geom::Rectangle(30, -5, 40, 10));
    // Setting the width works through the scale: 10 over the unscaled 20 gives 0.5.
    child->setWidth(10);
    EXPECT_DOUBLE_EQ(child->scaleX, 0.5);
    // x goes through both levels: 2 * 0.5 + 50 + 100 = 151.
    geom::Point g = child->localToGlobal({2, 3});
    EXPECT_EQ(g, geom::Point(151, 3));
    EXPECT_EQ(child->globalToLocal(g), geom::Point(2, 3));
    EXPECT_TRUE(child->hitTestPoint(151, 3, true));
    // The shape now spans 145 to 155 globally, so 170 misses it.
    EXPECT_FALSE(child->hitTestPoint(170, 3, true));
}

TEST(DisplayObject, ScrollRectShiftsContentAndBounds) {
    auto view = std::make_shared<Sprite>();
    view->scrollRect = geom::Rectangle(50, 50, 100, 80);
    view->graphics()->beginFill(0);
    view->graphics()->drawRect(0, 0, 1000, 1000);
    // The drawing is 1000 wide, but the scroll rectangle decides the size seen from outside.
    EXPECT_DOUBLE_EQ(view->width(), 100);
    EXPECT_DOUBLE_EQ(view->height(), 80);
    // Local point (60, 70) shows at (10, 20) of the parent.
    EXPECT_EQ(view->localToGlobal({60, 70}), geom::Point(10, 20));
    // This point maps to local (170, 70), inside the drawing but right of the 100 wide window, so
    // clipped content takes no hit.
    EXPECT_FALSE(view->hitTestPoint(120, 20, true));
}

TEST(Stage, AddedToStageReachesTheWholeSubtreeOnce) {
    auto stage = Stage::create(100, 100);
    auto outer = named("outer"), inner = named("inner");
    outer->addChild(inner);
    std::vector<std::string> log;
    for (auto obj : {outer, inner}) {
        // The raw pointer matters: a shared one kept in the object's own listener would make the
        // object hold itself alive. The target check logs only an object's own event, not one
        // passing through.
        obj->addEventListener(events::Event::ADDED_TO_STAGE, events::makeListener([&log, o = obj.get()](events::Event& e) {
            if (e.target == o) log.push_back("added:" + o->name);
        }));
        obj->addEventListener(events::Event::REMOVED_FROM_STAGE, events::makeListener([&log, o = obj.get()](events::Event& e) {
            if (e.target == o) log.push_back("removed:" + o->name);
        }));
    }
    EXPECT_EQ(inner->stage(), nullptr);
    stage->addChild(outer);
    EXPECT_EQ(inner->stage(), stage);
    // Moving within the stage is a remove and an add, as the framework does.
    auto other = named("other");
    stage->addChild(other);
    log.clear();
    other->addChild(inner);
    EXPECT_EQ(log, (std::vector<std::string>{"removed:inner", "added:inner"}));
    log.clear();
    // inner now hangs under other, so taking outer away must report outer alone.
    stage->removeChild(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"removed:outer"}));
    EXPECT_EQ(outer->stage(), nullptr);
    EXPECT_EQ(inner->stage(), stage);
}

TEST(Stage, AddedListenerThatRemovesItselfRunsOnce) {
    auto stage = Stage::create(100, 100);
    auto root = named("root");
    int calls = 0;
    events::Listener onAdded;
    // The lambda captures onAdded by reference because the listener has to name itself to be
    // removed, and the variable is assigned only after the lambda is made.
    onAdded = events::makeListener([&](events::Event&) {
        ++calls;
        root->removeEventListener(events::Event::ADDED_TO_STAGE, onAdded);
    });
    root->addEventListener(events::Event::ADDED_TO_STAGE, onAdded);
    stage->addChild(root);
    // Off and on again sends the event a second time; the count stays 1 only if the removal made
    // during the first dispatch lasted.
    stage->removeChild(root);
    stage->addChild(root);
    EXPECT_EQ(calls, 1);
}

TEST(Stage, EnterFrameReachesListenersOnAndOffStage) {
    auto stage = Stage::create(100, 100);
    auto on = named("on"), off = named("off");
    stage->addChild(on);
    std::vector<std::string> log;
    for (auto obj : {on, off}) {
        // The name is copied so that the listener does not hold its object; the reset of off
        // further down must really destroy it.
        obj->addEventListener(events::Event::ENTER_FRAME, events::makeListener([&log, n = obj->name](events::Event&) {
                                  log.push_back(n);
                              }));
    }
    int stageFrames = 0;
    stage->addEventListener(events::Event::ENTER_FRAME, events::makeListener([&](events::Event&) { ++stageFrames; }));
    stage->enterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(stageFrames, 1);
    // An object destroyed by an earlier listener is skipped, not touched.
    log.clear();
    // The lower priority runs this after the logging listener on the same object, so "on" is
    // logged before off is destroyed, and off's turn has not yet come.
    on->addEventListener(events::Event::ENTER_FRAME, events::makeListener([&](events::Event&) { off.reset(); }), false,
                         -1);
    stage->enterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"on"}));
}

TEST(Stage, ActivateAndDeactivateAreBroadcastOnChange) {
    auto stage = Stage::create(10, 10);
    std::vector<std::string> log;
    for (const char* type : {events::Event::ACTIVATE, events::Event::DEACTIVATE}) {
        stage->addEventListener(type, events::makeListener([&log](events::Event& e) { log.push_back(e.type); }));
    }
    // A new stage counts as active, so this first call changes nothing and sends nothing; neither
    // does the repeated false.
    stage->setActive(true);
    stage->setActive(false);
    stage->setActive(false);
    stage->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST(Stage, MouseEventsGoToTheTopmostTargetAndBubble) {
    auto stage = Stage::create(200, 200);
    auto below = named("below"), above = named("above");
    for (auto s : {below, above}) {
        s->graphics()->beginFill(0);
        s->graphics()->drawRect(0, 0, 50, 50);
        stage->addChild(s);
    }
    // below covers x 0 to 50 and above 25 to 75, so a press at 30 lies on both.
    above->x = 25;
    std::vector<std::string> log;
    auto record = [&log](const std::string& who) {
        return events::makeTypedListener<events::MouseEvent>([&log, who](events::MouseEvent& e) {
            // localX is relative to the target and keeps that value while bubbling: 30 - 25 = 5 is
            // also what the stage's listener reads.
            log.push_back(who + ":" + std::to_string(static_cast<int>(e.localX)));
        });
    };
    below->addEventListener(events::MouseEvent::MOUSE_DOWN, record("below"));
    above->addEventListener(events::MouseEvent::MOUSE_DOWN, record("above"));
    stage->addEventListener(events::MouseEvent::MOUSE_DOWN, record("stage"));
    events::MouseEvent e(events::MouseEvent::MOUSE_DOWN);
    e.stageX = 30;
    e.stageY = 10;
    stage->dispatchMouseEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"above:5", "stage:5"}));
    log.clear();
    // An object with the mouse disabled is passed over, and the one beneath becomes the target.
    // Sending the same event object again must work out target and local position afresh.
    above->mouseEnabled = false;
    stage->dispatchMouseEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"below:30", "stage:30"}));
    EXPECT_EQ(stage->mouseX(), 30);
    log.clear();
    // At 150 there is no sprite, so the stage itself is the target and its local x equals the
    // stage x.
    e.stageX = 150;
    stage->dispatchMouseEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:150"}));
}

TEST(Stage, DisplayStateChangeNotifiesTheBackend) {
    auto stage = Stage::create(10, 10);
    std::vector<std::string> states;
    stage->onDisplayStateChange = [&](const std::string& s) { states.push_back(s); };
    stage->setDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    // Setting the state it already has must not call the backend again, hence two entries for
    // three calls.
    stage->setDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    stage->setDisplayState(Stage::NORMAL);
    EXPECT_EQ(states, (std::vector<std::string>{"fullScreenInteractive", "normal"}));
    EXPECT_FALSE(stage->quit());
}

TEST(DisplayObject, EventsCaptureDownAndBubbleUpTheParentChain) {
    auto top = named("top"), mid = named("mid"), leaf = named("leaf");
    top->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    for (auto obj : {top, mid, leaf}) {
        // Each object gets a listener for both phases. "leaf:capture" is missing from the expected
        // logs because capture listeners do not run on the target itself.
        for (bool capture : {true, false}) {
            obj->addEventListener("ping", events::makeListener([&log, n = obj->name, capture](events::Event&) {
                                      log.push_back(n + (capture ? ":capture" : ":bubble"));
                                  }),
                                  capture);
        }
    }
    events::Event bubbling("ping", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"top:capture", "mid:capture", "leaf:bubble", "mid:bubble", "top:bubble"}));

    log.clear();
    // Without the bubbles flag the event still travels down through the capture phase; only the
    // climb after the target is dropped.
    events::Event quiet("ping");
    leaf->dispatchEvent(quiet);
    EXPECT_EQ(log, (std::vector<std::string>{"top:capture", "mid:capture", "leaf:bubble"}));

    log.clear();
    // Priority 9 runs this before mid's logging capture listener, yet "mid:capture" is still
    // logged: stopping keeps the event from going on to leaf but lets the current object's other
    // listeners finish.
    mid->addEventListener("ping", events::makeListener([](events::Event& e) { e.stopPropagation(); }), true, 9);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"top:capture", "mid:capture"}));
}

TEST(DisplayObject, SharedDisplaySharesItsOwnerOrIsNull) {
    auto held = named("held");
    const DisplayObject& seen = *held;
    auto shared = seen.sharedDisplay();
    EXPECT_EQ(shared.get(), held.get());
    // A count of 2 shows that the result joined the existing owner; a second, separate owner would
    // leave it at 1 and delete the object twice.
    EXPECT_EQ(held.use_count(), 2);
    shared.reset();
    EXPECT_EQ(held.use_count(), 1);

    // Not held by a shared owner: null, not a pointer that owns nothing.
    Sprite unowned;
    auto none = unowned.sharedDisplay();
    // A shared_ptr can hold an address and own nothing, so the pointer and the count are checked
    // separately.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(none.use_count(), 0);
}

// A listener of a child's removal lets go of the container's last other hold (as writing the
// field that held it does): the removals run on, each child leaves once, and the container
// goes when they are done.
TEST(DisplayObjectContainer, AContainerLetGoByARemovalListenerEndsItsRemovals) {
    // One way of removing children, as a captureless lambda that fits a plain function pointer,
    // with the number of REMOVED events it should cause.
    struct Row {
        const char* what;
        void (*remove)(DisplayObjectContainer&);
        int removals;
    };
    const Row rows[] = {
        {"removeChildren", [](DisplayObjectContainer& c) { c.removeChildren(); }, 2},
        {"removeChildAt", [](DisplayObjectContainer& c) { c.removeChildAt(0); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto box = named("box");
        std::weak_ptr<Sprite> gone = box;
        // The test keeps its own hold on both children, so their parent links can be read after
        // the box is gone.
        auto first = named("first");
        auto second = named("second");
        box->addChild(first);
        box->addChild(second);
        int removed = 0;
        for (const auto& child : {first, second})
            child->addEventListener(events::Event::REMOVED, events::makeListener([&](events::Event&) {
                                        ++removed;
                                        // For removeChildren this first runs while second is still
                                        // in the box, so the loop must outlive the caller's last
                                        // hold. The second reset finds box already empty and does
                                        // nothing.
                                        box.reset();
                                    }));
        // Taken beforehand because box is null once a listener has run. The reference dangles
        // after the call, so the checks go through the weak pointer and the children.
        DisplayObjectContainer& container = *box;
        row.remove(container);
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(first->parent(), nullptr);
        EXPECT_EQ(removed, row.removals);
    }
}
