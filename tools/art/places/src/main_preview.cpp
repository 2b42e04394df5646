// The link-preview picture (1200 x 675, no alpha): the graveyard by moonlight, the
// hero and his shadow twin from the sprite atlas, and the game's logo.
// Usage: voq_art_preview <animdata.js> <stages.js> <game dir>
#include <cstdio>
#include <exception>
#include <string>

#include "json.hpp"
#include "places.hpp"
#include "png_io.hpp"

namespace {

using namespace places;

// Draws an atlas frame at `zoom` pixels per art pixel, feet anchored at (ax, ay).
void sprite(Image &dst, const std::vector<Image> &pages, const Json &f, int ax, int ay, int zoom, bool flip, int alpha) {
  const Image &pg = pages.at(size_t(f[0].i()));
  int x0 = f[1].i(), y0 = f[2].i(), w = f[3].i(), h = f[4].i(), sc = f[5].i();
  int ox = f[6].i() * zoom / sc, oy = f[7].i() * zoom / sc;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      RGBA c = pg.at(x0 + x, y0 + y);
      if (!c.a) continue;
      c.a = uint8_t(c.a * alpha / 255);
      int dx = flip ? ax - ox - (x + 1) * zoom : ax + ox + x * zoom;
      rect(dst, dx, ay + oy + y * zoom, zoom, zoom, c);
    }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s animdata.js stages.js gamedir\n", argv[0]);
    return 2;
  }
  try {
    Data d = loadData(argv[1], argv[2]);
    std::string game = argv[3];
    Outs outs;
    paintGraveyard(d, outs);
    const Image *bg = nullptr, *grass = nullptr, *arches = nullptr;
    for (const Out &o : outs) {
      if (o.name == "bg_graveyard.jpg") bg = &o.img;
      if (o.name == "grave_grass.png") grass = &o.img;
      if (o.name == "fg_arches.png") arches = &o.img;
    }
    // The stage as the game shows it, then enlarged from its 3-pixel grid to 4.
    Image scene = *bg;
    scene.blit(*grass, 0, d.grassY);
    scene.blit(*arches, d.arches.x, d.arches.y);
    const int left = 120;  // art pixels
    Image out(1200, 675, hex(0));
    for (int y = 0; y < 675; ++y)
      for (int x = 0; x < 1200; ++x) out.ref(x, y) = scene.at((left + x / 4) * 3 + 1, (y / 4) * 3 + 1 + 9);
    // A veil so the logo and the figures stand out.
    rect(out, 0, 0, 1200, 675, RGBA(6, 4, 20, 70));
    // The hero and his twin, when the atlas is there.
    std::string atlas = readFile(game + "/js/atlas.js");
    size_t p = atlas.find("frames:");
    size_t b = atlas.find('{', p), e = atlas.find("\n    }", b);
    Json frames = parseJson(atlas.substr(b, e - b + 6));
    std::vector<Image> pages{art::readPng(game + "/assets/atlas0.png"), art::readPng(game + "/assets/atlas1.png")};
    int floorY = 610;
    if (frames.has("hero_green_idle")) sprite(out, pages, frames["hero_green_idle"], 330, floorY, 7, false, 255);
    if (frames.has("shadow_idle")) sprite(out, pages, frames["shadow_idle"], 880, floorY, 7, true, 220);
    // The logo, as the title screen draws it.
    auto logo = [&](const std::string &s, int cx, int y, int scale, RGBA c) { text(out, cx - textWidth(s, scale) / 2, y, s, c, scale); };
    logo("VOQ", 610, 72, 16, hex(0x2a1550));
    logo("VOQ", 605, 66, 16, hex(0x7b43b6));
    logo("VOQ", 600, 60, 16, hex(0xf2eefc));
    logo("THE GAME", 603, 195, 4, hex(0x2a1550));
    logo("THE GAME", 600, 192, 4, hex(0xb38edb));
    art::writePng(game + "/preview.png", out, false);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "voq_art_preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
