#pragma once
// Registers the prompts' types: the modal prompt window and the toast (the content loader and the calls
// content may wire); and the toasts as the ad framework's notices.
void RegisterPromptTypes();
