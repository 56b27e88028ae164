#pragma once
// Registers the presentation's types: camera rig, sound, feel, counters and the end panels' parts (the content loader and the calls content may wire).
void RegisterPresentationTypes();
