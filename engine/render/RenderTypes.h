#pragma once
// Registers the render module's components, the Material asset and the image loader.
namespace engine {
void RegisterRenderTypes();
}
