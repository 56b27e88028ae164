#pragma once
// Registers the level's types: the progress store, the shell, the level flow and instance, targets and enemies, the level catalogue; and the game's reward payer (the content loader and the calls content may wire).
void RegisterLevelTypes();
