#pragma once
// The engine a fuzz target runs its inputs through: one headless app in an empty scene, made on
// the first input and kept for the whole run (the log stays silent; captures still see it).
#include "engine/core/Debug.h"
#include "tests/support/TestApp.h"

#include <string>
#include <string_view>

inline TestApp& FuzzApp()
{
    static TestApp* app = [] {
        engine::Debug::SetEcho(false);
        return new TestApp();
    }();
    app->log().Clear(); // one input's lines at a time
    return *app;
}

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
