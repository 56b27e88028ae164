/*
 * Gives each physics test its own TestApp, with helpers that create objects, colliders and bodies
 * in it. Derived fixtures call SetUp first and then build their scene, and simulated time passes
 * when they call Step.
 */
#pragma once
// A headless engine with one physics step per frame, and helpers that build small scenes in code.
#include "tests/support/TestApp.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    void SetUp() override
    {
        Options o;
        o.fixedDt = DT; // one physics step per frame
        app = std::make_unique<TestApp>(o);
    }
    // The app goes here and not in the destructor, because members of a derived fixture are
    // destroyed before those of this class.
    void TearDown() override { app.reset(); }

    static engine::GameObject* Make(const char* name, engine::Vector3 position, engine::Transform* parent = nullptr)
    {
        auto* go = engine::GameObject::Create(name, parent);
        // The position is set after parenting and is in world space: a child made at x = 8 under a
        // parent at x = 6 stands at 8.
        go->transform()->SetPosition(position);
        return go;
    }
    static engine::BoxCollider* AddBox(engine::GameObject* go, engine::Vector3 size = {1, 1, 1})
    {
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        return c;
    }
    static engine::Rigidbody* AddBody(engine::GameObject* go, float mass = 1.f, bool gravity = true)
    {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        // Without angular drag, spin is not damped behind a test's back.
        rb->angularDrag = 0;
        return rb;
    }
    // A static box.
    static engine::GameObject* Wall(const char* name, engine::Vector3 position, engine::Vector3 size, int layer = 0)
    {
        // No Rigidbody is added, and that is what makes the box static.
        auto* go = Make(name, position);
        go->layer = layer;
        AddBox(go, size);
        return go;
    }

    void Step(int n = 1) { app->Step(n); }

    std::unique_ptr<TestApp> app;
};
