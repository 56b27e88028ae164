#pragma once
// Registers the level's types: the progress store, the level flow and instance, targets and enemies, the level
// catalogue (the content loader and the calls content may wire).
void RegisterLevelTypes();
