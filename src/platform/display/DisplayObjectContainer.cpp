#include "platform/display/DisplayObjectContainer.h"

#include <stdexcept>
#include <utility>

#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace platform::display {

namespace {

// `root` and its descendants in drawing order, each with the index of its
// parent in the list (-1 for root). An explicit stack: any depth fits.
void collectSubtree(const DisplayObjectPtr& root, std::vector<DisplayObjectPtr>& out, std::vector<int>& parents) {
    struct Pending {
        const DisplayObjectContainer* container;
        int index;
        std::size_t next;
    };
    std::vector<Pending> stack;
    auto take = [&](const DisplayObjectPtr& node, int parent) {
        out.push_back(node);
        parents.push_back(parent);
        if (node->isContainer()) {
            const int index = static_cast<int>(out.size()) - 1;
            stack.push_back({static_cast<const DisplayObjectContainer*>(node.get()), index, 0});
        }
    };
    take(root, -1);
    while (!stack.empty()) {
        Pending& top = stack.back();
        const auto& kids = top.container->children();
        if (top.next >= kids.size()) {
            stack.pop_back();
            continue;
        }
        take(kids[top.next++], top.index);
    }
}

// Sends a non-bubbling stage event to every object of a subtree. The list is
// taken first because listeners may change the tree. The event does not
// bubble, so only ancestors capturing its type take part; each node's path is
// built from its parent's, not walked again, so a chain costs its length.
// As in one dispatch, the nodes and their paths are those of the tree when
// the walk began.
void notifySubtree(const DisplayObjectPtr& root, const char* type) {
    std::vector<DisplayObjectPtr> nodes;
    std::vector<int> parents;
    collectSubtree(root, nodes, parents);
    const std::string name(type);
    std::vector<std::shared_ptr<events::EventDispatcher>> outer;
    for (auto p = root->parent(); p; p = p->parent()) {
        if (p->hasListenersFor(name, true)) outer.push_back(p);
    }
    // For each node, its nearest capturing ancestor inside the subtree (-1: none).
    std::vector<int> capturing(nodes.size(), -1);
    std::vector<std::shared_ptr<events::EventDispatcher>> path;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int p = parents[i];
        if (p >= 0) capturing[i] = nodes[p]->hasListenersFor(name, true) ? p : capturing[p];
        path.clear();
        for (int j = capturing[i]; j >= 0; j = capturing[j]) path.push_back(nodes[j]);
        path.insert(path.end(), outer.begin(), outer.end());
        events::Event e(name);
        nodes[i]->dispatchAlong(e, path);
    }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child whose last holder is this container gives its own children to
    // the worklist before it goes, so no destructor frees more than one level.
    std::vector<DisplayObjectPtr> doomed = std::move(children_);
    children_.clear();
    while (!doomed.empty()) {
        DisplayObjectPtr last = std::move(doomed.back());
        doomed.pop_back();
        if (last.use_count() == 1 && last->isContainer()) {
            auto& inner = static_cast<DisplayObjectContainer&>(*last);
            for (auto& child : inner.children_) doomed.push_back(std::move(child));
            inner.children_.clear();
        }
    }
}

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
    // No listener runs here, so plain pointers do; a stack, so any depth fits.
    DisplayObject::setStage(s);
    std::vector<const DisplayObjectContainer*> stack{this};
    while (!stack.empty()) {
        const DisplayObjectContainer* c = stack.back();
        stack.pop_back();
        for (const auto& child : c->children_) {
            child->DisplayObject::setStage(s);
            if (child->isContainer()) stack.push_back(static_cast<const DisplayObjectContainer*>(child.get()));
        }
    }
}

}  // namespace platform::display
