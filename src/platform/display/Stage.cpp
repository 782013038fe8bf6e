/*
 * Drives the display list from its root: it finds the object under a pointer, routes mouse and
 * keyboard events, broadcasts to listening objects and draws each frame. A mouse event is
 * recorded, hit-tested and given local coordinates before it is dispatched, so listeners see all
 * of these in place. Broadcasts and rendering keep their working storage in members between calls.
 */
#include "platform/display/Stage.h"

#include <utility>
#include <vector>

#include "platform/display/Renderer.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"

namespace platform::display {

Stage::Stage() = default;

// Defined here, where Renderer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Stage::~Stage() = default;

std::shared_ptr<Stage> Stage::create(int width, int height) {
    std::shared_ptr<Stage> s(new Stage());
    s->stageWidth = width;
    s->stageHeight = height;
    // The stage is its own stage. This waits until a shared_ptr owns the object, as none exists
    // while the constructor runs.
    s->DisplayObject::setStage(s);
    return s;
}

void Stage::setDisplayState(const std::string& state) {
    if (state == displayState_) return;
    displayState_ = state;
    if (onDisplayStateChange) onDisplayStateChange(state);
}

void Stage::setMousePosition(double stageX, double stageY) {
    mouseX_ = stageX;
    mouseY_ = stageY;
}

void Stage::broadcast(const std::string& type) {
    // Taken as weak handles first: a listener may create or destroy objects.
    std::vector<std::weak_ptr<DisplayObject>> targets;
    // Swapping leaves the member empty, so a broadcast started by a listener builds its own list
    // and does not overwrite the one being walked here.
    targets.swap(broadcastScratch_);
    targets.clear();
    for (DisplayObject* object : broadcastListeners()) {
        if (object->hasEventListener(type)) targets.push_back(object->sharedDisplay());
    }
    for (const auto& weak : targets) {
        auto object = weak.lock();
        // Checked again because an earlier listener in this same broadcast may have destroyed the
        // object or removed its last listener.
        if (!object || !object->hasEventListener(type)) continue;
        events::Event e(type);
        object->dispatchAtTarget(e);
    }
    targets.clear();
    // A nested broadcast may already have put a buffer back; the roomier of the two is kept.
    if (broadcastScratch_.capacity() < targets.capacity()) broadcastScratch_.swap(targets);
}

void Stage::setActive(bool active) {
    if (active == active_) return;
    // Set before the broadcast, so a listener that reads active() gets the new value.
    active_ = active;
    broadcast(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
}

std::shared_ptr<DisplayObject> Stage::hitIn(const DisplayObjectContainer& top, double stageX, double stageY) const {
    // Each container's children from the top down, then its own content; a
    // stack of its own, so any depth fits. Nothing here runs a listener. Each
    // container carries its stage matrix, made from its parent's: a chain
    // costs its length.
    struct Pending {
        const DisplayObjectContainer* container;
        std::size_t left;
        geom::Matrix toStage;
    };
    auto localOf = [stageX, stageY](geom::Matrix m) {
        m.invert();
        return m.transformPoint({stageX, stageY});
    };
    std::vector<Pending> stack{{&top, top.children().size(), top.concatenatedMatrix()}};
    while (!stack.empty()) {
        Pending& pending = stack.back();
        const DisplayObjectContainer& container = *pending.container;
        if (pending.left > 0) {
            const DisplayObjectPtr& child = container.children()[--pending.left];
            if (!child->visible) continue;
            geom::Matrix childToStage = child->toParent();
            // The child's own matrix applies first, then its parent's: with plain offsets, a child
            // at (10, 0) in a container at (100, 50) has its origin at (110, 50) on the stage.
            childToStage.concat(pending.toStage);
            if (child->isContainer()) {
                const auto& inner = static_cast<const DisplayObjectContainer&>(*child);
                // A point outside the scroll rectangle rules out the whole subtree, not just the
                // container.
                if (inner.scrollRect && !inner.scrollRect->containsPoint(localOf(childToStage))) continue;
                // With mouseChildren off the subtree is tested as one shape and the container
                // itself is the result; with mouseEnabled off as well, the point passes through to
                // whatever lies beneath.
                if (inner.mouseChildren) {
                    // The push may reallocate the stack and leave pending dangling, so it must not
                    // be used after this.
                    stack.push_back({&inner, inner.children().size(), childToStage});
                } else if (inner.mouseEnabled && inner.hitTestShape(childToStage, stageX, stageY)) {
                    return child;
                }
                continue;
            }
            // Shapes and bitmaps are not interactive: their container takes the event.
            if (container.mouseEnabled && child->hitTestShape(childToStage, stageX, stageY)) {
                return container.sharedDisplay();
            }
            continue;
        }
        // Copied first, because pending refers to the entry about to be popped.
        const geom::Matrix toStage = pending.toStage;
        stack.pop_back();
        // The stage's own content is not tested; hitTarget falls back to the stage when nothing is
        // found.
        if (&container == this || !container.mouseEnabled) continue;
        geom::Point local = localOf(toStage);
        if (container.hitTestContent(local.x, local.y)) return container.sharedDisplay();
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> Stage::hitTarget(double stageX, double stageY) const {
    if (auto found = hitIn(*this, stageX, stageY)) return found;
    return sharedDisplay();
}

void Stage::dispatchMouseEvent(events::MouseEvent& event) {
    setMousePosition(event.stageX, event.stageY);
    auto target = hitTarget(event.stageX, event.stageY);
    geom::Point local = target->globalToLocal({event.stageX, event.stageY});
    event.localX = local.x;
    event.localY = local.y;
    target->dispatchEvent(event);
}

void Stage::dispatchKeyboardEvent(events::KeyboardEvent& event) {
    auto f = focus();
    if (f && f.get() != this && f->stage().get() == this) {
        f->dispatchEvent(event);
        return;
    }
    dispatchEvent(event);
}

void Stage::render(media::BitmapData& frame) {
    frame.fillRect(frame.rect(), 0xFF000000u | (color & 0xFFFFFFu));
    // On the first frame the null renderer ends this test before target() is called.
    bool reuse = renderer_ && &renderer_->target() == &frame && rendererPixels_ == frame.data() &&
                 rendererWidth_ == frame.width() && rendererHeight_ == frame.height();
    if (!reuse) {
        renderer_ = std::make_unique<Renderer>(frame);
        rendererPixels_ = frame.data();
        rendererWidth_ = frame.width();
        rendererHeight_ = frame.height();
    }
    renderer_->setDirectRender(true);
    gl::GlSurface::frameStarted();
    renderer_->draw(*this, geom::Matrix(), nullptr, media::BlendMode::NORMAL, nullptr, false);
}

bool Stage::quit() {
    if (!onQuit) return false;
    onQuit();
    return true;
}

}  // namespace platform::display
