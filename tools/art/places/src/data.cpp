/*
 * Builds the scene Data from two script files. The animation file holds a JSON block between
 * ANIMDATA markers, parsed and copied field by field. The stage file is script, so each stage's
 * text is cut out by its id and single values are found by plain text search for their keys. A
 * HELLDATA block in the same file is parsed as JSON. Data::top then answers the floor height at a
 * point from what was loaded. Any missing file, stage or key throws std::runtime_error, so a load
 * either fills everything or fails.
 */
#include "data.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "json.hpp"

namespace places {

// Reads the whole file in binary mode; a file that cannot be opened throws instead of yielding an
// empty string.
std::string readFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

namespace {

// Takes a four-element array as x, y, w, h.
Rect rect(const Json &j) { return {j[0].i(), j[1].i(), j[2].i(), j[3].i()}; }
std::vector<Pt> points(const Json &j) {
  std::vector<Pt> v;
  for (const Json &p : j.arr) v.push_back({p[0].i(), p[1].i()});
  return v;
}
std::vector<Piece> pieces(const Json &j) {
  std::vector<Piece> v;
  for (const Json &p : j.arr) v.push_back({p["x"].i(), p["y"].i(), p["w"].i(), p["h"].i(), p["sx"].i()});
  return v;
}

// The stage table is script, not JSON: pick values out of one stage's text.
struct StageText {
  std::string s;
  // Returns the index just past the first occurrence of key anywhere in the stage's text, or
  // throws.
  size_t after(const std::string &key) const {
    size_t p = s.find(key);
    if (p == std::string::npos) throw std::runtime_error("stages.js: missing " + key);
    return p + key.size();
  }
  bool has(const std::string &key) const { return s.find(key) != std::string::npos; }
  // stoi skips leading spaces and stops at the first non-digit, so " 420, yMax" gives 420.
  int num(const std::string &key) const {
    size_t p = after(key);
    return std::stoi(s.substr(p));
  }
  // The bracketed value after `key` (balanced), read as JSON.
  Json array(const std::string &key) const {
    // Counts depth from the first '[' after the key, so nested arrays stay whole: for
    // "[[1,2],[3,4]]" the depth runs 1,2,1,2,1 and returns to 0 at the last bracket.
    size_t p = s.find('[', after(key));
    int depth = 0;
    for (size_t q = p; q < s.size(); ++q) {
      if (s[q] == '[') ++depth;
      if (s[q] == ']' && --depth == 0) return parseJson(s.substr(p, q - p + 1));
    }
    throw std::runtime_error("stages.js: unbalanced " + key);
  }
};

StageText stageText(const std::string &js, const std::string &id) {
  // Starting from b + 5 skips this stage's own "id: '", so e is the next stage's start; the last
  // stage ends at "const STORY", or else at the end of the text.
  size_t b = js.find("id: '" + id + "'");
  if (b == std::string::npos) throw std::runtime_error("stages.js: no stage " + id);
  size_t e = js.find("id: '", b + 5);
  if (e == std::string::npos) e = js.find("const STORY", b);
  return {js.substr(b, e == std::string::npos ? std::string::npos : e - b)};
}

}  // namespace

// Every stage but hell uses its band's yMin; hell interpolates along hellTop, clamped at both
// ends. With points (0,100) and (100,200), x = 25 gives 100 + 100*25/100 = 125.
double Data::top(const std::string &id, double x) const {
  if (id != "hell" || hellTop.empty()) return bands.at(id).yMin;
  if (x <= hellTop.front().x) return hellTop.front().y;
  for (size_t i = 1; i < hellTop.size(); ++i)
    if (x <= hellTop[i].x) {
      const Pt &a = hellTop[i - 1], &b = hellTop[i];
      return a.y + (b.y - a.y) * (x - a.x) / double(b.x - a.x);
    }
  return hellTop.back().y;
}

Data loadData(const std::string &animdataJs, const std::string &stagesJs) {
  Data d;
  Json a = parseJson(markedBlock(readFile(animdataJs), "ANIMDATA-BEGIN", "ANIMDATA-END"));
  const Json &c = a["curtain"];
  d.curtain = {c["x"].i(), c["y"].i(), c["w"].i(), c["h"].i()};
  d.glassY = a["glass"]["y"].i();
  for (const Json &w : a["glass"]["wins"].arr) d.wins.push_back(rect(w));
  const Json &m = a["monitor"];
  d.monitor = {m["x"].i(), m["y"].i(), m["w"].i(), m["h"].i()};
  d.monBase = m["base"].i();
  for (const Json &l : m["leds"].arr) d.leds.push_back({l[0].i(), l[1].i()});
  for (const Json &dr : a["drips"].arr) d.drips.push_back(points(dr["path"]));
  d.falls = pieces(a["falls"]["list"]);
  d.fallGrid = a["falls"]["grid"].i();
  d.fires = pieces(a["fire"]["list"]);
  d.fireGrid = a["fire"]["grid"].i();
  const Json &lk = a["lake"];
  // The file stores corners, while Rect holds width and height.
  d.lake = {lk["x0"].i(), lk["y0"].i(), lk["x1"].i() - lk["x0"].i(), lk["y1"].i() - lk["y0"].i()};
  d.popcorn = {a["popcorn"]["x"].i(), a["popcorn"]["y"].i(), a["popcorn"]["w"].i(), 0};
  for (const Json &p : a["panes"].arr) d.panes.push_back(rect(p));
  d.lampsC = points(a["lamps_c"]);
  for (const Json &r : a["wanted"].arr) d.wanted.push_back(rect(r));
  for (auto &[id, list] : a["texts"].obj)
    for (const Json &r : list.arr) d.texts[id].push_back(rect(r));

  std::string js = readFile(stagesJs);
  // Each of these stages must exist and have yMin, yMax and items; lamps are optional.
  for (const char *id : {"hospital", "graveyard", "hell", "funland", "corridor"}) {
    StageText st = stageText(js, id);
    d.bands[id] = {st.num("yMin:"), st.num("yMax:")};
    if (st.has("lamps:")) {
      // Searching only after "lamps:" ensures the "at:" array found belongs to the lamps.
      StageText l{st.s.substr(st.after("lamps:"))};
      d.lamps[id] = points(l.array("at:"));
    }
    StageText items{st.s.substr(st.after("items:"))};
    // Items are written as records ({ x: .., y: .. }); read their x and y in order.
    size_t p = 0;
    // Pairs each "x: " with the next "y: " after it; the search then continues from that y.
    while ((p = items.s.find("x: ", p)) != std::string::npos) {
      int x = std::stoi(items.s.substr(p + 3));
      size_t q = items.s.find("y: ", p);
      d.items[id].push_back({x, std::stoi(items.s.substr(q + 3))});
      p = q;
    }
  }
  StageText hosp = stageText(js, "hospital");
  // y0 and y1 are searched only in text after "strip:", so the same keys elsewhere in the stage
  // are not picked up.
  d.stripY0 = StageText{hosp.s.substr(hosp.after("strip:"))}.num("y0:");
  d.stripY1 = StageText{hosp.s.substr(hosp.after("strip:"))}.num("y1:");
  StageText grave = stageText(js, "graveyard");
  d.grassY = StageText{grave.s.substr(grave.after("grass:"))}.num("y:");
  StageText fg{grave.s.substr(grave.after("fg:"))};
  // The first x: and y: after "fg:" give the arches' position.
  d.arches = {fg.num("x:"), fg.num("y:")};
  d.hellTop = points(stageText(js, "hell").array("top:"));

  // The hell data is a JSON block inside the stage script, cut out by its markers.
  Json h = parseJson(markedBlock(js, "HELLDATA-BEGIN", "HELLDATA-END"));
  d.cells = points(h["cells"]);
  d.glints = points(h["glints"]);
  for (const Json &t : h["hands"].arr) d.hands.push_back({t[0].i(), t[1].i(), t[2].i()});
  return d;
}

}  // namespace places
