// Step cost of a game-sized world through the engine against the same world built directly on Bullet,
// in the same run: 50 ragdolls (a torso and two legs joined at the hips) standing on a ground and
// falling over, and 200 loose convex pieces raining down among them.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/geometry/Mesh.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int RAGDOLLS = 50;
constexpr int PIECES = 200;
// 250 steps of 0.02 s make 5 simulated seconds per episode.
constexpr int EPISODE_STEPS = 250; // standing, falling, lying still
constexpr float STEP = 0.02f;

// Full edge lengths. The engine collider takes them as they are, while Bullet's box shape wants
// half extents and gets them times 0.5.
const Vector3 TORSO_SIZE{0.5f, 0.7f, 0.3f};
// The height includes both round ends. Bullet's capsule takes only the straight part, so the raw
// world passes 1.1 - 2 * 0.1 = 0.9.
constexpr float LEG_RADIUS = 0.1f, LEG_HEIGHT = 1.1f;
constexpr float TORSO_MASS = 3.f, LEG_MASS = 1.f, PIECE_MASS = 0.5f;
constexpr float SWING = 25.f, TWIST = 5.f; // degrees

// Rows of ten, 1.6 apart; i / 10 is an integer division that picks the row. Ragdoll 23 stands at x
// = 3 * 1.6 - 8 = -3.2 and z = 2 * 1.6 - 4 = -0.8.
Vector3 RagdollAt(int i) { return {float(i % 10) * 1.6f - 8.f, 0.f, float(i / 10) * 1.6f - 4.f}; }
// A small push so that each ragdoll topples its own way.
Vector3 Tip(int i) { return {0.3f * std::sin(float(i) * 1.7f), 0.f, 0.3f * std::cos(float(i) * 2.3f)}; }
// Ten layers of twenty, from y = 2 up to 6.5, with z scattered by the factor 7. Piece 45 starts at
// x = -4, y = 3 and z = 5 * 0.9 - 4.5 = 0.
Vector3 PieceAt(int i) { return {float(i % 20) * 0.8f - 8.f, 2.f + float(i / 20) * 0.5f, float((i * 7) % 10) * 0.9f - 4.5f}; }

// The points of piece i: 24 points on a lumpy ellipsoid around the origin (all on its hull).
std::vector<Vector3> PiecePoints(int i)
{
    std::vector<Vector3> pts;
    // The periods 3, 4 and 5 share no factor, so the proportions repeat only after 60 pieces.
    // Piece 7 gets radii 0.20, 0.22 and 0.18.
    Vector3 radii{0.15f + 0.05f * float(i % 3), 0.1f + 0.04f * float(i % 4), 0.12f + 0.03f * float(i % 5)};
    for (int k = 0; k < 24; ++k) {
        // Equal steps in the cosine spread the points evenly over a unit sphere before scaling.
        // The half step keeps them off the poles: the cosine runs from 0.958 to -0.958.
        float theta = std::acos(1.f - 2.f * (float(k) + 0.5f) / 24.f);
        // Each point turns about 137.5 degrees from the one before, so neighbouring rings do not
        // line up.
        float phi = float(k) * 2.39996f;
        pts.push_back({radii.x * std::sin(theta) * std::cos(phi), radii.y * std::cos(theta), radii.z * std::sin(theta) * std::sin(phi)});
    }
    return pts;
}

// Bullet's damping factor for a drag rate over one step, as the engine converts it.
btScalar Damping(float drag) { return btScalar(1.0 - std::pow(1.0 + double(drag) * STEP, -1.0 / STEP)); }

// ---------------------------------------------------------------- directly on Bullet

class RawWorld {
public:
    RawWorld()
    {
        dispatcher = std::make_unique<btCollisionDispatcher>(&config);
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
        world->setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the ground static. With a half height of 0.5 and its centre at -0.5, its
        // top lies at y = 0, where the feet start.
        Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < RAGDOLLS; ++i) {
            // The legs span y = 0 to 1.1 and the torso's underside is at 1.45 - 0.35 = 1.1, so the
            // parts just meet at the hips.
            btVector3 base(RagdollAt(i).x, 0, RagdollAt(i).z);
            btRigidBody* torso = Add(std::make_unique<btBoxShape>(btVector3(TORSO_SIZE.x, TORSO_SIZE.y, TORSO_SIZE.z) * 0.5f),
                                     TORSO_MASS, base + btVector3(0, 1.45f, 0));
            torso->setAngularVelocity(btVector3(Tip(i).x, Tip(i).y, Tip(i).z));
            for (float side : {-0.15f, 0.15f}) {
                btRigidBody* leg = Add(std::make_unique<btCapsuleShape>(LEG_RADIUS, LEG_HEIGHT - 2 * LEG_RADIUS), LEG_MASS,
                                       base + btVector3(side, 0.55f, 0));
                // Twist about the leg (frame x = up), swing about x and z.
                btMatrix3x3 basis(0, 1, 0, 1, 0, 0, 0, 0, -1);
                // The joint sits at the top of the leg, 0.55 above its centre. The -1 in the basis
                // keeps it a proper rotation once x and y have been swapped.
                btTransform inLeg(basis, btVector3(0, 0.55f, 0));
                // Expresses the same world frame in the torso's space, so both halves of the joint
                // coincide at the start and the solver has no error to pull out. The pivot comes
                // to (side, -0.35, 0), on the torso's underside.
                btTransform inTorso = torso->getWorldTransform().inverse() * leg->getWorldTransform() * inLeg;
                auto joint = std::make_unique<btConeTwistConstraint>(*leg, *torso, inLeg, inTorso);
                joint->setLimit(SWING * SIMD_RADS_PER_DEG, SWING * SIMD_RADS_PER_DEG, TWIST * SIMD_RADS_PER_DEG);
                joints.push_back(std::move(joint));
            }
        }
        for (int i = 0; i < PIECES; ++i) {
            auto hull = std::make_unique<btConvexHullShape>();
            hull->setMargin(0.01f);
            // Passing false skips the bounds update for each point; recalcLocalAabb then does it
            // once for the finished hull.
            for (Vector3 p : PiecePoints(i)) hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->recalcLocalAabb();
            btVector3 at(PieceAt(i).x, PieceAt(i).y, PieceAt(i).z);
            Add(std::move(hull), PIECE_MASS, at);
        }
        // Passing true turns off collisions between the two bodies of a joint, which touch at the
        // hip.
        for (auto& j : joints) world->addConstraint(j.get(), true);
    }

    ~RawWorld()
    {
        // Constraints refer to bodies, so they leave first. Both must be out of the world before
        // the members go, because the bodies are destroyed before the world is.
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    void Step()
    {
        // With zero substeps Bullet advances by exactly STEP in one go, without its accumulator or
        // interpolation, to match the engine's single physics step.
        world->stepSimulation(STEP, 0);
        // What a game does with the result: read every pose.
        for (size_t i = 0; i < bodies.size(); ++i) poses[i] = bodies[i]->getWorldTransform();
        benchmark::DoNotOptimize(poses.data());
    }

private:
    // Takes ownership of the shape and creates its body, static when mass is 0. The returned
    // pointer stays valid as the vectors grow, since they hold pointers. Poses grows here too, so
    // Step does not allocate for it.
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, btVector3 at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
        ci.m_startWorldTransform.setOrigin(at);
        ci.m_linearDamping = 0;
        // Bullet applies (1 - damping) to the power of the step time. A drag of 0.05 converts to
        // about 0.0488, which slows the spin by a factor of 1 / 1.001 per step.
        ci.m_angularDamping = Damping(0.05f);
        ci.m_linearSleepingThreshold = 0.2f;
        ci.m_angularSleepingThreshold = 0.25f;
        auto body = std::make_unique<btRigidBody>(ci);
        world->addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        poses.resize(bodies.size());
        return bodies.back().get();
    }

    // Members are destroyed in reverse order, so the configuration, dispatcher, broadphase and
    // solver must stay declared before the world that uses them.
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btTransform> poses;
};

// ---------------------------------------------------------------- through the engine

class EngineWorld {
public:
    EngineWorld()
    {
        World::Reset();
        PhysicsSystem::Install(std::string(DARTSLICE_SOURCE_DIR) + "/assets");
        auto* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        std::vector<Rigidbody*> torsos;
        for (int i = 0; i < RAGDOLLS; ++i) {
            auto* root = GameObject::Create("Ragdoll");
            root->transform()->SetPosition(RagdollAt(i));
            auto* torso = GameObject::Create("Torso", root->transform());
            torso->transform()->SetLocalPosition({0, 1.45f, 0});
            torso->AddComponent<BoxCollider>()->size = TORSO_SIZE;
            auto* torsoBody = Body(torso, TORSO_MASS);
            torsos.push_back(torsoBody);
            for (float side : {-0.15f, 0.15f}) {
                auto* leg = GameObject::Create("Leg", root->transform());
                leg->transform()->SetLocalPosition({side, 0.55f, 0});
                auto* capsule = leg->AddComponent<CapsuleCollider>();
                capsule->radius = LEG_RADIUS;
                capsule->height = LEG_HEIGHT;
                Body(leg, LEG_MASS);
                auto* hip = leg->AddComponent<ConeTwistJoint>();
                hip->connectedBody = torsoBody;
                hip->anchor = {0, 0.55f, 0};
                hip->axis = {0, 1, 0};
                hip->swingAxis = {1, 0, 0};
                // The same limits as the raw joint, but given in degrees and with the twist range
                // written as a separate low and high end.
                hip->swing1Limit = hip->swing2Limit = SWING;
                hip->lowTwistLimit = -TWIST;
                hip->highTwistLimit = TWIST;
            }
        }
        for (int i = 0; i < PIECES; ++i) {
            auto mesh = std::make_shared<Mesh>();
            mesh->vertices = PiecePoints(i);
            auto* piece = GameObject::Create("Piece");
            piece->transform()->SetPosition(PieceAt(i));
            auto* collider = piece->AddComponent<MeshCollider>();
            collider->sharedMesh = mesh;
            collider->convex = true;
            Body(piece, PIECE_MASS);
        }
        PhysicsSystem::Get().Flush();
        // The same angular velocity that the raw torsos get, set in a pass of its own once Flush
        // has run.
        for (int i = 0; i < RAGDOLLS; ++i) torsos[size_t(i)]->SetAngularVelocity(Tip(i));
        this->torsos = torsos;
    }
    ~EngineWorld() { World::Reset(); }

    // The engine made what the raw world has.
    bool Complete() const
    {
        // Expects the ground, three bodies per ragdoll and the pieces, 1 + 150 + 200 = 351
        // objects, plus two hips per ragdoll, 100 constraints.
        auto& w = PhysicsSystem::Get().BulletWorld();
        return w.getNumCollisionObjects() == 1 + 3 * RAGDOLLS + PIECES && w.getNumConstraints() == 2 * RAGDOLLS;
    }
    int Fallen() const
    {
        int n = 0;
        // A torso's centre starts at 1.45, so below 1 it has clearly left its standing height.
        for (Rigidbody* t : torsos) n += t->GetPosition().y < 1.f;
        return n;
    }
    std::vector<Rigidbody*> torsos;

    void Step() { World::Get().Frame(STEP); } // one frame, one physics step

private:
    static Rigidbody* Body(GameObject* go, float mass)
    {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration steps both worlds once, in alternating order; both start over every episode.
void BM_RagdollsAndPieces(benchmark::State& state)
{
    std::unique_ptr<RawWorld> raw;
    std::unique_ptr<EngineWorld> engine;
    double rawTotal = 0, engineTotal = 0;
    // Starting at the episode length makes the first iteration build both worlds.
    long steps = 0, inEpisode = EPISODE_STEPS;
    for (auto _ : state) {
        if (inEpisode == EPISODE_STEPS) {
            // The old engine world must go before the new one is built. Its destructor resets the
            // global World, and a plain assignment would run it after the new scene had been made,
            // wiping that scene.
            engine.reset();
            raw = std::make_unique<RawWorld>();
            engine = std::make_unique<EngineWorld>();
            inEpisode = 0;
            if (!engine->Complete()) {
                state.SkipWithError("the engine world does not match the raw one");
                break;
            }
        }
        using clock = std::chrono::steady_clock;
        double rawTime, engineTime;
        // Swapping the order each step shares out evenly whatever the first world leaves in the
        // caches for the second.
        if (steps % 2) {
            auto t0 = clock::now();
            raw->Step();
            auto t1 = clock::now();
            engine->Step();
            auto t2 = clock::now();
            rawTime = Seconds(t1 - t0), engineTime = Seconds(t2 - t1);
        } else {
            auto t0 = clock::now();
            engine->Step();
            auto t1 = clock::now();
            raw->Step();
            auto t2 = clock::now();
            engineTime = Seconds(t1 - t0), rawTime = Seconds(t2 - t1);
        }
        rawTotal += rawTime;
        engineTotal += engineTime;
        // Only the engine's time is reported as the iteration time; rebuilding the worlds and
        // stepping the raw one stay out of it.
        state.SetIterationTime(engineTime);
        ++steps;
        ++inEpisode;
    }
    // Read before the reset, since the torsos belong to the World that the reset clears. After a
    // full run this is the state at the end of the fourth episode.
    if (engine) state.counters["fallen_ragdolls"] = engine->Fallen();
    engine.reset();
    raw.reset();
    state.counters["ratio_vs_bullet"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
    state.counters["ms_per_step"] = steps ? engineTotal * 1000 / double(steps) : 0;
    state.counters["bullet_ms_per_step"] = steps ? rawTotal * 1000 / double(steps) : 0;
}
BENCHMARK(BM_RagdollsAndPieces)->UseManualTime()->Iterations(EPISODE_STEPS * 4)->Unit(benchmark::kMillisecond);

} // namespace
