// Placement of the wake-up scene in the hospital's world: scene art pixel
// (x, y) covers world (kBedWorldX + 5x, kBedWorldY + 5y). Chosen so the hero's
// landing spot (scene 61, 70) is world (437, 443), where play starts, and the
// bed (scene x 3..57, floor row 64) stands at the back of the floor band.
#pragma once
#include <string>

#include "rig.hpp"

namespace art {
constexpr int kBedWorldX = 132, kBedWorldY = 93;
Pose P0(float hipY, float lean, Limb armF, Limb armB, Limb legF, Limb legB);
// The hero's own poses (one table for the fighter and the scene).
Pose heroPose(const std::string &name);
}  // namespace art
