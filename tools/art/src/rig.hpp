// The rigged pixel character: a skeleton posed by joint angles, body parts
// painted on it as materials with a surface direction, lit from the top left,
// then coloured by an outfit palette, outlined and cleaned up.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frames.hpp"
#include "raster.hpp"

namespace art {

enum Mat : uint8_t { M_NONE, M_SKIN, M_HAIR, M_JACKET, M_TRIM, M_PANTS, M_SHOE, M_EYE, M_MOUTH,
                     M_STEEL, M_GUARD, M_GRIP, M_INK, M_CUFF, M_COUNT };

// Colours of one look: a ramp per material (dark to light) and the outline
// colour drawn next to that material.
struct Palette {
  std::array<std::vector<RGBA>, M_COUNT> ramp;
  std::array<RGBA, M_COUNT> line;
};

enum Foot : uint8_t { F_FLAT, F_TOE, F_TIP, F_UP, F_HEEL };
enum Face : uint8_t { FACE_CALM, FACE_BLINK, FACE_PAIN, FACE_SHOUT, FACE_EVIL };

// Angles in degrees. A limb's first angle is measured from straight down,
// positive turning towards the facing side (90 = straight forward); the second
// is the bend of the lower part relative to the upper one.
struct Limb {
  float a1 = 0, a2 = 0;
};

struct Pose {
  float hipX = 0, hipY = -19;  // pelvis centre above the anchor (y up is negative)
  float lean = 0;              // torso tilt in degrees, positive leans forward
  float rot = 0;               // whole-body turn (lying poses: -90, head behind)
  int headDx = 0, headDy = 0;  // head nudge from the neck, in art pixels
  Limb armF{10, 20}, armB{-10, 20}, legF{4, -4}, legB{-6, -4};
  Foot footF = F_FLAT, footB = F_FLAT;
  bool fistF = true, fistB = true;
  Face face = FACE_CALM;
  bool sword = false;      // sword in the front hand
  float swordA = 90;       // blade direction, same angle convention as limbs
  bool swordBehind = false;
  bool headFront = false;  // raised near arm passes behind the head
  bool evil = false;       // the twin's slit eyes
};

// Effects painted with explicit colours, not outlined.
struct Effects {
  Image back, front;  // same size as the work canvas
};

struct RigOut {
  Image img;             // cropped frame
  Grid<uint8_t> classes; // garment class per pixel, same size
  int ox = 0, oy = 0;    // top-left relative to the anchor, art pixels
  int feetX = 0, feetW = 0;  // art pixels (times 5 when written)
};

// Work canvas geometry: the anchor sits at (kAX, kAY); art y grows downwards.
constexpr int kWW = 120, kWH = 80, kAX = 50, kAY = 70;

// Joint positions that effects (sparks, trails) can be placed by.
struct Joints {
  float handF[2], handB[2], shoulderF[2], head[2], swordTip[2];
};

// Paints the figure; `box` forces the frame to include the given rectangle in
// anchor coordinates (x0, y0, x1, y1; half-open), content outside it is kept.
// Effects are drawn by a callback once the posed joints are known (canvas
// coordinates: anchor coordinates plus kAX, kAY).
using FxFn = std::function<void(const Joints &, Effects &)>;
RigOut renderFigure(const Pose &p, const Palette &pal, const FxFn &fx, const int box[4], bool grounded = true,
                    bool lying = false);
Joints poseJoints(const Pose &p);

}  // namespace art
