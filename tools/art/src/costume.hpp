// The costume step table and the page's recolouring rule, so the review sheet
// (and the tests) can show the green frames in other colours exactly as the
// page will.
#pragma once
#include <array>
#include <string>

#include "frames.hpp"

namespace art {

struct StepColour {
  uint32_t rgb;
  int step;
};
// Art colours of the green outfit per garment (1 shirt, 2 pants, 3 shoes).
const std::vector<StepColour> &stepTable(int garment);
// Ramps of the colour choices (index 1..12), dark to light.
const std::array<RGBA, 4> &costumeRamp(int colour);

// Recolours the garment pixels of a green frame; colour 0 keeps a garment.
Image recolour(const Frame &f, int shirt, int pants, int shoes);

void writeCostumeSheet(const FrameSet &frames, const std::string &path);

}  // namespace art
