#pragma once
// Registers the Android bridge's components (the common and the channel components, the receiver
// of the Android side's messages) and the method the Android side calls.
void RegisterBridgeTypes();
