#pragma once
namespace engine {
// Registers AudioSource and the .wav clip loader.
void RegisterAudioTypes();
} // namespace engine
