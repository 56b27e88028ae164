#pragma once
// Registers the presentation's types: camera rig, sound, feel, counters and the end panels' parts (for the
// content loader).
void RegisterPresentationTypes();
