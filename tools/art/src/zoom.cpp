// Review helper: enlarges part of a PNG without smoothing.
//   voq_art_zoom <in.png> <out.png> <factor> [x y w h]
#include <cstdio>
#include <cstdlib>

#include "png_io.hpp"

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s in.png out.png factor [x y w h]\n", argv[0]);
    return 2;
  }
  art::Image im = art::readPng(argv[1]);
  if (argc >= 8) im = im.crop(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
  art::writePng(argv[2], im.scaled(std::atoi(argv[3])), true);
  return 0;
}
