#pragma once
// Registers the menus' types: scene switching, the main menu, upgrade buttons, the weapon gallery, the energy panel, toasts, the back key and the layout helpers (the content loader and the calls content may wire).
void RegisterMenuTypes();
