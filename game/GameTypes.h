#pragma once
// Registers the game's component and data-asset types and the calls that content may wire.
void RegisterGameTypes();
