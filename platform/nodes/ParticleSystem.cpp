/*
 * Simulates and draws a particle emitter. The init functions set the parameters and schedule
 * update, which on each frame first emits new particles, then ages and moves the live ones, and
 * finally may remove the node. addParticle rolls all of a particle's random values at birth and
 * stores the changes as rates per second, so later parameter changes, except to gravity, affect
 * new particles only. Positions are kept relative to the node, and draw corrects them for the
 * emitter's movement before submitting all quads in one batch.
 */
#include "platform/nodes/ParticleSystem.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Plist.h"
#include "platform/resources/TextureCache.h"

namespace pf {

namespace {

constexpr float kPi = 3.14159265358979f;
// A description asking for more than this is refused, whereas setTotalParticles clamps to it.
constexpr int kMaxParticles = 10000;
// Cache key under which all systems share one built-in dot texture.
constexpr const char* kDotKey = "pf:particle-dot";

// Uniform in [-1, 1).
float m11() {
    return float(randomReal(-1.0, 1.0));
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel gets its own random draw and is then clamped: base 0.9 with variance 0.3 and a draw
// of 0.5 gives 1.05, stored as 1.
Color4F varied(const Color4F& base, const Color4F& var) {
    return Color4F(clamp01(base.r + var.r * m11()), clamp01(base.g + var.g * m11()),
                   clamp01(base.b + var.b * m11()), clamp01(base.a + var.a * m11()));
}

std::string folderOf(const std::string& path) {
    // Keeps the slash, so a file name can be appended directly: "fx/snow.plist" gives "fx/", and a
    // bare file name gives "".
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return pf::createWith<ParticleSystem>(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
    return pf::createWith<ParticleSystem>(&ParticleSystem::initWithTotalParticles, totalParticles);
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (!Node::init()) return false;
    setTotalParticles(totalParticles);
    // This rate keeps the system just about full: 100 particles living 2 seconds each need 50 per
    // second. With no lifetime to divide by, the total itself is used.
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : float(totalParticles_);
    if (!texture_) texture_ = defaultTexture();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    PlistValue description;
    if (!Plist::readFile(plistFile, description)) return false;
    if (!description.isDict()) {
        log("ParticleSystem: \"%s\" is not a particle description", plistFile.c_str());
        return false;
    }
    // Stored before the dictionary is read, because the messages logged there name the file.
    file_ = plistFile;
    return initWithDictionary(description, folderOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    int total = d["maxParticles"].asInt(100);
    if (total <= 0 || total > kMaxParticles) {
        log("ParticleSystem: maxParticles %d of \"%s\" is out of range", total, file_.c_str());
        return false;
    }
    // Set before initWithTotalParticles, which divides by life_ to get its default rate.
    life_ = std::max(0.0f, d["life"].asFloat(1));
    if (!initWithTotalParticles(total)) return false;
    duration_ = d["duration"].asFloat(DURATION_INFINITY);
    float defaultRate = life_ > 0 ? float(total) / life_ : float(total);
    // The setter turns a negative rate into 0, which emits nothing but still lets the duration run
    // out.
    setEmissionRate(d["emissionRate"].asFloat(defaultRate));
    lifeVar_ = d["lifeVar"].asFloat(0);
    speed_ = d["speed"].asFloat(0);
    speedVar_ = d["speedVar"].asFloat(0);
    angle_ = d["angle"].asFloat(0);
    angleVar_ = d["angleVar"].asFloat(0);
    gravity_ = Vec2(d["gravityX"].asFloat(0), d["gravityY"].asFloat(0));
    radialAccel_ = d["radialAccel"].asFloat(0);
    radialAccelVar_ = d["radialAccelVar"].asFloat(0);
    tangentialAccel_ = d["tangentialAccel"].asFloat(0);
    tangentialAccelVar_ = d["tangentialAccelVar"].asFloat(0);
    startSize_ = d["startSize"].asFloat(10);
    startSizeVar_ = d["startSizeVar"].asFloat(0);
    // The default of -1 is a marker, not a size: addParticle then keeps the start size for the
    // whole life.
    endSize_ = d["endSize"].asFloat(-1);
    endSizeVar_ = d["endSizeVar"].asFloat(0);
    startSpin_ = d["startSpin"].asFloat(0);
    startSpinVar_ = d["startSpinVar"].asFloat(0);
    endSpin_ = d["endSpin"].asFloat(0);
    endSpinVar_ = d["endSpinVar"].asFloat(0);
    startColor_ = Color4F(d["startColorR"].asFloat(1), d["startColorG"].asFloat(1),
                          d["startColorB"].asFloat(1), d["startColorA"].asFloat(1));
    startColorVar_ = Color4F(d["startColorVarR"].asFloat(0), d["startColorVarG"].asFloat(0),
                             d["startColorVarB"].asFloat(0), d["startColorVarA"].asFloat(0));
    // Without an end alpha in the description, particles fade out completely.
    endColor_ = Color4F(d["endColorR"].asFloat(1), d["endColorG"].asFloat(1), d["endColorB"].asFloat(1),
                        d["endColorA"].asFloat(0));
    endColorVar_ = Color4F(d["endColorVarR"].asFloat(0), d["endColorVarG"].asFloat(0),
                           d["endColorVarB"].asFloat(0), d["endColorVarA"].asFloat(0));
    posVar_ = Vec2(d["sourcePosVarX"].asFloat(0), d["sourcePosVarY"].asFloat(0));
    additive_ = d["additive"].asBool(false);

    std::string textureName = d["texture"].asString();
    if (!textureName.empty()) {
        std::string path = FileUtils::isAbsolutePath(textureName) ? textureName : folder + textureName;
        Texture2D* texture = TextureCache::getInstance()->addImage(path);
        if (texture != nullptr) {
            // Replaces the dot that initWithTotalParticles put in place; if loading fails, that
            // dot simply stays.
            texture_ = texture;
        } else {
            log("ParticleSystem: texture \"%s\" of \"%s\" cannot be loaded; using a dot", path.c_str(),
                file_.c_str());
        }
    }
    return true;
}

Texture2D* ParticleSystem::defaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* dot = cache->getTextureForKey(kDotKey)) return dot;
    constexpr int kSide = 32;
    // All bytes start at 255, so colour is white everywhere and the loop only has to write alpha.
    std::vector<uint8_t> pixels(kSide * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Maps pixel centres to -1..1 across the square, so column 0 lies at -0.96875 and
            // column 31 at 0.96875.
            float dx = (float(x) + 0.5f) / kSide * 2 - 1, dy = (float(y) + 0.5f) / kSide * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = clamp01(1 - r);
            // A smoothstep falloff from centre to rim: halfway out, a is 0.5 and the alpha 128;
            // the corners, more than 1 from the centre, get 0.
            pixels[size_t(y * kSide + x) * 4 + 3] = toByte(a * a * (3 - 2 * a));
        }
    }
    Image image;
    image.initWithRGBA(kSide, kSide, std::move(pixels), true);
    // The dot always keeps its alpha, whatever the cache's default format.
    auto previous = TextureCache::getDefaultAlphaPixelFormat();
    TextureCache::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    Texture2D* dot = cache->addImage(image, kDotKey);
    // The default format is shared by the whole cache, so it must be put back or later images
    // would be affected too.
    TextureCache::setDefaultAlphaPixelFormat(previous);
    return dot;
}

void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::clamp(n, 1, kMaxParticles);
    // Lowering the limit drops the surplus live particles at once. The emission rate is not
    // adjusted to the new total.
    if (int(particles_.size()) > totalParticles_) particles_.resize(size_t(totalParticles_));
    // Room for the full count up front means addParticle never has to reallocate during a frame.
    particles_.reserve(size_t(totalParticles_));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture ? texture : defaultTexture();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    emitted_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    // Live particles are left for update to play out; only resetSystem sets active_ again.
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Gives the emitter's place in the space where particles should stay put: the world for FREE, the
// parent for RELATIVE. addParticle stores it at birth and draw compares it with the current one.
// GROUPED needs no correction, so zero will do.
Vec2 ParticleSystem::emitterPosition() const {
    switch (positionType_) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getPosition();
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * m11());
    p.pos = Vec2(posVar_.x * m11(), posVar_.y * m11());
    // Particles start at the anchor point (the node's centre for a sized emitter).
    p.pos += getAnchorPointInPoints();
    p.startPos = emitterPosition();

    Color4F start = varied(startColor_, startColorVar_);
    Color4F end = varied(endColor_, endColorVar_);
    p.color = start;
    // Stands in for a zero lifetime in the divisions below; such a particle is removed later in
    // the same update.
    float t = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor =
        Color4F((end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t, (end.a - start.a) / t);

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * m11());
    p.size = startSize;
    // An exact match with the marker, in which case endSizeVar_ is ignored. Other negative end
    // sizes are clamped to 0 after the variance is added.
    if (endSize_ == -1) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * m11());
        // Change per second: growing from 10 to 30 over 2 seconds gives 10.
        p.deltaSize = (endSize - startSize) / t;
    }
    float startSpin = startSpin_ + startSpinVar_ * m11();
    float endSpin = endSpin_ + endSpinVar_ * m11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / t;

    float direction = (angle_ + angleVar_ * m11()) * kPi / 180;
    float speed = speed_ + speedVar_ * m11();
    // Holds the velocity, not a unit direction. Angles run counterclockwise from the x axis, so 90
    // degrees at speed 50 gives (0, 50).
    p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * m11();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * m11();

    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::update(float dt) {
    // Also turns away NaN, which would otherwise spread into every particle.
    if (!(dt > 0)) return;
    if (active_ && emissionRate_ > 0) {
        // At 50 per second the interval is 0.02, so a frame of 0.05 emits 2 particles and carries
        // 0.01 over to the next.
        const double interval = 1.0 / emissionRate_;
        // The counter stands still while the system is full, so that time is not made up for by a
        // burst once room appears.
        if (int(particles_.size()) < totalParticles_) emitCounter_ += dt;
        // A small tolerance keeps frame-time rounding from losing a particle.
        while (int(particles_.size()) < totalParticles_ && emitCounter_ >= interval - 1e-9) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that reaches the duration still adds its particles.
        if (duration_ != DURATION_INFINITY && elapsed_ >= double(duration_) - 1e-9) stopSystem();
    } else if (active_) {
        // With a zero rate the duration still counts down, so the system can finish and be
        // auto-removed.
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && elapsed_ >= double(duration_) - 1e-9) stopSystem();
    }

    const Vec2 anchor = getAnchorPointInPoints();
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but changes the drawing
            // order. i is not advanced, because the moved particle has yet to be updated.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial = (p.pos - anchor).getNormalized();
        // The radial direction turned 90 degrees counterclockwise: (1, 0) becomes (0, 1). Positive
        // radial acceleration pushes away from the anchor, negative pulls towards it.
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity changes before position, so the new speed already counts in this step. Swapping
        // the two lines would alter every path slightly.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        // Clamped because the last step may overshoot the end colour.
        p.color = Color4F(clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                          clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt));
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // An endless emitter gets here only after stopSystem. Removal is the last step, so no member
    // is touched once the parent has let go of the node.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent() != nullptr) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty() || !texture_) return;
    quads_.clear();
    // If the emitter was at x = 100 at birth and is now at 130, a particle at local x = 5 is drawn
    // at 5 - 30 = -25, which is still 105 outside (with no scale or rotation in play).
    const Vec2 current = emitterPosition();
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    const TexturedQuads::UV uv = TexturedQuads::uprightUV(Rect(0, 0, tw, th), tw, th);
    for (const Particle& p : particles_) {
        // FREE/RELATIVE: undo the emitter's movement since the particle was born.
        Vec2 pos = positionType_ == PositionType::GROUPED ? p.pos : p.pos - (current - p.startPos);
        float half = p.size / 2;
        Color4B color(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a));
        // Unrotated particles skip the sine and cosine.
        if (p.rotation == 0) {
            quads_.addQuad(Rect(pos.x - half, pos.y - half, p.size, p.size), uv, color);
        } else {
            float a = -p.rotation * kPi / 180;  // clockwise, like node rotation
            float c = std::cos(a) * half, s = std::sin(a) * half;
            // Half-axes of the turned square. For size 10 and rotation 90, ex is (0, -5) and ey is
            // (5, 0), so the bottom-left corner lands at (-5, 5), the top left.
            Vec2 ex(c, s), ey(-s, c);
            quads_.addQuad(pos - ex - ey, pos + ex - ey, pos - ex + ey, pos + ex + ey, uv, color);
        }
    }
    // The node's own colour and opacity tint the whole batch, so fading the node needs no change
    // to the particles.
    quads_.submit(renderer, transform, texture_.get(), additive_ ? BlendMode::Additive : BlendMode::Alpha,
                  Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

void ParticleSystem::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["file"] = file_;
    // Counts live particles, not the configured maximum.
    fields["particles"] = getParticleCount();
    fields["active"] = active_;
}

}  // namespace pf
