#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/RenderContext.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Raster.h"

namespace platform::display {

namespace {

struct State {
    geom::Matrix m;
    double alpha = 1;
    const geom::ColorTransform* ct = nullptr;
    media::BlendMode blend = media::BlendMode::NORMAL;
    geom::Rectangle clip;
};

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

// One pass over a tree into one target.
class Walker {
public:
    Walker(RenderContext& ctx, bool smoothing) : raster_(ctx.raster), ctx_(ctx), smoothing_(smoothing) {}

    void root(const DisplayObject& o, const geom::Matrix& m, const geom::ColorTransform* ct, media::BlendMode blend,
              const geom::Rectangle& clip) {
        State s;
        s.m = m;
        s.ct = ct;
        s.blend = blend;
        s.clip = clip;
        if (o.scrollRect) {
            s.m = geom::Matrix(1, 0, 0, 1, -o.scrollRect->x, -o.scrollRect->y);
            s.m.concat(m);
            s.clip = intersect(s.clip, snapped(s.m.transformBounds(*o.scrollRect)));
            if (s.clip.isEmpty()) return;
        }
        if (ownBlend(blend) && hasChildren(o)) {
            composite(o, s);
            return;
        }
        paint(o, s);
    }

private:
    void visit(const DisplayObject& o, const State& parent) {
        if (!o.visible) return;
        State s;
        s.alpha = parent.alpha * std::clamp(o.alpha, 0.0, 1.0);
        if (s.alpha <= 0) return;
        s.m = o.toParent();
        s.m.concat(parent.m);
        geom::ColorTransform combined;
        s.ct = parent.ct;
        if (!o.colorTransform.isIdentity()) {
            combined = parent.ct ? *parent.ct : geom::ColorTransform();
            combined.concat(o.colorTransform);
            s.ct = &combined;
        }
        s.blend = ownBlend(o.blendMode) ? o.blendMode : parent.blend;
        s.clip = parent.clip;
        if (o.scrollRect) {
            s.clip = intersect(s.clip, snapped(s.m.transformBounds(*o.scrollRect)));
            if (s.clip.isEmpty()) return;
        }
        if ((o.blendMode != media::BlendMode::NORMAL && hasChildren(o)) || !o.filters.empty()) {
            composite(o, s);
            return;
        }
        paint(o, s);
    }

    // The object's own content, then its children, straight into the target.
    void paint(const DisplayObject& o, const State& s) {
        if (!o.isContainer()) {
            geom::Rectangle b = o.contentBounds(true);
            if (b.width < 0 || b.height < 0 || !renderBoundsOverlap(s.m.transformBounds(b), s.clip)) return;
        }
        ctx_.matrix = s.m;
        ctx_.alpha = s.alpha;
        ctx_.colorTransform = s.ct;
        ctx_.blend = s.blend;
        ctx_.clip = s.clip;
        ctx_.smoothing = smoothing_;
        o.renderContent(ctx_);
        if (!o.isContainer()) return;
        for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) visit(*child, s);
    }

    // Renders the object's group into an offscreen image, then draws that
    // image with the group's alpha, colour transform and blend mode, so the
    // group blends as one picture.
    void composite(const DisplayObject& o, const State& s) {
        geom::Rectangle b = o.localBounds(true);
        if (b.width < 0 || b.height < 0) return;
        geom::Rectangle box = intersect(s.m.transformBounds(b), s.clip);
        double x0 = std::floor(box.x), y0 = std::floor(box.y);
        int w = static_cast<int>(std::ceil(box.right()) - x0), h = static_cast<int>(std::ceil(box.bottom()) - y0);
        if (box.isEmpty() || w <= 0 || h <= 0) return;
        media::BitmapData offscreen(w, h, true, 0);
        media::Raster offRaster(offscreen);
        RenderContext offContext(offRaster);
        Walker inner(offContext, smoothing_);
        State in;
        in.m = s.m;
        in.m.translate(-x0, -y0);
        in.clip = geom::Rectangle(0, 0, w, h);
        inner.paint(o, in);
        for (const auto& filter : o.filters) applyColorMatrix(offscreen, filter);
        media::RasterOptions opts;
        opts.alpha = s.alpha;
        opts.colorTransform = s.ct;
        opts.blend = s.blend;
        opts.clip = &s.clip;
        raster_.drawBitmap(offscreen, nullptr, geom::Matrix(1, 0, 0, 1, x0, y0), false, opts);
    }

    media::Raster& raster_;
    RenderContext& ctx_;
    bool smoothing_;
};

}  // namespace

Renderer::Renderer(media::BitmapData& target)
    : target_(target),
      raster_(std::make_unique<media::Raster>(target)),
      context_(std::make_unique<RenderContext>(*raster_)) {}

Renderer::~Renderer() = default;

void Renderer::setDirectRender(bool on) { context_->directRender = on; }

void Renderer::draw(const DisplayObject& root, const geom::Matrix& m, const geom::ColorTransform* ct,
                    media::BlendMode blend, const geom::Rectangle* clip, bool smoothing) {
    if (target_.width() <= 0 || target_.height() <= 0) return;
    geom::Rectangle area = target_.rect();
    if (clip) area = intersect(area, snapped(*clip));
    if (area.isEmpty()) return;
    Walker walker(*context_, smoothing);
    walker.root(root, m, ct && !ct->isIdentity() ? ct : nullptr, blend, area);
}

void Renderer::render(const DisplayObject& root, media::BitmapData& target, const geom::Matrix& m,
                      const geom::ColorTransform* ct, media::BlendMode blend, const geom::Rectangle* clip,
                      bool smoothing) {
    Renderer(target).draw(root, m, ct, blend, clip, smoothing);
}

}  // namespace platform::display
