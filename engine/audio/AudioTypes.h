#pragma once
namespace engine {
// Registers AudioSource and the clip loader (.wav and .ogg files).
void RegisterAudioTypes();
} // namespace engine
