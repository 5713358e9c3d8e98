/*
 * Cuts a picture into strips of vertices and makes it ripple by shifting texture coordinates while
 * the vertex positions stay put. tesselate fills the rest arrays; update copies the rest
 * coordinates and lets applyRipple displace the copy for one live ripple after another; draw packs
 * positions and coordinates into drawBuffer_ and sends it strip by strip. The quad counts and the
 * texture must be set before tesselate runs, and it must run again after they change, because the
 * setters leave the arrays as they were.
 */
#include "scenery/RippleSprite.h"

#include <algorithm>
#include <cmath>

#include <json/value.h>

#include "platform/base/AffineTransform.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/TextureCache.h"

namespace {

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
    vertice_.clear();
    textureCoordinate_.clear();
    rippleCoordinate_.clear();
    edgeVertice_.clear();

    // For the 32 x 16 grid this gives 66 vertices a strip and 66 * 16 = 1056 in total.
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
                // Two strips that meet get the same fy on their shared line: row 0 with k = 1 and
                // row 1 with k = 0 both give 1 / 16. The duplicates are therefore displaced
                // equally and no crack opens between rows.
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

    float* out = drawBuffer_.data();
    for (size_t i = 0; i < n; ++i) {
        transform.apply(vertice_[i].x, vertice_[i].y, out[0], out[1]);
        out[2] = coords[i].x;
        out[3] = coords[i].y;
        out += 4;
    }
    const float opacity = getDisplayedOpacity() / 255.0f;
    const size_t strip = static_cast<size_t>(verticesPrStrip_);
    // start counts vertices and the buffer holds four floats for each, hence start * 4. The bound
    // leaves out an incomplete last strip.
    for (size_t start = 0; start + strip <= n; start += strip) {
        renderer.drawTexturedStrip(texture_.get(), drawBuffer_.data() + start * 4, strip, opacity);
    }
}

void RippleSprite::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    if (texture_) fields["file"] = texture_->getPath();
    fields["ripples"] = static_cast<int>(rippleList_.size());
}
