/*
 * Works out mass properties in two passes over the parts: the first fixes the masses and the
 * common centre, the second sums inertia about that centre, which must be final by then. The sum
 * is then diagonalised, and the part poses are re-expressed in the resulting frame.
 */
#include "engine/physics/internal/CompoundMass.h"

#include <algorithm>

namespace engine {

CompoundMass ComputeCompoundMass(const std::vector<SolidPart>& parts, btScalar mass)
{
    btScalar totalVolume = 0;
    for (const SolidPart& p : parts) totalVolume += std::max(btScalar(0), p.volume);
    std::vector<btScalar> masses;
    btVector3 com(0, 0, 0);
    for (const SolidPart& p : parts) {
        // Volumes 1 and 3 with mass 8 give 2 and 6; a negative volume counts as 0.
        btScalar m = totalVolume > 0 ? mass * std::max(btScalar(0), p.volume) / totalVolume : mass / btScalar(parts.size());
        masses.push_back(m);
        com += p.pose.getOrigin() * m;
    }
    // The mass must not be zero here.
    com /= mass;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        btVector3 li;
        parts[i].shape->calculateLocalInertia(masses[i], li);
        btMatrix3x3 r = parts[i].pose.getBasis();
        btMatrix3x3 local(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
        btMatrix3x3 rotated = r * local * r.transpose();
        // Parallel axes: the part's mass at its offset from the common centre.
        btVector3 d = parts[i].pose.getOrigin() - com;
        btScalar d2 = d.length2();
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                          -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),
                          -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row) tensor[row] += rotated[row] + shift[row] * masses[i];
    }
    btMatrix3x3 principal;
    // Rewrites tensor so that its diagonal holds the principal moments, and puts their axes in
    // principal; the moments can be read only afterwards.
    tensor.diagonalize(principal, btScalar(1e-5), 20);
    CompoundMass out;
    out.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    out.frame = btTransform(principal, com);
    const btTransform toFrame = out.frame.inverse();
    for (const SolidPart& p : parts) out.childPoses.push_back(toFrame * p.pose);
    return out;
}

} // namespace engine
