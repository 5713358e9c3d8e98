#include "scenery/RippleSprite.h"

#include <algorithm>
#include <cmath>

#include <json/value.h>

#include "platform/base/AffineTransform.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/TextureCache.h"

namespace {

// Indices of a cut row from here on number the row's own pieces' corners.
constexpr uint32_t kPieceIndex = 1u << 16;

// 2π in double precision; wave phases are computed in double, their sine in float.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

float waveSine(double phase) {
    return std::sin(static_cast<float>(phase));
}

}  // namespace

RippleSprite* RippleSprite::create(const std::string& file) {
    pf::Texture2D* texture = pf::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        pf::log("RippleSprite: no picture %s", file.c_str());
        return nullptr;
    }
    return create(texture);
}

RippleSprite* RippleSprite::create(pf::Texture2D* texture) {
    return pf::createWith<RippleSprite>(&RippleSprite::initWithTexture, texture);
}

RippleSprite::~RippleSprite() {
    clearRipples();
}

bool RippleSprite::initWithTexture(pf::Texture2D* texture) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    quadCountX_ = 32;
    quadCountY_ = 16;
    rippleList_.reserve(kMaxRipples);
    tesselate();
    scheduleUpdate();
    setContentSize(texture->getContentSize());
    return true;
}

void RippleSprite::tesselate() {
    restQuad_.clear();
    restGrid_ = false;
    cutValid_ = false;
    vertice_.clear();
    textureCoordinate_.clear();
    rippleCoordinate_.clear();
    edgeVertice_.clear();

    verticesPrStrip_ = 2 * quadCountX_ + 2;
    buffSize_ = verticesPrStrip_ * quadCountY_;
    if (quadCountX_ <= 0 || quadCountY_ <= 0 || !texture_) {
        // No grid to draw; keep the sizes consistent with the (empty) arrays.
        verticesPrStrip_ = std::max(verticesPrStrip_, 0);
        buffSize_ = 0;
        drawBuffer_.clear();
        return;
    }

    const size_t n = static_cast<size_t>(buffSize_);
    vertice_.assign(n, pf::Vec2());
    textureCoordinate_.assign(n, pf::Vec2());
    rippleCoordinate_.assign(n, pf::Vec2());
    edgeVertice_.assign(n, 0);
    drawBuffer_.assign(n * 4, 0.0f);

    const pf::Size size = texture_->getContentSize();
    const float w = size.width;
    const float h = size.height;
    const float maxS = texture_->getMaxS();
    const float maxT = texture_->getMaxT();
    const float qx = static_cast<float>(quadCountX_);
    const float qy = static_cast<float>(quadCountY_);

    size_t i = 0;
    for (int y = 0; y < quadCountY_; ++y) {
        for (int x = 0; x <= quadCountX_; ++x) {
            for (int k = 0; k <= 1; ++k) {
                const float fx = static_cast<float>(x) / qx;
                const float fy = static_cast<float>(y + k) / qy;
                vertice_[i] = pf::Vec2(fx * w, fy * h);
                textureCoordinate_[i] = pf::Vec2(fx * maxS, maxT - fy * maxT);
                const bool edge =
                    x == 0 || x == quadCountX_ || (y == 0 && k == 0) || (y == quadCountY_ - 1 && k == 1);
                edgeVertice_[i] = edge ? 1 : 0;
                ++i;
            }
        }
    }
    // The rest coordinates are one affine map of the positions: the picture upright.
    restQuad_.addQuad(
        pf::Rect(0, 0, w, h),
        pf::TexturedQuads::UV{pf::Vec2(0, maxT), pf::Vec2(maxS, maxT), pf::Vec2(0, 0), pf::Vec2(maxS, 0)},
        pf::Color4B::WHITE);
    restGrid_ = true;
}

void RippleSprite::addRipple(const pf::Vec2& position, RippleType type, float strength) {
    if (rippleList_.size() >= static_cast<size_t>(kMaxRipples) || !texture_) return;
    const pf::Size size = texture_->getContentSize();
    const float maxS = texture_->getMaxS();
    const float maxT = texture_->getMaxT();

    RippleData ripple;
    ripple.rippleType = type;
    ripple.center = position;
    // Same mapping as in tesselate, t flipped, so that centre and vertices can be compared in
    // texture space. A size of 0 skips the division.
    ripple.centerCoordinate = pf::Vec2(size.width > 0 ? position.x / size.width * maxS : 0.0f,
                                       size.height > 0 ? maxT - position.y / size.height * maxT : maxT);
    ripple.strength = strength;
    rippleList_.push_back(ripple);
}

void RippleSprite::clearRipples() {
    rippleList_.clear();
}

void RippleSprite::applyRipple(const RippleData& ripple) {
    // A front of radius 0 covers only the centre itself, where the wave's fall-off
    // (1 - d / radius) is 0 / 0: nothing moves until the front has spread.
    if (!(ripple.currentRadius > 0.0f)) return;
    if (!texture_) return;

    const float maxS = texture_->getMaxS();
    const float maxT = texture_->getMaxT();
    const float cr = ripple.currentRadius;
    const float life = 1.0f - ripple.runningTime / ripple.lifespan;
    // Distance the front covers in one cycle: with the defaults 600 * 0.25 / 1.8, about 83.3
    // points.
    const float wavelength = ripple.radius * ripple.rippleCycle / ripple.lifespan;
    // Pulse: one phase for every vertex inside the front.
    const float pulse = waveSine(kTwoPi * ripple.runningTime / ripple.rippleCycle);
    const pf::Vec2 cc = ripple.centerCoordinate;
    // The setters may leave the arrays of different lengths: walk only what all of them hold.
    const size_t n = std::min({vertice_.size(), rippleCoordinate_.size(), edgeVertice_.size()});

    for (size_t i = 0; i < n; ++i) {
        if (edgeVertice_[i]) continue;
        // Measured in points from the rest position, so displacement by older ripples does not
        // alter which vertices the front has reached.
        const float d = ripple.center.distance(vertice_[i]);
        if (d > cr) continue;

        pf::Vec2 p = rippleCoordinate_[i];
        float s;
        switch (ripple.rippleType) {
            case Pulse:
                s = pulse;
                break;
            case Wave:
                // (cr - d) / radius * lifespan is the time since the front passed this vertex;
                // divided by the cycle it counts waves. With the defaults, 83.3 points behind the
                // front is one full turn.
                s = waveSine(kTwoPi * (cr - d) / ripple.radius * ripple.lifespan / ripple.rippleCycle);
                break;
            case DampedWave:
            default: {
                const float e = cr - d;
                // e = 0 (a vertex on the front) gives an infinite quotient: min keeps it at 1.
                const float c = std::min(1.0f, wavelength / e);
                // Squaring c makes the fall-off steep: two wavelengths behind the front c is 0.5
                // and the amplitude a quarter.
                s = waveSine(kTwoPi * e / ripple.radius * ripple.lifespan / ripple.rippleCycle) * c * c;
                break;
            }
        }

        const pf::Vec2 away = p - cc;
        const float dist = away.length();
        // A coordinate on the centre coordinate has no direction to move in: it stays.
        if (!(dist > 0.0f)) continue;
        // Dividing by dist makes away a unit direction; a negative sine pulls towards the centre.
        // For strength 1, s = 1, d = cr / 2 and life 0.5 the shift is 0.1 * 0.5 * 0.5 = 0.025 in
        // texture units. At d = cr it is 0, so vertices do not jump as the front arrives.
        const float f = ripple.strength * (s * (1.0f - d / cr) * life * 0.1f) / dist;
        p = p + away * f;
        p.x = std::min(std::max(p.x, 0.0f), maxS);
        p.y = std::min(std::max(p.y, 0.0f), maxT);
        rippleCoordinate_[i] = p;
    }
}

void RippleSprite::update(float dt) {
    if (rippleList_.empty()) return;
    if (rippleCoordinate_.size() != textureCoordinate_.size()) {
        rippleCoordinate_.resize(textureCoordinate_.size());  // only after a setter changed sizes
    }
    // Starting from rest is needed each frame; without the copy the shifts would pile up.
    std::copy(textureCoordinate_.begin(), textureCoordinate_.end(), rippleCoordinate_.begin());

    for (size_t r = 0; r < rippleList_.size();) {
        RippleData& ripple = rippleList_[r];
        // Uses the radius stored by the previous update, so a new ripple first shows in its third
        // update: the first two still see radius 0. At dt = 1/60 the second one stores 600 / 60 /
        // 1.8, about 5.6 points.
        applyRipple(ripple);
        ripple.currentRadius = ripple.radius * ripple.runningTime / ripple.lifespan;
        ripple.runningTime += dt;
        if (ripple.runningTime >= ripple.lifespan) {
            // The next ripple slides into slot r, so r stays. The reference must not be used after
            // the erase.
            rippleList_.erase(rippleList_.begin() + static_cast<std::ptrdiff_t>(r));
        } else {
            ++r;
        }
    }
}

void RippleSprite::draw(pf::Renderer& renderer, const pf::AffineTransform& transform) {
    if (!texture_ || buffSize_ <= 0 || verticesPrStrip_ <= 0) return;
    const size_t n = static_cast<size_t>(buffSize_);
    // Setters may have replaced arrays without re-tesselating: draw only what all hold.
    if (vertice_.size() < n || textureCoordinate_.size() < n || drawBuffer_.size() < n * 4) return;
    const std::vector<pf::Vec2>& coords =
        !rippleList_.empty() && rippleCoordinate_.size() >= n ? rippleCoordinate_ : textureCoordinate_;

    if (!covers_.empty() && transform.b == 0 && transform.c == 0 && getDisplayedOpacity() > 0) {
        hidden_.clear();
        const pf::Rect surface(vertice_.front(), pf::Size(vertice_.back().x - vertice_.front().x,
                                                          vertice_.back().y - vertice_.front().y));
        covers_.collect(*this, surface, hidden_);
        bool hides = false;
        for (const pf::Rect& h : hidden_) hides = hides || h.intersection(surface).size.width > 0;
        if (hides && restGrid_ && &coords == &textureCoordinate_) {
            restQuad_.submitWithout(renderer, transform, texture_.get(), pf::BlendMode::Alpha,
                                    pf::Color4B(255, 255, 255, getDisplayedOpacity()), hidden_);
            return;
        }
        if (hides && drawCut(renderer, transform, coords, getDisplayedOpacity())) return;
    }

    float* out = drawBuffer_.data();
    for (size_t i = 0; i < n; ++i) {
        transform.apply(vertice_[i].x, vertice_[i].y, out[0], out[1]);
        out[2] = coords[i].x;
        out[3] = coords[i].y;
        out += 4;
    }
    const float opacity = getDisplayedOpacity() / 255.0f;
    const size_t strip = static_cast<size_t>(verticesPrStrip_);
    for (size_t start = 0; start + strip <= n; start += strip) {
        renderer.drawTexturedStrip(texture_.get(), drawBuffer_.data() + start * 4, strip, opacity);
    }
}

bool RippleSprite::drawCut(pf::Renderer& renderer, const pf::AffineTransform& transform,
                           const std::vector<pf::Vec2>& coords, uint8_t alpha) {
    const size_t n = static_cast<size_t>(buffSize_);
    const size_t strip = static_cast<size_t>(verticesPrStrip_);
    // The pieces depend on the grid's positions and the hidden rectangles only: while neither
    // changes (the covers stand still), a frame recomputes only their texture coordinates, and
    // when a cover moves, only the rows it left or reached are cut again.
    if (!cutValid_) {
        rows_.clear();
        cutIndices_.clear();
        cutPoints_.clear();
        cutTooLarge_ = false;
        cutValid_ = true;
    }
    cutGeometry(n, strip);
    if (cutTooLarge_) return false;  // beyond 16-bit indices: drawn whole

    // Every vertex of every row's strip (whole cells index them as the strip's two triangles),
    // then the pieces' corners, each with the coordinates of its cell's triangle there.
    cutVertices_.resize(n + cutPoints_.size());
    for (size_t i = 0; i < n; ++i) {
        pf::Vertex& v = cutVertices_[i];
        transform.apply(vertice_[i].x, vertice_[i].y, v.x, v.y);
        v.u = coords[i].x;
        v.v = coords[i].y;
        v.r = v.g = v.b = 255;
        v.a = alpha;
    }
    for (size_t k = 0; k < cutPoints_.size(); ++k) {
        const CutPoint& point = cutPoints_[k];
        const size_t cell = point.cell;
        const float x0 = vertice_[cell].x, x1 = vertice_[cell + 2].x;
        const float y0 = vertice_[cell].y, y1 = vertice_[cell + 1].y;
        const float fx = (point.position.x - x0) / (x1 - x0), fy = (point.position.y - y0) / (y1 - y0);
        const pf::Vec2 &ll = coords[cell], &ul = coords[cell + 1], &lr = coords[cell + 2],
                       &ur = coords[cell + 3];
        // The lower-left triangle (ll, ul, lr) or the upper-right one (ul, lr, ur).
        const pf::Vec2 uv = point.upper ? ur + (ul - ur) * (1 - fx) + (lr - ur) * (1 - fy)
                                        : ll + (lr - ll) * fx + (ul - ll) * fy;
        pf::Vertex& v = cutVertices_[n + k];
        transform.apply(point.position.x, point.position.y, v.x, v.y);
        v.u = uv.x;
        v.v = uv.y;
        v.r = v.g = v.b = 255;
        v.a = alpha;
    }
    if (!cutIndices_.empty())
        renderer.drawTriangles(texture_.get(), cutVertices_.data(), cutVertices_.size(), cutIndices_.data(),
                               cutIndices_.size(), pf::BlendMode::Alpha);
    return true;
}

void RippleSprite::cutGeometry(size_t n, size_t strip) {
    const size_t rows = strip > 0 ? n / strip : 0;
    rows_.resize(rows);
    bool changed = false;
    for (size_t r = 0; r < rows; ++r) {
        const size_t first = r * strip;
        // The rectangles that reach the row's height; the row's cells test only those, and the
        // row is cut again only when they changed.
        float rowLow = vertice_[first].y, rowHigh = rowLow;
        for (size_t i = first; i < first + strip; ++i) {
            rowLow = std::min(rowLow, vertice_[i].y);
            rowHigh = std::max(rowHigh, vertice_[i].y);
        }
        rowRects_.clear();
        for (const pf::Rect& h : hidden_)
            if (h.getMaxY() > rowLow && h.getMinY() < rowHigh) rowRects_.push_back(h);
        CutRow& row = rows_[r];
        if (row.valid && rowRects_ == row.by) continue;
        row.by = rowRects_;
        row.valid = true;
        cutRow(first, strip, row);
        changed = true;
    }
    if (!changed) return;

    // The rows' triangles in order, their pieces' corners numbered after the grid's vertices.
    cutIndices_.clear();
    cutPoints_.clear();
    cutTooLarge_ = false;
    for (const CutRow& row : rows_) {
        const size_t base = n + cutPoints_.size();
        if (base + row.points.size() > 65535) {
            cutTooLarge_ = true;
            break;
        }
        for (uint32_t i : row.indices)
            cutIndices_.push_back(static_cast<uint16_t>(i < kPieceIndex ? i : base + (i - kPieceIndex)));
        cutPoints_.insert(cutPoints_.end(), row.points.begin(), row.points.end());
    }
}

void RippleSprite::cutRow(size_t first, size_t strip, CutRow& row) {
    row.indices.clear();
    row.points.clear();
    for (size_t cell = first; cell + 3 < first + strip; cell += 2) {
        // cell: lower-left, cell + 1: upper-left, cell + 2: lower-right, cell + 3: upper-right.
        const float x0 = vertice_[cell].x, x1 = vertice_[cell + 2].x;
        const float y0 = vertice_[cell].y, y1 = vertice_[cell + 1].y;
        meeting_.clear();
        bool all = false;
        for (const pf::Rect& h : row.by) {
            if (h.getMaxX() <= x0 || h.getMinX() >= x1 || h.getMaxY() <= y0 || h.getMinY() >= y1) continue;
            all = all || (h.getMinX() <= x0 && h.getMaxX() >= x1 && h.getMinY() <= y0 && h.getMaxY() >= y1);
            meeting_.push_back(&h);
        }
        if (all) continue;
        if (meeting_.empty()) {
            const auto c = static_cast<uint32_t>(cell);
            row.indices.insert(row.indices.end(), {c, c + 1, c + 2, c + 1, c + 2, c + 3});
        } else {
            cutCell(cell, row);
        }
    }
}

void RippleSprite::cutCell(size_t cell, CutRow& row) {
    const float x0 = vertice_[cell].x, x1 = vertice_[cell + 2].x;
    const float y0 = vertice_[cell].y, y1 = vertice_[cell + 1].y;
    // The cell's grid: its edges and the edges of the rectangles that cross it.
    std::vector<float>& xs = cellXs_;
    std::vector<float>& ys = cellYs_;
    xs.assign({x0, x1});
    ys.assign({y0, y1});
    for (const pf::Rect* h : meeting_) {
        for (float x : {h->getMinX(), h->getMaxX()})
            if (x > x0 && x < x1) xs.push_back(x);
        for (float y : {h->getMinY(), h->getMaxY()})
            if (y > y0 && y < y1) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // The strip's diagonal runs from the upper-left to the lower-right corner; the side of a
    // point is the sign of fx + fy - 1 (fractions of the cell), 0 on the diagonal.
    const float w = x1 - x0, h = y1 - y0;
    auto side = [&](float x, float y) {
        const float f = (x - x0) / w + (y - y0) / h - 1;
        return f > 1e-5f ? 1 : f < -1e-5f ? -1 : 0;
    };
    // Where an edge of the grid crosses the diagonal: computed from the edge's own line only,
    // so that the two cells of the grid beside that edge meet at the same point.
    auto crossing = [&](const pf::Vec2& a, const pf::Vec2& b) {
        if (a.y == b.y) return pf::Vec2(x0 + w * (1 - (a.y - y0) / h), a.y);
        return pf::Vec2(a.x, y0 + h * (1 - (a.x - x0) / w));
    };
    auto hiddenAt = [this](float x, float y) {
        for (const pf::Rect* r : meeting_)
            if (x > r->getMinX() && x < r->getMaxX() && y > r->getMinY() && y < r->getMaxY()) return true;
        return false;
    };
    pf::Vec2 polygon[8];
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            if (hiddenAt((xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2)) continue;
            const pf::Vec2 corners[4] = {
                {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            int sides[4];
            for (int k = 0; k < 4; ++k) sides[k] = side(corners[k].x, corners[k].y);
            for (int half : {-1, 1}) {
                int m = 0;
                for (int k = 0; k < 4; ++k) {
                    const int a = sides[k], b = sides[(k + 1) % 4];
                    if (a == 0 || a == half) polygon[m++] = corners[k];
                    if (a != 0 && b != 0 && a != b) polygon[m++] = crossing(corners[k], corners[(k + 1) % 4]);
                }
                if (m < 3) continue;
                const auto base = static_cast<uint32_t>(kPieceIndex + row.points.size());
                for (int k = 0; k < m; ++k) row.points.push_back(CutPoint{polygon[k], cell, half > 0});
                for (int k = 1; k + 1 < m; ++k)
                    row.indices.insert(row.indices.end(), {base, base + uint32_t(k), base + uint32_t(k) + 1});
            }
        }
    }
}

void RippleSprite::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    if (texture_) fields["file"] = texture_->getPath();
    fields["ripples"] = static_cast<int>(rippleList_.size());
}
