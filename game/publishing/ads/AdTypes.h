#pragma once
// Registers the ad framework's components and data assets (the ad manager, its back-ends, the
// ad-limit policies, the parameter record and the special dates) with the content loader.
void RegisterAdTypes();
