#pragma once
// Registers the prompts' types: the modal prompt window and the ad widgets scene designers place
// (the content loader and the calls content may wire).
void RegisterPromptTypes();
