#pragma once
// Registers combat's types: the thrower, the blade, cut pieces, ragdoll balance and remains, the weapon catalogue and the upgrade tables (the content loader and the calls content may wire).
void RegisterCombatTypes();
