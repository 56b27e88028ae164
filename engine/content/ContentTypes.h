#pragma once
namespace engine {
// Registers the content module's resource types (text files); templates and data assets need no
// registration. Safe to call more than once.
void RegisterContentTypes();
} // namespace engine
