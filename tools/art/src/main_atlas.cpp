// Draws every frame family, packs the two sprite sheets and writes the frame
// table and the costume masks next to them.
//   voq_art_atlas <served tree folder> <review folder or -> <statue.png>
// The statue picture comes from the backdrop painter, so the sprite and the
// hell backdrop show the same pixels.
#include <cstdio>
#include <string>

#include "atlas.hpp"
#include "costume.hpp"
#include "png_io.hpp"
#include "sculpt.hpp"

using namespace art;

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <game dir> <review dir or -> <statue.png>\n", argv[0]);
    return 2;
  }
  try {
    std::string game = argv[1];
    FrameSet frames;
    // Families in table order; later families (enemies, props) add themselves here.
    addHeroFrames(frames);
    addShadowFrames(frames);
    addBedFrames(frames);
    addZombieFrames(frames);
    addShadeFrames(frames);
    addSoldierFrames(frames);
    addClownFrames(frames);
    addDevilFrames(frames, argv[3]);
    addLavaHandFrames(frames);
    addPropFrames(frames);
    pack(frames);
    for (int s = 0; s < kSheetCount; ++s)
      writePng(game + "/assets/atlas" + std::to_string(s) + ".png", sheetImage(frames, s), true);
    writeText(game + "/js/atlas.js", atlasJs(frames));
    writeText(game + "/js/costume_masks.js", masksJs(frames));
    if (std::string(argv[2]) != "-") {
      writeContactSheets(frames, argv[2]);
      writeCostumeSheet(frames, std::string(argv[2]) + "/costume.png");
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "voq_art_atlas: %s\n", e.what());
    return 1;
  }
  return 0;
}
