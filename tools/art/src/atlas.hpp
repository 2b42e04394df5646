// Packing frames into the two sheets and writing the page's frame table,
// costume masks and review sheets from the same pixels.
#pragma once
#include <string>

#include "frames.hpp"

namespace art {

constexpr int kSheetSize = 2048, kSheetCount = 2, kGap = 2;

// Rows, tallest first, kGap apart; each frame goes to its preferred sheet and
// spills to the next when that one is full. Throws when nothing has room.
void pack(FrameSet &frames);
Image sheetImage(const FrameSet &frames, int sheet);

std::string atlasJs(const FrameSet &frames);
std::string masksJs(const FrameSet &frames);
// One mask entry: rectangle of the garment pixels and its runs text.
struct MaskRect {
  int x = 0, y = 0, w = 0, h = 0;
  std::string runs;
};
MaskRect encodeMask(const Grid<uint8_t> &garments);

// Review sheets (not served): every frame with its name on mid-grey and dark.
void writeContactSheets(const FrameSet &frames, const std::string &dir);

void writeText(const std::string &path, const std::string &text);

}  // namespace art
