#pragma once
// Registers the ad widgets scene designers place: banner, native and rewarded-video buttons, the loop
// starters and cancellers, the treasure offer, the limit-driven objects and the channel's small
// buttons (the content loader and the calls content may wire).
void RegisterAdWidgetTypes();
