// Paints the five places into the served tree and writes review pictures.
// Usage: voq_art_places <animdata.js> <stages.js> <game dir> <build out dir> <review dir>
#include <cstdio>
#include <exception>
#include <string>

#include "places.hpp"
#include "png_io.hpp"
#include "review.hpp"

// Exit status 2 means a usage error and 1 means any thrown exception. The fifth argument is the
// review folder.
int main(int argc, char **argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s animdata.js stages.js gamedir outdir reviewdir\n", argv[0]);
    return 2;
  }
  try {
    places::Data d = places::loadData(argv[1], argv[2]);
    std::string game = argv[3], outDir = argv[4], review = argv[5];
    places::Outs outs;
    // Each painter appends to outs, so this call order fixes the order of files written and of the
    // review sheets.
    places::paintHospital(d, outs);
    places::paintGraveyard(d, outs);
    places::paintHell(d, outs);
    places::paintFunland(d, outs);
    places::paintCorridor(d, outs);
    for (const places::Out &o : outs) {
      // Served outputs go under the game's assets folder, the others under the build folder.
      std::string path = (o.served ? game + "/assets/" : outDir + "/") + o.name;
      if (o.fmt == places::Out::Jpeg)
        places::writeJpeg(path, o.img, places::kJpegQuality);
      else {
        // writeJpeg creates parent folders itself, so only the PNG branch needs this call.
        art::makeParents(path);
        art::writePng(path, o.img, o.fmt == places::Out::PngAlpha);
      }
    }
    // A review folder of "-" skips the review pictures; the build test runs the tool that way.
    if (review != "-") places::writeReview(d, outs, review);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "voq_art_places: %s\n", e.what());
    return 1;
  }
  return 0;
}
