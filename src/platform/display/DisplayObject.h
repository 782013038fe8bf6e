#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BlendMode.h"
#include "runtime/Object.h"

namespace platform::display {

class DisplayObjectContainer;
class RenderContext;
class Stage;

// A node of the display list. Position, scale and rotation (degrees,
// clockwise) are plain fields; matrix() composes them and setMatrix()
// decomposes an assigned matrix back into them, keeping the exact matrix
// (skew included) until one of the fields changes. A runtime object, so the
// engine's tables can hold display objects and scripts reach them by name.
class DisplayObject : public events::EventDispatcher, public rt::Object {
public:
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    std::string name;
    media::BlendMode blendMode = media::BlendMode::NORMAL;
    // Shows only this rectangle of the object's local space, placed at the
    // object's origin.
    std::optional<geom::Rectangle> scrollRect;
    geom::ColorTransform colorTransform;
    // Colour-matrix filters, applied in order to the object drawn as one picture:
    // 20 numbers each, rows red, green, blue, alpha of (r, g, b, a factors, offset).
    std::vector<std::array<double, 20>> filters;
    bool mouseEnabled = true;
    bool cacheAsBitmap = false;

    DisplayObject();
    ~DisplayObject() override;

    std::shared_ptr<DisplayObjectContainer> parent() const { return parent_.lock(); }
    // This object as held by its shared owner; null when it has none.
    std::shared_ptr<DisplayObject> sharedDisplay() const;
    std::shared_ptr<Stage> stage() const { return stage_.lock(); }
    virtual bool isContainer() const { return false; }
    // Whether drawing the object calls out (runs a function it was given), so
    // the renderer holds what it walks first.
    bool drawCallsOut() const { return drawCallsOut_; }

    geom::Matrix matrix() const;
    void setMatrix(const geom::Matrix& m);
    // Maps this object's local space (where its graphics and children live)
    // to its parent's: the scrollRect's shift, then matrix().
    geom::Matrix toParent() const;
    // Local space to stage space, scroll shifts of every ancestor included.
    geom::Matrix concatenatedMatrix() const;

    double width() const;
    double height() const;
    // Scales so the bounds in the parent's space get the size; an object with
    // no content keeps its scale.
    void setWidth(double w);

    // Bounds in the space of `targetSpace` (this object's own space when null).
    geom::Rectangle getBounds(const DisplayObject* targetSpace) const;
    // As getBounds but without line thickness.
    geom::Rectangle getRect(const DisplayObject* targetSpace) const;

    geom::Point localToGlobal(const geom::Point& p) const;
    geom::Point globalToLocal(const geom::Point& p) const;
    // Stage coordinates. Without shapeFlag the bounds are tested; with it the
    // drawn content of the object and its descendants.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // hitTestPoint with shapeFlag, given this object's concatenatedMatrix().
    bool hitTestShape(const geom::Matrix& concatenated, double stageX, double stageY) const;

    // The stage's mouse position in this object's space.
    double mouseX() const;
    double mouseY() const;

    // Own content bounds in local space, before scrollRect and children.
    virtual geom::Rectangle contentBounds(bool withStroke) const;
    // Whether a local point lies on the object's own drawn content.
    virtual bool hitTestContent(double localX, double localY) const;
    // Draws the object's own content; children are the renderer's job.
    virtual void renderContent(RenderContext& context) const;

    // Local bounds including children (the scrollRect itself when set); a
    // negative width means there is nothing to bound.
    geom::Rectangle localBounds(bool withStroke) const;

protected:
    void propagationPath(std::vector<std::shared_ptr<events::EventDispatcher>>& out) const override;
    void listenersChanged(const std::string& type, bool nowListening) override;

    bool drawCallsOut_ = false;

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    // Objects listening to the frame broadcasts, wherever they are.
    static std::vector<DisplayObject*>& broadcastListeners();
    static bool isBroadcastType(const std::string& type);
    bool listensToBroadcast() const;

    void setParent(const std::shared_ptr<DisplayObjectContainer>& p);
    virtual void setStage(const std::shared_ptr<Stage>& s);

    std::weak_ptr<DisplayObjectContainer> parent_;
    std::weak_ptr<Stage> stage_;
    bool inBroadcastList_ = false;

    struct MatrixCache {
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
        geom::Matrix m;
        bool valid = false;
    };
    mutable MatrixCache cache_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform::display
