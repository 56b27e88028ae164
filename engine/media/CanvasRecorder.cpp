// Outside the browser there is no canvas to record.
#include "engine/media/CanvasRecorder.h"

namespace engine {

bool CanvasRecorder::Available() { return false; }
bool CanvasRecorder::Begin(int, int, int, const std::string&) { return false; }
void CanvasRecorder::TakeFrame() {}
void CanvasRecorder::Finish() {}

} // namespace engine
