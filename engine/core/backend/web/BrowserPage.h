#pragma once
// What the browser build tells the page it runs in.

namespace engine {

class BrowserPage {
public:
    // The game has ended and draws no more: `quit` when it ended as the player asked (the page
    // then says so), otherwise it could not start or stopped on an error. A browser tab cannot
    // close itself, so the page takes over and offers the way back in.
    static void GameEnded(bool quit);
};

} // namespace engine
