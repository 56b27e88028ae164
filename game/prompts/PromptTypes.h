#pragma once
// Registers the prompts' types: the modal prompt window, the toast and the ad widgets scene designers place
// (the content loader and the calls content may wire); and the toasts as the ad framework's notices.
void RegisterPromptTypes();
