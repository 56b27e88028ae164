#pragma once
// A scene load in the background. `progress` grows over a few frames and stops at 0.9 while
// `allowSceneActivation` is false; once allowed, the scene replaces the current one at the end of
// that frame, `progress` becomes 1 and `isDone` true. A scene whose file is missing or broken
// never activates: `failed` becomes true (with the reason logged) and `isDone` true.
namespace engine {

class AsyncOperation {
public:
    float progress = 0.f;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
};

} // namespace engine
