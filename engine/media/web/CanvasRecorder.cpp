// The page's canvas recorded by the browser's media recorder (Module.dartsliceRecorder of
// index.html, present in the page's hidden clip frame).
#include "engine/media/CanvasRecorder.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, dartslice_recorder_available, (), {
    return Module.dartsliceRecorder ? 1 : 0;
});

EM_JS(int, dartslice_recorder_begin, (int width, int height, int fps, const char* caption), {
    return Module.dartsliceRecorder.begin(width, height, fps, UTF8ToString(caption)) ? 1 : 0;
});

EM_JS(void, dartslice_recorder_frame, (), {
    Module.dartsliceRecorder.frame();
});

EM_JS(void, dartslice_recorder_finish, (), {
    Module.dartsliceRecorder.finish();
});
// clang-format on

namespace engine {

bool CanvasRecorder::Available() { return dartslice_recorder_available() != 0; }

bool CanvasRecorder::Begin(int width, int height, int fps, const std::string& caption)
{
    return Available() && dartslice_recorder_begin(width, height, fps, caption.c_str()) != 0;
}

void CanvasRecorder::TakeFrame()
{
    if (Available()) dartslice_recorder_frame();
}

void CanvasRecorder::Finish()
{
    if (Available()) dartslice_recorder_finish();
}

} // namespace engine
