#pragma once
// ParticleSystem: an emitter of small textured quads (snow, bubbles, sparks) described by a
// particle description file (the plist format of docs/formats.md) or set up in code.
//
// Simulation: while active the emitter adds particles at `emissionRate` per second (never
// more than `totalParticles` alive) and stops emitting after `duration` seconds (−1 = never).
// Each particle lives `life ± lifeVar` seconds, starts in the emitter rectangle
// (position ± sourcePosVar) with a speed and direction, is accelerated by gravity and by
// radial/tangential acceleration, and changes size, spin and colour linearly to its end
// values. Emission is counted exactly: over t seconds of frames the emitter has added
// floor(t × rate) particles (while there was room). Random values come from the platform's
// seedable generator, so runs are repeatable in tests, headless or not.
//
// Position types: FREE — particles stay where they were emitted in the world when the
// emitter moves; RELATIVE — they stay in the parent's space; GROUPED — they move with the
// emitter. With auto-remove on, the node removes itself once it has stopped and its last
// particle died. The simulation runs from the per-frame update while the node is on stage.
//
// A missing or malformed description file gives null and a log line; a description whose
// texture cannot be loaded falls back to the built-in soft white dot (with a log line).
// Game thread only.

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"

namespace pf {

class PlistValue;

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int totalParticles);

    bool initWithFile(const std::string& plistFile);
    // `folder` is where a relative texture name is looked up ("" = as given).
    bool initWithDictionary(const PlistValue& description, const std::string& folder);
    bool initWithTotalParticles(int totalParticles);

    // Starts emitting again from zero (alive particles are removed).
    void resetSystem();
    // Stops emitting; alive particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return int(particles_.size()) >= totalParticles_; }
    int getParticleCount() const { return int(particles_.size()); }
    // Particles emitted since the last reset.
    unsigned long getEmittedCount() const { return emitted_; }

    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }

    // --- the description ------------------------------------------------------------
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n);
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate > 0 ? rate : 0; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getAngle() const { return angle_; }
    void setAngle(float a) { angle_ = a; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float s) { startSpin_ = s; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float s) { endSpin_ = s; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }

    // Advances the simulation by dt seconds (the per-frame update; tests may call it).
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "ParticleSystem"; }
    void addDescriptionFields(Json::Value& fields) const override;

    // The file it was made from, or "".
    const std::string& getFile() const { return file_; }

protected:
    ParticleSystem() = default;
    friend CreateAccess;

private:
    struct Particle {
        Vec2 pos;
        Vec2 startPos;
        Vec2 dir;
        Color4F color;
        Color4F deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        float radialAccel, tangentialAccel;
    };
    void addParticle();
    Vec2 emitterPosition() const;
    static Texture2D* defaultTexture();

    std::vector<Particle> particles_;
    RefPtr<Texture2D> texture_;
    std::string file_;
    TexturedQuads quads_;

    bool active_ = true;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    unsigned long emitted_ = 0;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::FREE;
    bool additive_ = false;

    int totalParticles_ = 100;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 100;
    float life_ = 1, lifeVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Vec2 gravity_;
    Vec2 posVar_;
    float startSize_ = 10, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
};

}  // namespace pf
