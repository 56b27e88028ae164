#pragma once
// Registers the consent and advisory panels' components and the calls their buttons make.
void RegisterConsentTypes();
