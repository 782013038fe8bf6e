#include "platform/display/DisplayObjectContainer.h"

#include <stdexcept>
#include <utility>

#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace platform::display {

namespace {

void collectSubtree(const DisplayObjectPtr& root, std::vector<DisplayObjectPtr>& out) {
    out.push_back(root);
    if (!root->isContainer()) return;
    for (const auto& child : static_cast<const DisplayObjectContainer&>(*root).children()) collectSubtree(child, out);
}

// Sends a non-bubbling stage event to every object of a subtree. The list is
// taken first because listeners may change the tree.
void notifySubtree(const DisplayObjectPtr& root, const char* type) {
    std::vector<DisplayObjectPtr> nodes;
    collectSubtree(root, nodes);
    for (const auto& node : nodes) {
        events::Event e(type);
        node->dispatchEvent(e);
    }
}

}  // namespace

int DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void DisplayObjectContainer::checkIndex(int index, int limit) const {
    if (index < 0 || index > limit) throw std::out_of_range("The supplied index is out of bounds.");
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    if (!child) throw std::invalid_argument("Parameter child must be non-null.");
    int limit = numChildren();
    if (child->parent().get() == this) --limit;
    return addChildAt(child, limit);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) throw std::invalid_argument("Parameter child must be non-null.");
    if (child.get() == this) throw std::invalid_argument("An object cannot be added as a child of itself.");
    for (auto p = parent(); p; p = p->parent()) {
        if (p == child) throw std::invalid_argument("An object cannot be added as a child to one of its children.");
    }
    if (dynamic_cast<const Stage*>(child.get())) throw std::invalid_argument("The stage cannot be added as a child.");
    auto self = std::static_pointer_cast<DisplayObjectContainer>(sharedDisplay());
    // The caller may pass a field a listener of the events below lets go of.
    const DisplayObjectPtr held = child;
    auto oldParent = child->parent();
    if (oldParent.get() == this) {
        checkIndex(index, numChildren() - 1);
        setChildIndex(child, index);
        return child;
    }
    checkIndex(index, numChildren());
    if (oldParent) oldParent->removeChild(child);
    // A listener of the old parent's removal may have put the child elsewhere.
    if (auto again = child->parent()) again->removeChild(child);
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->setParent(self);
    events::Event added(events::Event::ADDED, true);
    child->dispatchEvent(added);
    auto s = stage();
    if (s && child->parent().get() == this) {
        child->setStage(s);
        notifySubtree(child, events::Event::ADDED_TO_STAGE);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    int index = child ? indexOf(child.get()) : -1;
    if (index < 0) throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    return removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    checkIndex(index, numChildren() - 1);
    // The removal's listeners may let go of this container: held until it is done.
    const auto self = weak_from_this().lock();
    DisplayObjectPtr child = children_[index];
    events::Event removed(events::Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (child->stage()) notifySubtree(child, events::Event::REMOVED_FROM_STAGE);
    // Listeners may have moved the child already.
    int now = indexOf(child.get());
    if (now >= 0) detach(now);
    return child;
}

void DisplayObjectContainer::detach(int index) {
    DisplayObjectPtr child = children_[index];
    children_.erase(children_.begin() + index);
    child->setParent(nullptr);
    child->setStage(nullptr);
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    if (numChildren() == 0) return;
    checkIndex(beginIndex, numChildren() - 1);
    if (endIndex < beginIndex) throw std::out_of_range("The supplied index is out of bounds.");
    std::vector<DisplayObjectPtr> doomed(children_.begin() + beginIndex, children_.begin() + endIndex + 1);
    const auto self = weak_from_this().lock();
    for (const auto& child : doomed) {
        if (indexOf(child.get()) >= 0) removeChild(child);
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, numChildren() - 1);
    return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectPtr& child) const {
    int index = child ? indexOf(child.get()) : -1;
    if (index < 0) throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    return index;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child);
    checkIndex(index, numChildren() - 1);
    if (from == index) return;
    DisplayObjectPtr keep = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& child1, const DisplayObjectPtr& child2) {
    swapChildrenAt(getChildIndex(child1), getChildIndex(child2));
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2) {
    checkIndex(index1, numChildren() - 1);
    checkIndex(index2, numChildren() - 1);
    std::swap(children_[index1], children_[index2]);
}

bool DisplayObjectContainer::contains(const DisplayObjectPtr& child) const {
    for (auto p = child; p; p = p->parent()) {
        if (p.get() == this) return true;
    }
    return false;
}

void DisplayObjectContainer::setStage(const std::shared_ptr<Stage>& s) {
    DisplayObject::setStage(s);
    for (const auto& child : children_) child->setStage(s);
}

}  // namespace platform::display
