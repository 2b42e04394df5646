// Palettes of the hero's outfits and of the shadow twin, and the effect painters
// shared by the figure families.
#pragma once
#include <string>

#include "rig.hpp"

namespace art {

Palette outfitPalette(const std::string &outfit);  // green, black, red, pink, white, shadow

// Effects, in work-canvas coordinates.
void fxSpark(Image &im, float x, float y, int size, bool red);
void fxOrb(Image &im, float x, float y, int r, bool red);
void fxBlast(Image &im, float x, float y, int rx, int ry, bool red);
// Crescent trail of a swing about (cx, cy): from angle a0 to a1 (limb convention),
// radius r, thickest at a1 where the blade is.
void fxTrail(Image &im, float cx, float cy, float r, float a0, float a1, int thick, bool red, float squash = 1.0f);

}  // namespace art
