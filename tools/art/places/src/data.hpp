// Placement data of the five places, read from the page's own data files so that
// the paintings and the game never disagree: the living-backdrop table (animdata.js),
// the stage table and the hell data (stages.js).
#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace places {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct Pt {
  int x = 0, y = 0;
};
struct Piece {  // a living piece of a backdrop and its column in its picture
  int x, y, w, h, sx;
};
struct Band {
  int yMin = 0, yMax = 0;
};

struct Data {
  // Living backdrops.
  Rect curtain;
  int glassY = 0;
  std::vector<Rect> wins;
  Rect monitor;
  int monBase = 0;
  std::vector<Pt> leds;
  std::vector<std::vector<Pt>> drips;
  std::vector<Piece> falls, fires;
  int fallGrid = 3, fireGrid = 3;
  Rect lake;  // x0, y0, x1 - x0, y1 - y0
  Rect popcorn;  // x, y, w (h unused)
  std::vector<Rect> panes;
  std::vector<Pt> lampsC;
  std::vector<Rect> wanted;  // the corridor's wanted posters
  std::map<std::string, std::vector<Rect>> texts;
  // Stages.
  std::map<std::string, Band> bands;
  std::vector<Pt> hellTop;
  std::map<std::string, std::vector<Pt>> lamps;
  int stripY0 = 0, stripY1 = 0, grassY = 0;
  Pt arches;
  std::map<std::string, std::vector<Pt>> items;  // floor spots of pick-ups and ducks
  // Hell.
  std::vector<Pt> cells, glints;
  std::vector<std::array<int, 3>> hands;

  // Top of the walkable band at world x (the hell polyline, or yMin).
  double top(const std::string &id, double x) const;
};

Data loadData(const std::string &animdataJs, const std::string &stagesJs);
std::string readFile(const std::string &path);

}  // namespace places
