#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object with children drawn in index order (last on top). Invalid
// operations (a null child, an index out of range, an object that is not a
// child, making an object its own ancestor) throw std::invalid_argument or
// std::out_of_range and change nothing.
class DisplayObjectContainer : public DisplayObject {
public:
    bool mouseChildren = true;
    bool tabChildren = true;

    DisplayObjectContainer() = default;
    // Frees a nested chain level by level, not one stack frame per level.
    ~DisplayObjectContainer() override;

    bool isContainer() const override { return true; }
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // A child that has another parent leaves it first; re-adding a child moves it to the top.
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChildAt(int index);
    // Removes the children from beginIndex to endIndex inclusive (to the last when endIndex is negative).
    void removeChildren(int beginIndex = 0, int endIndex = -1);
    DisplayObjectPtr getChildAt(int index) const;
    int getChildIndex(const DisplayObjectPtr& child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& child1, const DisplayObjectPtr& child2);
    void swapChildrenAt(int index1, int index2);
    // True for the container itself and every descendant.
    bool contains(const DisplayObjectPtr& child) const;

private:
    void setStage(const std::shared_ptr<Stage>& s) override;
    int indexOf(const DisplayObject* child) const;
    void checkIndex(int index, int limit) const;
    void detach(int index);

    std::vector<DisplayObjectPtr> children_;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform::display
