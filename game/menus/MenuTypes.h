#pragma once
// Registers the menus' types: the main menu, the loading scene, upgrade buttons, the weapon gallery, the energy panel, the back key and the layout helpers (the content loader and the calls content may wire).
void RegisterMenuTypes();
