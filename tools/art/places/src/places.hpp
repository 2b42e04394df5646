// The five places: each painter adds its backdrops, layers and living-backdrop
// pictures to the list of outputs.
#pragma once
#include <string>
#include <vector>

#include "data.hpp"
#include "paint.hpp"

namespace places {

struct Out {
  std::string name;  // file name under assets/ (or under the build folder when not served)
  Image img;
  enum Format { Jpeg, PngAlpha, PngOpaque } fmt = Jpeg;
  bool served = true;
};
using Outs = std::vector<Out>;

constexpr int kJpegQuality = 92;

void paintHospital(const Data &d, Outs &out);
void paintGraveyard(const Data &d, Outs &out);
void paintHell(const Data &d, Outs &out);
void paintFunland(const Data &d, Outs &out);
void paintCorridor(const Data &d, Outs &out);

// The devil statue of the hell backdrop on its own 4-pixel grid: 39 x 46 art pixels,
// placed at world (1585, 146), opaque only inside the statue cells of the hell data.
// The same pixels are the atlas frame `demon` (drawn at scale 4).
Image devilStatue(const Data &d);

// Shared pieces of scenery.
// A floor from art row y0 down: `back` at the back edge, `front` at the front, a dark
// line at the back edge and a lighter lip at art row yFront.
void paintFloor(Image &im, int y0, int yFront, RGBA back, RGBA front, RGBA line, int seed);
// Rain streaks seen through glass, on the art grid.
void rainStreaks(Image &im, int x, int y, int w, int h, RGBA c, int seed, int every);

}  // namespace places
