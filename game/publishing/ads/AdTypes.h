#pragma once
// Registers the ad framework's components and data assets, and the ad widgets, with the content
// loader.
void RegisterAdTypes();
