/*
 * Simulates bursts of particles on the CPU and lists the enabled ones for drawing. Start calls
 * Play unless a burst was already played; Play appends particles, and Update moves them, drops the
 * expired ones and may then destroy the object. Positions are in world space, so particles in
 * flight do not follow the object when it moves.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
EnabledList<ParticleBurst>& Enabled()
{
    static EnabledList<ParticleBurst> list;
    return list;
}
// Bursts draw from their own sequence so effects never shift the game's random numbers.
uint64_t g_seed = 0x9E3779B97F4A7C15ull;
StaticReset g_reset([] {
    Enabled().Clear();
    g_seed = 0x9E3779B97F4A7C15ull;
});
} // namespace

void ParticleBurst::Reflect(Fields& f)
{
    f("count", count);
    f("lifetime", lifetime);
    f("speed", speed);
    f("speedRandomness", speedRandomness);
    f("size", size);
    f("gravity", gravity);
    f("drag", drag);
    f("emitRadius", emitRadius);
    f("colors", colors);
    f("additive", additive);
    f("playOnAwake", playOnAwake);
    f("destroyWhenDone", destroyWhenDone);
}

void ParticleBurst::OnEnable() { Enabled().Add(this); }
void ParticleBurst::OnDisable() { Enabled().Remove(this); }
const std::vector<ParticleBurst*>& ParticleBurst::All() { return Enabled().Items(); }

// A xorshift generator, seeded on first use. The | 1 matters because a zero state would stay zero
// for good. The top 24 bits divided by 2^24 fit a float exactly, so the result runs from 0 up to
// but not including 1.
float ParticleBurst::Next01()
{
    if (rng == 0) rng = (g_seed += 0x9E3779B97F4A7C15ull) | 1;
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    return float(rng >> 40) / float(1 << 24);
}

void ParticleBurst::Start()
{
    if (playOnAwake && !played) Play();
}

void ParticleBurst::Play()
{
    played = true;
    int n = std::clamp(count, 0, 10000);
    // The lower limit keeps each particle's life above zero, which SizeOf divides by; a lifetime
    // that is not finite becomes one second.
    float life = std::isfinite(lifetime) ? std::max(lifetime, 0.01f) : 1.f;
    Vector3 origin = transform()->GetPosition();
    particles.reserve(particles.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        // A uniform direction on the sphere.
        float z = Next01() * 2.f - 1.f;
        float a = Next01() * 2.f * kPi;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vector3 dir{r * std::cos(a), r * std::sin(a), z};
        float s = speed * (1.f - std::clamp(speedRandomness, 0.f, 1.f) * Next01());
        Particle p;
        p.position = origin + dir * (emitRadius * Next01());
        p.velocity = dir * s;
        // The modulo keeps the index inside the list should the product round up to its size.
        p.color = colors.empty() ? Color::white() : colors[size_t(Next01() * float(colors.size())) % colors.size()];
        p.life = life * (0.6f + 0.4f * Next01());
        particles.push_back(p);
    }
}

void ParticleBurst::Update()
{
    float dt = Time::deltaTime;
    if (dt > 0 && !particles.empty()) {
        // Exponential damping makes the slowdown independent of the frame rate: with drag 1.5, one
        // step of 0.1 s or two of 0.05 s both scale velocity by about 0.86.
        float damp = std::exp(-std::max(drag, 0.f) * dt);
        Vector3 g{0, -9.81f * gravity, 0};
        for (Particle& p : particles) {
            p.velocity = p.velocity * damp + g * dt;
            p.position += p.velocity * dt;
            p.age += dt;
        }
        particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                        particles.end());
    }
    // Waiting for played keeps an object alive that has not burst yet. The test stands outside the
    // dt check, so a burst with count 0 ends even while time is stopped.
    if (played && particles.empty() && destroyWhenDone) Destroy(gameObject());
}

float ParticleBurst::SizeOf(const Particle& p) const
{
    // Shrinks slowly at first and fast at the end: size 0.3 is still 0.225 at half its life.
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    return size * (1.f - t * t);
}

} // namespace engine
