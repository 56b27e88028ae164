// Compound mass properties against tensors worked out by hand: a part's share of the mass by volume,
// the parallel-axis shift to the common centre, and a rotated part's products of inertia.
#include "engine/physics/internal/CompoundMass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Part {
    btVector3 size;     // box edges
    btVector3 position; // of its centre
    btScalar degreesAboutZ = 0;
    btScalar volume = -1; // -1: the box's own
};

struct CompoundCase {
    const char* what;
    std::vector<Part> parts;
    btScalar mass;
    btVector3 centre;
    btScalar tensor[3][3];
};

class CompoundTable : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(CompoundTable, CentreAndInertiaTensor)
{
    const CompoundCase& c = GetParam();
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<SolidPart> parts;
    for (const Part& p : c.parts) {
        shapes.push_back(std::make_unique<btBoxShape>(p.size * btScalar(0.5)));
        btQuaternion q(btVector3(0, 0, 1), p.degreesAboutZ * SIMD_RADS_PER_DEG);
        btScalar volume = p.volume >= 0 ? p.volume : p.size.x() * p.size.y() * p.size.z();
        parts.push_back({btTransform(q, p.position), shapes.back().get(), volume});
    }
    const CompoundMass m = ComputeCompoundMass(parts, c.mass);

    const btScalar eps = btScalar(1e-4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.frame.getOrigin()[i], c.centre[i], eps) << "centre " << i;
    // Back from the principal axes to the body's axes: R diag(I) R^T.
    const btMatrix3x3 r = m.frame.getBasis();
    const btMatrix3x3 d(m.inertia.x(), 0, 0, 0, m.inertia.y(), 0, 0, 0, m.inertia.z());
    const btMatrix3x3 tensor = r * d * r.transpose();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR(tensor[row][col], c.tensor[row][col], eps) << row << "," << col;
    // Each part, placed by the frame, is where it was.
    ASSERT_EQ(m.childPoses.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const btTransform back = m.frame * m.childPoses[i];
        EXPECT_LT((back.getOrigin() - parts[i].pose.getOrigin()).length(), eps);
        EXPECT_GT(std::fabs(back.getRotation().dot(parts[i].pose.getRotation())), 1 - eps);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CompoundTable,
    ::testing::Values(
        // Same as one 2 x 1 x 1 box of mass 2: (2/12)(1 + 1) and (2/12)(4 + 1).
        CompoundCase{"two_unit_cubes_side_by_side",
                     {{{1, 1, 1}, {-0.5f, 0, 0}}, {{1, 1, 1}, {0.5f, 0, 0}}},
                     2, {0, 0, 0},
                     {{1.f / 3, 0, 0}, {0, 5.f / 6, 0}, {0, 0, 5.f / 6}}},
        // Mass 1 and 8 by volume; centre at 12/9; about it 1/6 + 8(8/12) and 1/6 + 16/9 + 16/3 + 8(1/6)^2.
        CompoundCase{"cubes_of_one_and_eight_volumes",
                     {{{1, 1, 1}, {0, 0, 0}}, {{2, 2, 2}, {1.5f, 0, 0}}},
                     9, {4.f / 3, 0, 0},
                     {{5.5f, 0, 0}, {0, 7.5f, 0}, {0, 0, 7.5f}}},
        // A 1 x 2 x 3 box of mass 6 (moments 6.5, 5, 2.5) turned 45 degrees about z:
        // Ixx = Iyy = (6.5 + 5) / 2, Ixy = (6.5 - 5) / 2.
        CompoundCase{"box_turned_45_degrees",
                     {{{1, 2, 3}, {0, 0, 0}, 45}},
                     6, {0, 0, 0},
                     {{5.75f, 0.75f, 0}, {0.75f, 5.75f, 0}, {0, 0, 2.5f}}},
        // Parts without a volume share the mass evenly: the same as the first case.
        CompoundCase{"flat_parts_share_evenly",
                     {{{1, 1, 1}, {-0.5f, 0, 0}, 0, 0}, {{1, 1, 1}, {0.5f, 0, 0}, 0, 0}},
                     2, {0, 0, 0},
                     {{1.f / 3, 0, 0}, {0, 5.f / 6, 0}, {0, 0, 5.f / 6}}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
