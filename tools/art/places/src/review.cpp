#include "review.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "png_io.hpp"

namespace places {

namespace {

// A stand-in for the hero (32 x 44 art pixels at frame scale 5): hair, face, green
// jacket, black trousers, grey shoes. Feet at (fx, fy).
void figure(Image &im, int fx, int fy) {
  auto r = [&](int x, int y, int w, int h, RGBA c) { rect(im, fx + (x - 16) * 5, fy + (y - 44) * 5, w * 5, h * 5, c); };
  RGBA k = hex(0x16121c);
  r(8, 0, 16, 12, k);
  r(10, 4, 12, 8, hex(0xf4dede));
  r(16, 7, 2, 2, hex(0x000000));
  r(7, 12, 18, 14, hex(0x3e775c));
  r(7, 12, 3, 14, hex(0x274c34));
  r(9, 26, 14, 14, hex(0x1e1e1e));
  r(8, 40, 7, 4, hex(0xbfbfbf));
  r(17, 40, 7, 4, hex(0xbfbfbf));
  // shadow ellipse under the feet
  for (int x = -40; x <= 40; ++x)
    for (int y = -6; y <= 6; ++y)
      if (x * x * 36 + y * y * 1600 <= 1600 * 36) im.blend(fx + x, fy + y, RGBA(0, 0, 0, 70));
}

void hud(Image &im) {
  rect(im, 0, 0, im.w(), 54, RGBA(0, 0, 0, 200));
  rect(im, 0, 482, im.w(), 58, RGBA(0, 0, 0, 200));
}

}  // namespace

void writeReview(const Data &d, const Outs &outs, const std::string &dir) {
  const std::map<std::string, std::string> ids = {{"bg_hospital.jpg", "hospital"}, {"bg_graveyard.jpg", "graveyard"},
                                                  {"bg_hell.jpg", "hell"},         {"bg_hell_nodemon.jpg", "hell"},
                                                  {"bg_funland_nohead.jpg", "funland"}, {"bg_corridor.jpg", "corridor"}};
  std::map<std::string, const Image *> layer;
  for (const Out &o : outs) layer[o.name] = &o.img;
  // Contact sheet: every backdrop at a third of its size, labelled, on dark grey.
  {
    std::vector<const Out *> bgs;
    for (const Out &o : outs)
      if (ids.count(o.name)) bgs.push_back(&o);
    Image sheet(2880 / 3 + 20, int(bgs.size()) * (180 + 24) + 10, hex(0x202024));
    int y = 10;
    for (const Out *o : bgs) {
      art::drawLabel(sheet, 10, y, o->name, hex(0xe0e0e0), 2);
      y += 14;
      for (int j = 0; j < o->img.h() / 3; ++j)
        for (int i = 0; i < o->img.w() / 3; ++i) sheet.set(10 + i, y + j, o->img.at(i * 3 + 1, j * 3 + 1));
      y += 190;
    }
    art::makeParents(dir + "/x");
    art::writePng(dir + "/contact_backdrops.png", sheet, false);
  }
  for (const Out &o : outs) {
    std::string base = o.name.substr(0, o.name.find('.'));
    if (!ids.count(o.name)) {
      // Layers on a mid grey, at 1x.
      Image sheet(o.img.w(), o.img.h(), hex(0x606070));
      sheet.blit(o.img, 0, 0);
      art::writePng(dir + "/layer_" + base + ".png", sheet, false);
      continue;
    }
    const std::string &id = ids.at(o.name);
    const Band &b = d.bands.at(id);
    int W = o.img.w();
    // The endless run's joins: the picture's right end against its mirror, and its
    // mirrored left end against the picture (24 pixels trimmed at both ends).
    {
      Image j(960, 540), k(960, 540);
      for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 480; ++x) {
          j.ref(x, y) = o.img.at(W - 24 - 480 + x, y), j.ref(959 - x, y) = o.img.at(W - 24 - 480 + x, y);
          k.ref(479 - x, y) = o.img.at(24 + x, y), k.ref(480 + x, y) = o.img.at(24 + x, y);
        }
      hud(j), hud(k);
      art::makeParents(dir + "/x");
      art::writePng(dir + "/" + base + "_join_right.png", j, false);
      art::writePng(dir + "/" + base + "_join_left.png", k, false);
    }
    std::vector<int> cams{0, (W - 960) / 2, W - 960};
    if (id == "hell") cams.push_back(1190);
    for (int cam : cams) {
      Image win = o.img.crop(cam, 0, 960, 540);
      // Stage layers drawn as the game draws them.
      if (id == "graveyard") {
        win.blit(layer.at("grave_grass.png")->crop(cam, 0, 960, 106), 0, d.grassY);
        win.blit(layer.at("fg_arches.png")->crop(cam - d.arches.x, 0, 960, 416), 0, d.arches.y);
      }
      if (id == "hell") win.blit(layer.at("hell_lava.png")->crop(cam, 0, 960, 190), 0, 250);
      for (int fx : {160, 660, 860}) {
        int wx = cam + fx;
        int top = int(d.top(id, wx));
        figure(win, fx, fx == 660 ? top + 2 : (fx == 160 ? b.yMax : (top + b.yMax) / 2));
      }
      hud(win);
      art::makeParents(dir + "/x");
      art::writePng(dir + "/" + base + "_" + std::to_string(cam) + ".png", win, false);
    }
  }
}

}  // namespace places
