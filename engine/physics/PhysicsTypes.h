#pragma once
// Registers the physics components (bodies, colliders, joints) by name for content files.
namespace engine {
void RegisterPhysicsTypes();
} // namespace engine
