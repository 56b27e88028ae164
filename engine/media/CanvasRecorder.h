#pragma once
// The recording side of a clip made in the browser: frames of the page's canvas, taken right
// after they are drawn, scaled to the clip's size with a caption under the picture, recorded by
// the browser's media recorder; the finished file goes to the page that asked for it. Outside
// the browser there is none (Available() is false).
#include <string>

namespace engine {

class CanvasRecorder {
public:
    static bool Available();
    // Starts recording `width` x `height` frames at `fps`, with `caption` written on each.
    static bool Begin(int width, int height, int fps, const std::string& caption);
    // Takes the canvas as just drawn (call in the same frame, after drawing).
    static void TakeFrame();
    // Ends the recording; the page gets the file once the recorder has written it.
    static void Finish();
};

} // namespace engine
