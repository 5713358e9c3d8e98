// Registers the particle effects of the skins: a description per effect ("res/<name>.plist")
// and the pictures they use ("res/particle_<kind>.png", standalone files beside them).
//
// The values are tuned for a 750 × 1334 design screen that may be up to 1000 wide, with the
// emitters where the scenery places them: falling effects at the top edge (y = H) across
// the width, the snow at the top-left corner (it blows rightwards across the screen), the
// rain a little above the top, rain rings and fireflies at the centre covering the screen.
// Everything falls gently except the rain; counts stay between a few and a few dozen.
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/particles/ParticleDescription.h"
#include "tools/assetgen/particles/ParticlePictures.h"

namespace assetgen {

namespace {

using particles::ParticleDescription;
using particles::ParticlePictures;
using particles::Rgba;

// Leaves and petals: released along the top edge, drifting down for most of the screen's
// height while turning slowly; a sideways acceleration, different for each particle, makes
// their paths curve apart instead of falling in straight lines.
ParticleDescription fallingLeaves(const char* texture) {
    ParticleDescription d;
    d.texture = texture;
    d.duration = -1;
    d.life = 17;
    d.lifeVar = 3;
    d.speed = 50;
    d.speedVar = 15;
    d.angle = 270;  // straight down
    d.angleVar = 18;
    d.gravityY = -4;
    d.tangentialAccel = 0;
    d.tangentialAccelVar = 2.5;  // up to about 360 units sideways over a life
    d.startSpin = 0;
    d.startSpinVar = 180;
    d.endSpin = 0;
    d.endSpinVar = 400;  // at most about 45° a second
    d.startColor = {1, 1, 1, 1};
    d.endColor = {1, 1, 1, 0.45};  // fading as they reach the bottom
    d.sourcePosVarX = 520;         // the whole width of a 1000-wide screen
    d.sourcePosVarY = 20;
    return d;
}

ParticleDescription snow() {
    ParticleDescription d;
    d.texture = "particle_snow.png";
    d.maxParticles = 150;
    d.emissionRate = 5;
    d.life = 22;
    d.lifeVar = 3;
    d.speed = 45;
    d.speedVar = 15;
    // The emitter sits at the top-left corner: flakes start across [-1000, 1000] and a light
    // wind carries them right by up to about 1000 units on the way down, which fills the
    // screen evenly.
    d.angle = 285;
    d.angleVar = 8;
    d.gravityX = 3;
    d.gravityY = -2;
    d.tangentialAccelVar = 2;
    d.startSize = 14;
    d.startSizeVar = 7;
    d.endSize = 11;
    d.endSizeVar = 5;
    d.startColor = {1, 1, 1, 0.95};
    d.startColorVar = {0, 0, 0, 0.05};
    d.endColor = {1, 1, 1, 0.2};
    d.sourcePosVarX = 1000;
    d.sourcePosVarY = 10;
    return d;
}

ParticleDescription cherryPetals() {
    ParticleDescription d = fallingLeaves("particle_petal.png");
    // From the blossoming tree top, right of centre: fewer, drifting left over the board.
    d.maxParticles = 30;
    d.emissionRate = 0.9;
    d.angle = 255;
    d.angleVar = 15;
    d.gravityX = -1;
    d.startSize = 26;
    d.startSizeVar = 8;
    d.endSize = 22;
    d.endSizeVar = 8;
    d.startColorVar = {0, 0.08, 0.08, 0};  // some a little pinker
    d.sourcePosVarX = 300;
    return d;
}

ParticleDescription palacePetals() {
    ParticleDescription d = fallingLeaves("particle_palace_petal.png");
    d.maxParticles = 30;
    d.emissionRate = 0.8;
    d.gravityX = 1;
    d.startSize = 24;
    d.startSizeVar = 8;
    d.endSize = 20;
    d.endSizeVar = 6;
    d.startColorVar = {0, 0.06, 0.06, 0};
    return d;
}

ParticleDescription mapleLeaves() {
    ParticleDescription d = fallingLeaves("particle_maple.png");
    d.maxParticles = 24;
    d.emissionRate = 0.7;
    d.life = 18;
    d.startSize = 40;
    d.startSizeVar = 10;
    d.endSize = 36;
    d.endSizeVar = 10;
    // Tint from the picture's red-orange towards deeper red.
    d.startColor = {1, 0.8, 0.9, 1};
    d.startColorVar = {0, 0.3, 0.1, 0};
    d.endColor = {1, 0.8, 0.9, 0.45};
    d.endColorVar = {0, 0.2, 0.1, 0};
    d.sourcePosVarX = 440;
    return d;
}

ParticleDescription gingkoLeaves() {
    ParticleDescription d = fallingLeaves("particle_gingko.png");
    d.maxParticles = 24;
    d.emissionRate = 0.8;
    d.life = 18;
    d.gravityX = -1;
    d.startSize = 34;
    d.startSizeVar = 10;
    d.endSize = 30;
    d.endSizeVar = 8;
    d.startColor = {1, 0.95, 0.9, 1};
    d.startColorVar = {0, 0.05, 0.1, 0};
    d.endColor = {1, 0.95, 0.9, 0.45};
    return d;
}

ParticleDescription rainDrops() {
    ParticleDescription d;
    d.texture = "particle_rain.png";
    // From 100 above the top edge, straight down and fast: about 1.4 s to cross the screen.
    d.maxParticles = 60;
    d.emissionRate = 26;
    d.life = 1.5;
    d.lifeVar = 0.15;
    d.speed = 1100;
    d.speedVar = 150;
    d.angle = 270;
    d.angleVar = 0;
    d.gravityY = -300;
    d.startSize = 56;
    d.startSizeVar = 16;
    d.endSize = -1;
    d.startColor = {0.85, 0.95, 1, 0.45};
    d.startColorVar = {0, 0, 0, 0.1};
    d.endColor = {0.85, 0.95, 1, 0.3};
    d.sourcePosVarX = 540;
    d.sourcePosVarY = 30;
    return d;
}

ParticleDescription rainRings() {
    ParticleDescription d;
    d.texture = "particle_ring.png";
    // Rings where drops hit the water, all over the screen: they appear small, spread to
    // about a hand's width and fade within two seconds.
    d.maxParticles = 24;
    d.emissionRate = 6;
    d.life = 1.8;
    d.lifeVar = 0.5;
    d.speed = 0;
    d.startSize = 8;
    d.startSizeVar = 4;
    d.endSize = 110;
    d.endSizeVar = 40;
    d.startColor = {0.85, 1, 0.95, 0.6};
    d.startColorVar = {0, 0, 0, 0.15};
    d.endColor = {0.85, 1, 0.95, 0};
    d.sourcePosVarX = 500;
    d.sourcePosVarY = 812;
    return d;
}

ParticleDescription fireflies() {
    ParticleDescription d;
    d.texture = "particle_glow.png";
    // Warm glowing dots wandering slowly anywhere on the night screen. Each swells from a
    // point while its light fades, so it brightens and dims again over its life.
    d.maxParticles = 40;
    d.emissionRate = 3.5;
    d.life = 6;
    d.lifeVar = 2;
    d.speed = 14;
    d.speedVar = 8;
    d.angle = 90;
    d.angleVar = 180;  // any direction
    d.radialAccelVar = 3;
    d.tangentialAccelVar = 6;
    d.startSize = 8;
    d.startSizeVar = 3;
    d.endSize = 40;
    d.endSizeVar = 12;
    d.startColor = {1, 0.95, 0.55, 1};
    d.startColorVar = {0, 0.05, 0.15, 0.05};
    d.endColor = {0.75, 1, 0.45, 0};
    d.endColorVar = {0.1, 0, 0.1, 0};
    d.sourcePosVarX = 420;
    d.sourcePosVarY = 720;
    d.additive = true;
    return d;
}

ParticleDescription summerSparkles() {
    ParticleDescription d;
    d.texture = "particle_sparkle.png";
    // Golden glints drifting down from the top, twinkling out on the way.
    d.maxParticles = 40;
    d.emissionRate = 1.6;
    d.life = 16;
    d.lifeVar = 3;
    d.speed = 50;
    d.speedVar = 20;
    d.angle = 270;
    d.angleVar = 25;
    d.gravityY = -4;
    d.tangentialAccelVar = 3;
    d.startSize = 26;
    d.startSizeVar = 10;
    d.endSize = 14;
    d.endSizeVar = 6;
    d.startSpin = 0;
    d.startSpinVar = 45;
    d.endSpin = 0;
    d.endSpinVar = 180;
    d.startColor = {1, 0.8, 0.4, 1};
    d.startColorVar = {0, 0.08, 0.15, 0};
    d.endColor = {1, 0.75, 0.35, 0.2};
    d.sourcePosVarX = 520;
    d.sourcePosVarY = 20;
    return d;
}

void addDescription(AssetRegistry& registry, const char* path, ParticleDescription d) {
    registry.addFile({path, [d] { return d.toPlist(); }});
}

void addPicture(AssetRegistry& registry, const char* name, int size, void (*draw)(cairo_t*, int)) {
    Picture p;
    p.name = name;
    p.sheet = "";
    p.width = size;
    p.height = size;
    p.draw = [draw, size](cairo_t* cr) { draw(cr, size); };
    registry.addPicture(std::move(p));
}

}  // namespace

void registerParticles(AssetRegistry& registry) {
    addDescription(registry, "res/snow.plist", snow());
    addDescription(registry, "res/flower_lumo.plist", cherryPetals());
    addDescription(registry, "res/flower_palace.plist", palacePetals());
    addDescription(registry, "res/flower_leves.plist", mapleLeaves());
    addDescription(registry, "res/gingko_fall.plist", gingkoLeaves());
    addDescription(registry, "res/rain_fall.plist", rainDrops());
    addDescription(registry, "res/rain_round.plist", rainRings());
    addDescription(registry, "res/starbugs.plist", fireflies());
    addDescription(registry, "res/lumo_summer.plist", summerSparkles());

    addPicture(registry, "res/particle_snow.png", 32, &ParticlePictures::snowflake);
    addPicture(registry, "res/particle_petal.png", 48, &ParticlePictures::cherryPetal);
    addPicture(registry, "res/particle_palace_petal.png", 48, &ParticlePictures::palacePetal);
    addPicture(registry, "res/particle_maple.png", 64, &ParticlePictures::mapleLeaf);
    addPicture(registry, "res/particle_gingko.png", 64, &ParticlePictures::gingkoLeaf);
    addPicture(registry, "res/particle_rain.png", 64, &ParticlePictures::rainStreak);
    addPicture(registry, "res/particle_ring.png", 96, &ParticlePictures::ring);
    addPicture(registry, "res/particle_glow.png", 32, &ParticlePictures::glow);
    addPicture(registry, "res/particle_sparkle.png", 64, &ParticlePictures::sparkle);
}

}  // namespace assetgen
