#pragma once
// Registers the shell's types: the game scene's screens, its end panels and clock, the clip share's receiver, the way
// between scenes through the loading scene (the content loader and the calls content may wire); and the game's
// reward payer.
void RegisterShellTypes();
