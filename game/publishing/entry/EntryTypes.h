#pragma once
// Registers the framework entry's components (the root of the first scene, the scene helper)
// with the content loader.
void RegisterEntryTypes();
