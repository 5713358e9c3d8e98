// A particle description as a packaged file: made into an emitter, simulated for a second of
// frames (stopped half-way) and drawn to the headless renderer after every frame.
#include <string>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "platform/base/AffineTransform.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/nodes/ParticleSystem.h"

namespace lumofuzz {

int particles(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    const std::string path = env.assets() + "fuzz_particles.plist";
    FuzzEnv::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    pf::ParticleSystem* ps = pf::ParticleSystem::create(path);
    if (ps != nullptr) {
        ps->retain();
        fuzzCheck(ps->getTexture() != nullptr, "an emitter always has a texture");
        for (int frame = 0; frame < 60; ++frame) {
            ps->update(1.0f / 60);
            fuzzCheck(ps->getParticleCount() <= ps->getTotalParticles(),
                      "never more particles than the limit");
            ps->draw(env.backend().renderer(), pf::AffineTransform::IDENTITY);
            if (frame == 30) ps->stopSystem();
        }
        ps->release();
    }
    pf::AutoreleasePool::getInstance().clear();
    return 0;
}

}  // namespace lumofuzz
