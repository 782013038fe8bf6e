#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/RenderContext.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Raster.h"

namespace platform::display {

// The colour transform is an index into the walk's list of them (-1: none),
// which grows and shrinks with the walk.
struct RenderState {
    geom::Matrix m;
    double alpha = 1;
    int ct = -1;
    media::BlendMode blend = media::BlendMode::NORMAL;
    geom::Rectangle clip;
};

// A container whose children are being drawn: the next child, the number it
// had when reached (children a call-out adds wait for the next frame) and the
// state its children draw with.
struct RenderFrame {
    const DisplayObjectContainer* container;
    std::size_t next;
    std::size_t end;
    std::size_t ctMark;
    RenderState s;
};

// One draw's stacks, shared by the walks of its groups: the containers being
// walked, the groups being composited, the colour transforms in use and what
// was held for a call-out.
struct RenderWalk {
    std::vector<RenderFrame> frames;
    // The frames from the bottom up that are held.
    std::size_t heldFrames = 0;
    std::vector<const DisplayObject*> groups;
    std::vector<geom::ColorTransform> cts;
    std::vector<DisplayObjectPtr> held;
};

namespace {

bool renderBoundsOverlap(const geom::Rectangle& a, const geom::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Whole pixels only: a clip edge between pixels would leave half-drawn seams.
geom::Rectangle snapped(const geom::Rectangle& r) {
    double l = std::round(r.x), t = std::round(r.y);
    return {l, t, std::round(r.right()) - l, std::round(r.bottom()) - t};
}

geom::Rectangle intersect(const geom::Rectangle& a, const geom::Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {l, t, 0, 0};
    return {l, t, r - l, btm - t};
}

bool ownBlend(media::BlendMode b) { return b != media::BlendMode::NORMAL && b != media::BlendMode::LAYER; }

bool hasChildren(const DisplayObject& o) {
    return o.isContainer() && static_cast<const DisplayObjectContainer&>(o).numChildren() > 0;
}

int channel(double v) { return static_cast<int>(std::clamp(std::round(v), 0.0, 255.0)); }

// Each pixel's straight colour through the matrix; fully transparent pixels stay as they are.
void applyColorMatrix(media::BitmapData& image, const std::array<double, 20>& m) {
    uint32_t* px = image.data();
    const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t p = px[i];
        const double a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a == 0) continue;
        auto row = [&](int k) { return m[k] * r + m[k + 1] * g + m[k + 2] * b + m[k + 3] * a + m[k + 4]; };
        px[i] = static_cast<uint32_t>(channel(row(15))) << 24 | static_cast<uint32_t>(channel(row(0))) << 16 |
                static_cast<uint32_t>(channel(row(5))) << 8 | static_cast<uint32_t>(channel(row(10)));
    }
}

// Groups composited inside groups deeper than this draw straight into the
// enclosing group's picture: each level is an offscreen image and a frame of
// the C++ stack.
constexpr std::size_t kMaxNestedGroups = 64;

// One pass over a tree into one target. The tree is walked with the walk's
// own stack (any depth fits) and plain pointers; a drawing that calls out may
// change the tree, so before it runs every container being walked, every
// group and the object itself are held until the draw ends, and each
// container's children are read by index, checked against its live list.
class Walker {
public:
    Walker(RenderContext& ctx, bool smoothing, RenderWalk& walk)
        : raster_(ctx.raster), ctx_(ctx), smoothing_(smoothing), walk_(walk) {}

    void root(const DisplayObject& o, const geom::Matrix& m, const geom::ColorTransform* ct, media::BlendMode blend,
              const geom::Rectangle& clip) {
        const std::size_t ctMark = walk_.cts.size();
        RenderState s;
        s.m = m;
        if (ct) {
            walk_.cts.push_back(*ct);
            s.ct = static_cast<int>(walk_.cts.size()) - 1;
        }
        s.blend = blend;
        s.clip = clip;
        if (o.scrollRect) {
            s.m = geom::Matrix(1, 0, 0, 1, -o.scrollRect->x, -o.scrollRect->y);
            s.m.concat(m);
            s.clip = intersect(s.clip, snapped(s.m.transformBounds(*o.scrollRect)));
        }
        if (!o.scrollRect || !s.clip.isEmpty()) {
            if (ownBlend(blend) && hasChildren(o)) {
                composite(o, s);
            } else {
                run(o, s);
            }
        }
        trimCts(ctMark);
    }

private:
    // Paints `o` and walks its descendants, until the stack is back where it was.
    void run(const DisplayObject& o, const RenderState& s) {
        const std::size_t base = walk_.frames.size();
        const std::size_t ctMark = walk_.cts.size();
        paint(o, s);
        if (walk_.frames.size() > base) walk_.frames.back().ctMark = ctMark;
        while (walk_.frames.size() > base) {
            RenderFrame& f = walk_.frames.back();
            const auto& kids = f.container->children();
            if (f.next >= std::min(f.end, kids.size())) {
                trimCts(f.ctMark);
                walk_.frames.pop_back();
                walk_.heldFrames = std::min(walk_.heldFrames, walk_.frames.size());
                continue;
            }
            const DisplayObject& child = *kids[f.next++];
            // A copy: the visit may push frames and move this one.
            const RenderState parent = f.s;
            const std::size_t depth = walk_.frames.size();
            const std::size_t mark = walk_.cts.size();
            visit(child, parent);
            if (walk_.frames.size() > depth) {
                walk_.frames.back().ctMark = mark;
            } else {
                trimCts(mark);
            }
        }
    }

    void visit(const DisplayObject& o, const RenderState& parent) {
        if (!o.visible) return;
        RenderState s;
        s.alpha = parent.alpha * std::clamp(o.alpha, 0.0, 1.0);
        if (s.alpha <= 0) return;
        s.m = o.toParent();
        s.m.concat(parent.m);
        s.ct = parent.ct;
        if (!o.colorTransform.isIdentity()) {
            geom::ColorTransform combined = parent.ct >= 0 ? walk_.cts[parent.ct] : geom::ColorTransform();
            combined.concat(o.colorTransform);
            walk_.cts.push_back(combined);
            s.ct = static_cast<int>(walk_.cts.size()) - 1;
        }
        s.blend = ownBlend(o.blendMode) ? o.blendMode : parent.blend;
        s.clip = parent.clip;
        if (o.scrollRect) {
            s.clip = intersect(s.clip, snapped(s.m.transformBounds(*o.scrollRect)));
            if (s.clip.isEmpty()) return;
        }
        if (((o.blendMode != media::BlendMode::NORMAL && hasChildren(o)) || !o.filters.empty()) &&
            walk_.groups.size() < kMaxNestedGroups) {
            composite(o, s);
            return;
        }
        paint(o, s);
    }

    // The object's own content, then its children (pushed as a frame the walk
    // goes on with), straight into the target.
    void paint(const DisplayObject& o, const RenderState& s) {
        if (!o.isContainer()) {
            geom::Rectangle b = o.contentBounds(true);
            if (b.width < 0 || b.height < 0 || !renderBoundsOverlap(s.m.transformBounds(b), s.clip)) return;
        }
        ctx_.matrix = s.m;
        ctx_.alpha = s.alpha;
        ctx_.colorTransform = s.ct >= 0 ? &walk_.cts[s.ct] : nullptr;
        ctx_.blend = s.blend;
        ctx_.clip = s.clip;
        ctx_.smoothing = smoothing_;
        if (o.drawCallsOut()) holdWalk(o);
        o.renderContent(ctx_);
        if (!hasChildren(o)) return;
        const auto& c = static_cast<const DisplayObjectContainer&>(o);
        walk_.frames.push_back({&c, 0, c.children().size(), walk_.cts.size(), s});
    }

    // Everything the walk goes back to after `o` draws.
    void holdWalk(const DisplayObject& o) {
        walk_.held.push_back(o.sharedDisplay());
        for (std::size_t i = walk_.heldFrames; i < walk_.frames.size(); ++i)
            walk_.held.push_back(walk_.frames[i].container->sharedDisplay());
        walk_.heldFrames = walk_.frames.size();
        for (const DisplayObject* group : walk_.groups) walk_.held.push_back(group->sharedDisplay());
    }

    void trimCts(std::size_t mark) {
        walk_.cts.erase(walk_.cts.begin() + static_cast<std::ptrdiff_t>(mark), walk_.cts.end());
    }

    // Renders the object's group into an offscreen image, then draws that
    // image with the group's alpha, colour transform and blend mode, so the
    // group blends as one picture.
    void composite(const DisplayObject& o, const RenderState& s) {
        geom::Rectangle b = o.localBounds(true);
        if (b.width < 0 || b.height < 0) return;
        geom::Rectangle box = intersect(s.m.transformBounds(b), s.clip);
        double x0 = std::floor(box.x), y0 = std::floor(box.y);
        int w = static_cast<int>(std::ceil(box.right()) - x0), h = static_cast<int>(std::ceil(box.bottom()) - y0);
        if (box.isEmpty() || w <= 0 || h <= 0) return;
        media::BitmapData offscreen(w, h, true, 0);
        media::Raster offRaster(offscreen);
        RenderContext offContext(offRaster);
        Walker inner(offContext, smoothing_, walk_);
        RenderState in;
        in.m = s.m;
        in.m.translate(-x0, -y0);
        in.clip = geom::Rectangle(0, 0, w, h);
        walk_.groups.push_back(&o);
        inner.run(o, in);
        walk_.groups.pop_back();
        for (const auto& filter : o.filters) applyColorMatrix(offscreen, filter);
        media::RasterOptions opts;
        opts.alpha = s.alpha;
        opts.colorTransform = s.ct >= 0 ? &walk_.cts[s.ct] : nullptr;
        opts.blend = s.blend;
        opts.clip = &s.clip;
        raster_.drawBitmap(offscreen, nullptr, geom::Matrix(1, 0, 0, 1, x0, y0), false, opts);
    }

    media::Raster& raster_;
    RenderContext& ctx_;
    bool smoothing_;
    RenderWalk& walk_;
};

}  // namespace

Renderer::Renderer(media::BitmapData& target)
    : target_(target),
      raster_(std::make_unique<media::Raster>(target)),
      context_(std::make_unique<RenderContext>(*raster_)),
      walk_(std::make_unique<RenderWalk>()) {}

Renderer::~Renderer() = default;

void Renderer::setDirectRender(bool on) { context_->directRender = on; }

void Renderer::draw(const DisplayObject& root, const geom::Matrix& m, const geom::ColorTransform* ct,
                    media::BlendMode blend, const geom::Rectangle* clip, bool smoothing) {
    if (target_.width() <= 0 || target_.height() <= 0) return;
    geom::Rectangle area = target_.rect();
    if (clip) area = intersect(area, snapped(*clip));
    if (area.isEmpty()) return;
    // What a call-out made the walk hold goes when this draw ends (a draw
    // inside a call-out lets go of its own holds only).
    const std::size_t heldMark = walk_->held.size();
    const std::size_t heldFrames = walk_->heldFrames;
    Walker walker(*context_, smoothing, *walk_);
    walker.root(root, m, ct && !ct->isIdentity() ? ct : nullptr, blend, area);
    walk_->heldFrames = heldFrames;
    const auto from = walk_->held.begin() + static_cast<std::ptrdiff_t>(heldMark);
    std::vector<DisplayObjectPtr> release(std::make_move_iterator(from), std::make_move_iterator(walk_->held.end()));
    walk_->held.resize(heldMark);
}

void Renderer::render(const DisplayObject& root, media::BitmapData& target, const geom::Matrix& m,
                      const geom::ColorTransform* ct, media::BlendMode blend, const geom::Rectangle* clip,
                      bool smoothing) {
    Renderer(target).draw(root, m, ct, blend, clip, smoothing);
}

}  // namespace platform::display
