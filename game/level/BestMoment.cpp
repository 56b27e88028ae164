/*
 * Keeps the current throw's moment open while its slow motion lengthens, and folds it into the
 * best of the earlier ones when the next throw cuts something.
 */
#include "game/level/BestMoment.h"

bool BestMoment::Better(const Moment& a, const Moment& b)
{
    if (!a.valid()) return false;
    if (!b.valid()) return true;
    if (a.pieces != b.pieces) return a.pieces > b.pieces;
    if (a.slowFrames() != b.slowFrames()) return a.slowFrames() > b.slowFrames();
    return a.startFrame < b.startFrame;
}

void BestMoment::Reset(int level)
{
    *this = BestMoment{};
    levelNumber = level;
}

void BestMoment::AddPieces(long throwId, long frame, int pieces)
{
    if (pieces <= 0) return;
    // The second blade of a double throw adds to its throw.
    if (open.throwId == throwId) {
        open.pieces += pieces;
        return;
    }
    if (Better(open, closed)) closed = open;
    open = Moment{throwId, frame, frame, pieces};
    slowing = true;
}

void BestMoment::EndFrame(long frame, bool slow)
{
    if (!slowing || frame < open.startFrame) return;
    // A cut in frame 100 can reach endFrame 340 at most. Slow motion may begin a frame after the
    // cut; from frame 101 on, the first frame not slowed ends the count.
    if (slow && frame - open.startFrame <= MAX_SLOW_FRAMES) open.endFrame = frame;
    else if (frame > open.startFrame) slowing = false;
}
