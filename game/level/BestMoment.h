#pragma once
// The best moment of a level, the one a clip shows: the throw that cut the most pieces, of equal
// ones the one followed by the longest slow motion, of equal ones the first. Frames are counted
// as the run counts them (from 0, as --screenshot FILE@N does).
struct Moment {
    long throwId = -1;
    long startFrame = -1; // the frame of the throw's first cut
    long endFrame = -1;   // the last frame of the slow motion after it (startFrame without one)
    int pieces = 0;       // pieces cut off by all of the throw's blades
    bool valid() const { return throwId >= 0 && pieces > 0; }
    long slowFrames() const { return endFrame - startFrame; }
    bool operator==(const Moment&) const = default;
};

class BestMoment {
public:
    // Slow motion counted for one moment at most this many frames (a throw that slows the game
    // until the end screen is no longer one moment).
    static constexpr long MAX_SLOW_FRAMES = 240;

    // Whether `a` makes the better clip than `b` (an invalid moment is never better).
    static bool Better(const Moment& a, const Moment& b);

    // A new level (`level` is its number, 0 for an infinite run): nothing remembered.
    void Reset(int level);
    // Throw `throwId` cut `pieces` pieces in `frame`.
    void AddPieces(long throwId, long frame, int pieces);
    // At the end of every frame of play: whether the game ran slowed in `frame`.
    void EndFrame(long frame, bool slow);
    // The best moment so far (invalid when nothing was cut).
    Moment best() const { return Better(open, closed) ? open : closed; }
    int level() const { return levelNumber; }

private:
    Moment open;   // the last throw's, its slow motion perhaps still going on
    bool slowing = false;
    Moment closed; // the best of the earlier throws
    int levelNumber = 0;
};
