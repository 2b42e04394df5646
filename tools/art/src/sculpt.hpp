// A painter for the enemies, bosses and props: shapes are laid down on an art
// pixel grid as materials with a surface tone (light from the top left), then
// coloured from hue-shifted ramps, separated with the nearer part's dark tone,
// outlined and cleaned up -- the same hand as the rigged hero.
#pragma once
#include <string>
#include <vector>

#include "frames.hpp"
#include "raster.hpp"

namespace art {

struct V2f {
  float x, y;
};

// One material: colours dark to light, and the outline colour drawn beside it.
struct Ramp {
  std::vector<RGBA> c;
  RGBA line;
};
Ramp rampOf(std::initializer_list<uint32_t> tones, uint32_t line);

class Sculpt {
 public:
  // Canvas of w x h art pixels; shapes are given relative to the anchor (ax, ay).
  Sculpt(int w, int h, int ax, int ay);
  int w() const { return w_; }
  int h() const { return h_; }

  // Round-ended limb from a (radius ra) to b (radius rb).
  void capsule(V2f a, V2f b, float ra, float rb, int mat, int group, int shift = 0);
  void ball(V2f c, float rx, float ry, int mat, int group, int shift = 0);
  // Filled polygon, shaded by which of its edges a pixel is near.
  void poly(const std::vector<V2f> &pts, int mat, int group, int shift = 0);
  // A pixel with a fixed tone (details: eyes, seams, cracks); painted over whatever is there.
  void dot(int x, int y, int mat, int tone, int group = -1);
  // Recolours painted pixels only.
  void tint(int x, int y, int mat, int tone);
  void erase(int x, int y);
  int matAt(int x, int y) const;
  int toneAt(int x, int y) const;
  bool painted(int x, int y) const { return matAt(x, y) != 0; }

  // Colours, separates, cleans and outlines. Material 0 is empty; pal[m] colours m.
  Image render(const std::vector<Ramp> &pal, bool outer = true) const;

 private:
  void put(int x, int y, int m, int t, int g, bool fix);
  int w_, h_, ax_, ay_;
  Grid<uint8_t> mat_, tone_, group_, fixed_;
};

// Walks a limb: from the root, first part at angle a1 (0 = straight down, 90 =
// forward), second part bent by a2 further. Returns the joint and the end.
void limbPoints(V2f root, float a1, float a2, float l1, float l2, V2f &mid, V2f &end);

// Frame helpers. `img` is drawn with art pixel `scale`; the anchor is at canvas (ax, ay).
Frame cutFrame(const std::string &name, const Image &img, int ax, int ay, int scale, int page);
// Cuts a fixed box (anchor coordinates x0, y0, size w x h) out of a canvas.
Frame boxFrame(const std::string &name, const Image &img, int ax, int ay, int scale, int page, int x0, int y0, int w,
               int h);
// Enlarges art drawn on a grid of g screen pixels and cuts it to w x h (scale 1 frame),
// keeping the art's top-left at (-padX, -padY).
Image chunky(const Image &art, int g, int w, int h, int padX = 0, int padY = 0);

// Family entry points (one call each in main_atlas.cpp).
void addZombieFrames(FrameSet &out);
void addShadeFrames(FrameSet &out);
void addSoldierFrames(FrameSet &out);
void addClownFrames(FrameSet &out);
void addDevilFrames(FrameSet &out, const std::string &statuePng);
void addLavaHandFrames(FrameSet &out);
void addPropFrames(FrameSet &out);

}  // namespace art
