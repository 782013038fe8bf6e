/*
 * Turns position, scale and rotation into matrices, chains them up through the parents, and
 * derives bounds, size, hit tests and mouse coordinates from the result. The content hooks at the
 * end stand for an object that shows nothing; subclasses such as Bitmap override them. Bounds and
 * hit tests walk the descendants with an explicit stack. A process-wide list of raw pointers holds
 * the objects listening for broadcast events; listenersChanged keeps it current and the destructor
 * removes the object.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace platform::display {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Takes all four corners, as rotation can make a different one the extreme. A rectangle 10 wide
// and 20 high at 0,0, turned by 90 degrees, spans -20 to 0 in x and 0 to 10 in y, so the result is
// -20, 0, 20, 10.
geom::Rectangle transformRect(const geom::Rectangle& r, const geom::Matrix& m) {
    geom::Point corners[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}),
                              m.transformPoint({r.x, r.bottom()}), m.transformPoint({r.right(), r.bottom()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Like unionWith, but a rectangle of zero width or height (a straight line)
// still counts; only "nothing collected yet" is skipped.
void addRect(geom::Rectangle& into, bool& any, const geom::Rectangle& r) {
    if (!any) {
        into = r;
        any = true;
        return;
    }
    double l = std::min(into.x, r.x), t = std::min(into.y, r.y);
    double rr = std::max(into.right(), r.right()), b = std::max(into.bottom(), r.bottom());
    into = {l, t, rr - l, b - t};
}

}  // namespace

DisplayObject::DisplayObject() = default;

std::shared_ptr<DisplayObject> DisplayObject::sharedDisplay() const {
    // Actors shown or hidden ask for their animation's display object several
    // times a step, so this takes one count: the weak reference is the object's
    // own (through a const object it would be a converted copy, which locks once
    // more to find its pointer) and the count the lock takes is handed on.
    auto self = const_cast<DisplayObject*>(this)->weak_from_this().lock();
    // Null when no shared_ptr owns the object, as inside its constructor or for one on the stack.
    if (!self) return nullptr;
    return std::shared_ptr<DisplayObject>(std::move(self), const_cast<DisplayObject*>(this));
}

DisplayObject::~DisplayObject() {
    // The list holds raw pointers, so an entry left behind would dangle; the flag saves the search
    // for objects not in it.
    if (!inBroadcastList_) return;
    auto& list = broadcastListeners();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<DisplayObject*>& DisplayObject::broadcastListeners() {
    // Never destroyed: objects held by other statics may unregister at exit.
    static auto* list = new std::vector<DisplayObject*>();
    return *list;
}

bool DisplayObject::isBroadcastType(const std::string& type) {
    return type == events::Event::ENTER_FRAME || type == events::Event::ACTIVATE ||
           type == events::Event::DEACTIVATE || type == events::Event::RENDER;
}

bool DisplayObject::listensToBroadcast() const {
    return hasEventListener(events::Event::ENTER_FRAME) || hasEventListener(events::Event::ACTIVATE) ||
           hasEventListener(events::Event::DEACTIVATE) || hasEventListener(events::Event::RENDER);
}

// The second argument is ignored: membership is worked out again from all four broadcast types, so
// dropping the ENTER_FRAME listener keeps the object in the list while a RENDER listener remains.
// The flag keeps it from being entered twice.
void DisplayObject::listenersChanged(const std::string& type, bool) {
    if (!isBroadcastType(type)) return;
    bool listening = listensToBroadcast();
    if (listening == inBroadcastList_) return;
    auto& list = broadcastListeners();
    if (listening) {
        list.push_back(this);
    } else {
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    inBroadcastList_ = listening;
}

geom::Matrix DisplayObject::matrix() const {
    // The fields can be written directly, without notice, so the cached matrix is compared with
    // the values it was made from.
    const MatrixCache& c = cache_;
    if (c.valid && c.x == x && c.y == y && c.scaleX == scaleX && c.scaleY == scaleY && c.rotation == rotation) {
        return c.m;
    }
    double cs = 1, sn = 0;
    if (rotation != 0) {
        double r = rotation / kDegrees;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // With scaleX 2, scaleY 3 and rotation 90 this gives a = 0, b = 2, c = -3, d = 0, apart from
    // rounding.
    cache_ = {x, y, scaleX, scaleY, rotation, geom::Matrix(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y),
              true};
    return cache_.m;
}

// Splits the matrix into the fields. scaleX comes from a length and is not negative, so a
// reflection goes into scaleY: a = -1, d = 1 becomes rotation 180, scaleX 1, scaleY -1.
void DisplayObject::setMatrix(const geom::Matrix& m) {
    x = m.tx;
    y = m.ty;
    double sx = std::sqrt(m.a * m.a + m.b * m.b);
    if (sx != 0) {
        scaleX = sx;
        rotation = std::atan2(m.b, m.a) * kDegrees;
        scaleY = m.determinant() / sx;
    } else {
        // Here a and b are both zero and give no angle, so it is taken from c and d; if those are
        // zero too, rotation is 0.
        scaleX = 0;
        scaleY = std::sqrt(m.c * m.c + m.d * m.d);
        rotation = scaleY != 0 ? std::atan2(-m.c, m.d) * kDegrees : 0;
    }
    // The fields cannot express skew, so m itself is cached; matrix() returns it until one of the
    // five fields changes, and then rebuilds it without the skew.
    cache_ = {x, y, scaleX, scaleY, rotation, m, true};
}

geom::Matrix DisplayObject::toParent() const {
    geom::Matrix m = matrix();
    if (!scrollRect) return m;
    // Brings the rectangle's corner to the origin before the object's own matrix applies: with
    // scrollRect x 10 and the object unscaled at x 100, local x 10 lands at 100.
    geom::Matrix shifted(1, 0, 0, 1, -scrollRect->x, -scrollRect->y);
    shifted.concat(m);
    return shifted;
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix m = toParent();
    for (auto p = parent(); p; p = p->parent()) m.concat(p->toParent());
    return m;
}

geom::Rectangle DisplayObject::localBounds(bool withStroke) const {
    if (scrollRect) return *scrollRect;
    // A negative width marks "nothing yet"; zero-size content still counts.
    auto own = [withStroke](const DisplayObject& o) {
        geom::Rectangle result(0, 0, -1, -1);
        bool any = false;
        geom::Rectangle content = o.contentBounds(withStroke);
        if (content.width >= 0 && content.height >= 0) addRect(result, any, content);
        return result;
    };
    // Each child's local bounds, in the parent's space, join the parent's.
    auto join = [](geom::Rectangle& into, const geom::Rectangle& local, const DisplayObject& child) {
        if (local.width < 0 || local.height < 0) return;
        bool any = !(into.width < 0 || into.height < 0);
        addRect(into, any, transformRect(local, child.toParent()));
    };
    if (!isContainer() || static_cast<const DisplayObjectContainer&>(*this).numChildren() == 0) return own(*this);
    // Depth first with a stack of its own: a nested chain of any depth fits.
    struct Pending {
        const DisplayObjectContainer* container;
        std::size_t next;
        geom::Rectangle bounds;
    };
    std::vector<Pending> stack;
    stack.push_back({static_cast<const DisplayObjectContainer*>(this), 0, own(*this)});
    while (true) {
        Pending& top = stack.back();
        const auto& kids = top.container->children();
        if (top.next < kids.size()) {
            // next moves on before anything is pushed, so the walk resumes at the following child.
            // A push may reallocate the stack and leave top dangling, which is why each pass
            // fetches it again.
            const DisplayObject& child = *kids[top.next++];
            if (child.scrollRect) {
                // The rectangle stands for the child and its descendants, so those are not
                // visited.
                join(top.bounds, *child.scrollRect, child);
            } else if (child.isContainer() && static_cast<const DisplayObjectContainer&>(child).numChildren() > 0) {
                stack.push_back({static_cast<const DisplayObjectContainer*>(&child), 0, own(child)});
            } else {
                join(top.bounds, own(child), child);
            }
            continue;
        }
        // Copied out first, because pop_back destroys the entry that top refers to.
        const geom::Rectangle done = top.bounds;
        const DisplayObjectContainer* finished = top.container;
        stack.pop_back();
        if (stack.empty()) return done;
        join(stack.back().bounds, done, *finished);
    }
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    geom::Matrix m = concatenatedMatrix();
    // Null and the object itself both give the bounds in its own space, untransformed.
    if (targetSpace == this) {
        m = geom::Matrix();
    } else if (targetSpace) {
        geom::Matrix inv = targetSpace->concatenatedMatrix();
        inv.invert();
        m.concat(inv);
    } else {
        m = geom::Matrix();
    }
    geom::Rectangle local = localBounds(true);
    // Without content the result is a zero-size rectangle at the object's origin, so the internal
    // negative size does not reach callers.
    if (local.width < 0 || local.height < 0) {
        geom::Point p = m.transformPoint({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return transformRect(local, m);
}

// Works like getBounds, but asks contentBounds for the size without strokes.
geom::Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    geom::Matrix m;
    if (targetSpace && targetSpace != this) {
        m = concatenatedMatrix();
        geom::Matrix inv = targetSpace->concatenatedMatrix();
        inv.invert();
        m.concat(inv);
    }
    geom::Rectangle local = localBounds(false);
    if (local.width < 0 || local.height < 0) {
        geom::Point p = m.transformPoint({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return transformRect(local, m);
}

double DisplayObject::width() const {
    geom::Rectangle local = localBounds(true);
    if (local.width < 0) return 0;
    return transformRect(local, toParent()).width;
}

double DisplayObject::height() const {
    geom::Rectangle local = localBounds(true);
    if (local.height < 0) return 0;
    return transformRect(local, toParent()).height;
}

void DisplayObject::setWidth(double w) {
    geom::Rectangle local = localBounds(true);
    if (local.width <= 0) return;
    double current = transformRect(local, toParent()).width;
    // An unrotated object with scaleX 0 ends here: 0 * w / 0 would store NaN.
    if (current == 0) return;
    // An unrotated object 50 wide at scaleX 1, asked for 100, gets scaleX 2.
    scaleX = scaleX * w / current;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const {
    return concatenatedMatrix().transformPoint(p);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
    geom::Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) {
        // The point is taken into local space, so the tested box turns with the object. All four
        // edges count as inside, whereas Bitmap::hitTestContent leaves out the right and bottom
        // ones.
        geom::Point local = globalToLocal({stageX, stageY});
        if (scrollRect && !scrollRect->contains(local.x, local.y)) return false;
        geom::Rectangle b = localBounds(true);
        return b.width >= 0 && local.x >= b.x && local.x <= b.right() && local.y >= b.y && local.y <= b.bottom();
    }
    return hitTestShape(concatenatedMatrix(), stageX, stageY);
}

bool DisplayObject::hitTestShape(const geom::Matrix& concatenated, double stageX, double stageY) const {
    // The object, then its visible descendants in drawing order, each tested
    // in its own space; a stack of its own, so any depth fits. Each carries
    // its stage matrix, made from its parent's: a chain costs its length.
    struct Pending {
        const DisplayObject* object;
        geom::Matrix toStage;
    };
    std::vector<Pending> stack{{this, concatenated}};
    while (!stack.empty()) {
        const Pending o = stack.back();
        stack.pop_back();
        geom::Matrix inverse = o.toStage;
        inverse.invert();
        geom::Point local = inverse.transformPoint({stageX, stageY});
        // A point outside the clipping rectangle rules out the whole subtree, not just this
        // object.
        if (o.object->scrollRect && !o.object->scrollRect->contains(local.x, local.y)) continue;
        if (o.object->hitTestContent(local.x, local.y)) return true;
        if (!o.object->isContainer()) continue;
        const auto& kids = static_cast<const DisplayObjectContainer&>(*o.object).children();
        // Pushed in reverse, so that the first child is the first to come off the stack.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            // A hidden child is skipped with its descendants; the visible flag of the object the
            // test started from is not looked at.
            if (!(*it)->visible) continue;
            geom::Matrix m = (*it)->toParent();
            m.concat(o.toStage);
            stack.push_back({it->get(), m});
        }
    }
    return false;
}

double DisplayObject::mouseX() const {
    auto s = stage();
    if (!s) return 0;
    // Both stage coordinates go in though only one comes out, since under rotation local x depends
    // on both.
    return globalToLocal({s->mouseX(), s->mouseY()}).x;
}

double DisplayObject::mouseY() const {
    auto s = stage();
    if (!s) return 0;
    return globalToLocal({s->mouseX(), s->mouseY()}).y;
}

geom::Rectangle DisplayObject::contentBounds(bool) const { return {0, 0, -1, -1}; }

bool DisplayObject::hitTestContent(double, double) const { return false; }

void DisplayObject::renderContent(RenderContext&) const {}

void DisplayObject::propagationPath(std::vector<std::shared_ptr<events::EventDispatcher>>& out) const {
    // Nearest parent first and the root last; the object itself is not added.
    for (auto p = parent(); p; p = p->parent()) out.push_back(p);
}

void DisplayObject::setParent(const std::shared_ptr<DisplayObjectContainer>& p) { parent_ = p; }

void DisplayObject::setStage(const std::shared_ptr<Stage>& s) { stage_ = s; }

}  // namespace platform::display
