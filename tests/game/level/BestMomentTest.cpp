// The best moment of a level, as a clip shows it: most pieces from one throw, then the longest
// slow motion after it, then the first; the two blades of a double throw count as one throw.
#include "game/level/BestMoment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Read in a failure: throw, first frame, last frame of the slow motion, pieces.
void PrintTo(const Moment& m, std::ostream* os)
{
    *os << "{throw " << m.throwId << ", frames " << m.startFrame << "-" << m.endFrame << ", " << m.pieces << " pieces}";
}

namespace {

// One frame of play: the cuts made in it (throw, pieces) and whether the game ran slowed.
struct Step {
    std::vector<std::pair<long, int>> cuts;
    bool slow = false;
};

Moment Play(const std::vector<Step>& steps)
{
    BestMoment m;
    m.Reset(4);
    for (long f = 0; f < long(steps.size()); ++f) {
        // Level code notes the frame's slow motion before the blades cut in it.
        m.EndFrame(f, steps[size_t(f)].slow);
        for (auto [id, pieces] : steps[size_t(f)].cuts) m.AddPieces(id, f, pieces);
    }
    return m.best();
}

std::vector<Step> Frames(long n, bool slow = false) { return std::vector<Step>(size_t(n), Step{{}, slow}); }

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> Cut(long throwId, int pieces, bool slow = false) { return {Step{{{throwId, pieces}}, slow}}; }

} // namespace

TEST(BestMoment, PicksMostPiecesThenLongestSlowMotionThenTheFirst)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Moment expected;
    };
    const Case cases[] = {
        {"nothing cut", Frames(30), Moment{}},
        {"one cut, its slow motion", Frames(5) + Cut(1, 2) + Frames(10, true) + Frames(5), Moment{1, 5, 15, 2}},
        {"more pieces win over a longer slow motion",
         Frames(2) + Cut(1, 2) + Frames(30, true) + Frames(3) + Cut(2, 4) + Frames(5, true) + Frames(3), Moment{2, 36, 41, 4}},
        {"equal pieces: the longer slow motion",
         Frames(2) + Cut(1, 2) + Frames(5, true) + Frames(3) + Cut(2, 2) + Frames(20, true) + Frames(3), Moment{2, 11, 31, 2}},
        {"all equal: the first", Frames(2) + Cut(1, 2) + Frames(5, true) + Frames(3) + Cut(2, 2) + Frames(5, true), Moment{1, 2, 7, 2}},
        {"a double throw's blades add up",
         Frames(2) + Cut(1, 2) + Frames(3, true) + Cut(1, 2, true) + Frames(3, true) + Frames(2) + Cut(2, 3) + Frames(2),
         Moment{1, 2, 9, 4}},
        {"slow motion counts until a normal frame",
         Frames(1) + Cut(1, 2) + Frames(4, true) + Frames(1) + Frames(10, true), Moment{1, 1, 5, 2}},
        {"a slowed end screen is no slow motion past the limit",
         Frames(1) + Cut(1, 2) + Frames(BestMoment::MAX_SLOW_FRAMES + 100, true), Moment{1, 1, 1 + BestMoment::MAX_SLOW_FRAMES, 2}},
        {"a cut of no pieces is no moment", Frames(1) + Cut(1, 0) + Frames(5, true), Moment{}},
    };
    for (const Case& c : cases) EXPECT_EQ(Play(c.steps), c.expected) << c.name;
}

TEST(BestMoment, ANewLevelForgetsTheLastOne)
{
    BestMoment m;
    m.Reset(3);
    m.AddPieces(1, 10, 2);
    EXPECT_TRUE(m.best().valid());
    m.Reset(4);
    EXPECT_FALSE(m.best().valid());
    EXPECT_EQ(m.level(), 4);
}
