#pragma once
// An explosion effect: one burst of coloured particles flying out from the object's position,
// slowed by drag, pulled by gravity, shrinking and fading over their lifetime. The object can
// destroy itself once the last particle is gone.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleBurst : public Component {
    ENGINE_COMPONENT(ParticleBurst)
public:
    int count = 40;
    float lifetime = 0.8f;          // seconds of scaled time, each particle 60..100% of it
    float speed = 5.f;              // world units per second at the start
    float speedRandomness = 0.5f;   // 0: all at `speed`; 1: anywhere from 0 to `speed`
    float size = 0.3f;              // world units across at the start
    float gravity = 1.f;            // multiple of 9.81 downwards
    float drag = 1.5f;              // per second
    float emitRadius = 0.1f;
    std::vector<Color> colors{{1.f, 0.85f, 0.3f, 1.f}, {1.f, 0.45f, 0.15f, 1.f}, {1.f, 1.f, 0.8f, 1.f}};
    bool additive = false;          // true: light adds up (fiery on dark scenes); false: solid sparks
    bool playOnAwake = true;        // burst when the component starts
    bool destroyWhenDone = true;    // destroy the object after the last particle

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float age = 0;
        float life = 1;
    };

    void Reflect(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Emits a new burst at the object's position (adds to particles still flying).
    void Play();
    bool IsAlive() const { return !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Size of a particle now (it shrinks to nothing at the end of its life).
    float SizeOf(const Particle& p) const;

    static const std::vector<ParticleBurst*>& All();

private:
    std::vector<Particle> particles;
    bool played = false;
    uint64_t rng = 0;
    float Next01();
};

} // namespace engine
