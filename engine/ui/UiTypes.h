#pragma once
namespace engine {
// Registers the user-interface components, the sprite loader and the built-in authored actions.
void RegisterUiTypes();
} // namespace engine
