// A frame as the game's frame table knows it, plus what the generator keeps
// beside it (garment classes for the costume masks). Families of frames add
// themselves to a FrameSet; the packer and the writers never know which family
// a frame came from.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "raster.hpp"

namespace art {

// Garment classes of the costume masks.
enum Garment : uint8_t { kKeep = 0, kShirt = 1, kPants = 2, kShoes = 3 };

struct Frame {
  std::string name;
  Image img;          // sheet pixels
  int scale = 5;      // drawn pixels per sheet pixel
  int ox = 0, oy = 0; // top-left relative to the anchor, drawn pixels
  int feetX = 0, feetW = 0;
  std::optional<std::pair<int, int>> eyes;  // between the eyes, drawn pixels from the anchor
  bool hasMask = false;                     // listed in the costume masks
  Grid<uint8_t> garments;                   // Garment per pixel (only when hasMask)
  int page = 0;                             // preferred sheet; the packer spills over when full
  // Filled in by the packer.
  int sheet = -1, sx = 0, sy = 0;
};

using FrameSet = std::vector<Frame>;

// Frame families, each adding its frames in a fixed order.
void addHeroFrames(FrameSet &out);
void addShadowFrames(FrameSet &out);
void addBedFrames(FrameSet &out);

}  // namespace art
