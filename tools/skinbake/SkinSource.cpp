/*
 * Reads the skin's two text files line by line, the first word of each line choosing what the rest
 * means, and draws the gradients into a bitmap. ReadGradients gathers stops for the gradient begun
 * last and makes sure that none lacks alpha or colour; WriteGradientBitmap relies on this when it
 * samples them at each column. ReadPanels works the same way but fills the renderer's own panel
 * list directly. Blank lines and lines starting with # are skipped, and the first bad line ends
 * the reading through Fail.
 */
#include "skinbake/SkinSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "imaging/BmpFile.h"

namespace skinbake {
namespace {

bool Fail(const std::string& path, int line, const std::string& why) {
  std::fprintf(stderr, "skinbake: %s:%d: %s\n", path.c_str(), line, why.c_str());
  return false;
}

// Reads distance:value words up to the end of the line, adding to what `out` already holds. With
// hex false, "-4:0 2:255" gives the stops (-4, 0) and (2, 255). A gradient may spread its stops
// over several lines, as long as the distances go on rising.
bool ParseStops(std::istringstream& in, bool hex, std::vector<Stop>& out) {
  std::string token;
  while (in >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    const float d = std::strtof(token.c_str(), &end);
    // The number must end exactly at the colon, so "3x:10" is refused.
    if (end != token.c_str() + colon) return false;
    const unsigned long v = std::strtoul(token.c_str() + colon + 1, &end, hex ? 16 : 10);
    if (*end || (!hex && v > 255) || v > 0xFFFFFF) return false;
    // Strictly rising distances keep the division in Sample away from zero and let it search from
    // the front.
    if (!out.empty() && d <= out.back().distance) return false;
    out.push_back({d, unsigned(v)});
  }
  return !out.empty();
}

// The profile's channel at a distance: linear between stops, held past the ends.
float Sample(const std::vector<Stop>& stops, float d, int shift) {
  // The shift picks one byte of the value: for 0xRRGGBB, 16 is red, 8 green and 0 blue. Alpha
  // stops use 0.
  auto channel = [&](const Stop& s) { return float((s.value >> shift) & 0xFF); };
  if (d <= stops.front().distance) return channel(stops.front());
  for (size_t i = 1; i < stops.size(); ++i)
    if (d <= stops[i].distance) {
      // With stops 0:100 and 4:200, d = 1 gives t = 0.25 and the result 125.
      const float t = (d - stops[i - 1].distance) / (stops[i].distance - stops[i - 1].distance);
      return channel(stops[i - 1]) + t * (channel(stops[i]) - channel(stops[i - 1]));
    }
  return channel(stops.back());
}

// The position in the table is the corner code stored in a panel point, so reordering the names
// changes what is stored. Unknown names give -1.
int CornerOf(const std::string& name) {
  static const char* const kNames[] = {"Sharp", "Bevel", "Round", "RoundSml"};
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) return i;
  return -1;
}

// Adds bits to those already set. Names ahead of an unknown one have taken effect by the time
// false is returned.
bool FlagsOf(const std::string& list, uint32_t& flags) {
  std::istringstream in(list);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (name == "DropShadow") flags |= PANEL_DROP_SHADOW;
    else if (name == "Obscure") flags |= PANEL_OBSCURE;
    else if (name == "Portrait") flags |= PANEL_PORTRAIT_PASS;
    else if (name == "Centre") flags |= PANEL_CENTRE;
    else if (name == "Vertical") flags |= PANEL_VERTICAL;
    else return false;
  }
  return true;
}

}  // namespace

bool ReadGradients(const std::string& path, std::vector<Gradient>& out) {
  std::ifstream file(path);
  if (!file) return Fail(path, 0, "cannot be read");
  std::string line;
  for (int n = 1; std::getline(file, line); ++n) {
    // Files with CRLF line ends leave a '\r' that getline keeps; it would otherwise stick to the
    // last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "gradient") {
      Gradient g;
      // The number must equal the count read so far, which makes a gradient's index in the list
      // its number and fixes its rows in the picture. This needs `out` to be empty at the start.
      if (!(in >> g.number) || g.number != int(out.size())) return Fail(path, n, "gradients are numbered 0, 1, 2 ...");
      out.push_back(g);
    } else if ((word == "alpha" || word == "colour") && !out.empty()) {
      if (!ParseStops(in, word == "colour", word == "alpha" ? out.back().alpha : out.back().colour))
        return Fail(path, n, "stops are distance:value with rising distances");
    } else {
      return Fail(path, n, "unknown line");
    }
  }
  // Checked only after the last line, since stops may follow their heading on any later line.
  // Sample reads front() and back() and needs at least one stop.
  for (const Gradient& g : out)
    if (g.alpha.empty() || g.colour.empty()) return Fail(path, 0, "gradient " + std::to_string(g.number) + " lacks stops");
  return !out.empty() || Fail(path, 0, "no gradients");
}

bool WriteGradientBitmap(const std::vector<Gradient>& gradients, const char* path) {
  BmpFile bmp;
  const int32_t height = int32_t(gradients.size()) * 3;
  bmp.Allocate(kGradientWidth, height);
  // The columns run from d = -31.5 at c = 0 to 31.5 at c = 63; c = 32 gives 0.5.
  const int centre = kGradientWidth / 2;
  for (size_t g = 0; g < gradients.size(); ++g)
    for (int row = 0; row < 3; ++row) {
      // Rows from the top of the picture; the file holds the bottom row first.
      uint8_t* px = bmp.mPixels + int64_t(height - 1 - int32_t(g * 3 + size_t(row))) * bmp.mRowBytes;
      for (int c = 0; c < kGradientWidth; ++c, px += 3) {
        // Column centre is the first ring inside the outline, centre - 1 the
        // first ring outside.
        const float d = float(c - centre) + 0.5f;
        if (row == 0) {
          px[0] = uint8_t(std::lround(Sample(gradients[g].alpha, d, 0)));
          px[1] = px[2] = 0;
        } else {
          // The file stores blue, green, red, hence the shifts 0, 8, 16. Interpolating between
          // bytes stays within 0..255, so the casts do not wrap.
          px[0] = uint8_t(std::lround(Sample(gradients[g].colour, d, 0)));
          px[1] = uint8_t(std::lround(Sample(gradients[g].colour, d, 8)));
          px[2] = uint8_t(std::lround(Sample(gradients[g].colour, d, 16)));
        }
      }
    }
  return bmp.Save(path);
}

// Panels enter the renderer as they are read, so a failure halfway leaves the earlier ones in its
// list.
bool ReadPanels(const std::string& path, GUIRenderer& gui) {
  std::ifstream file(path);
  if (!file) return Fail(path, 0, "cannot be read");
  std::string line;
  GuiPanel* panel = nullptr;
  for (int n = 1; std::getline(file, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "panel") {
      std::string name, type;
      if (!(in >> name >> type)) return Fail(path, n, "panel NAME TYPE ...");
      panel = gui.AddPanel();
      panel->name = name;
      // The index in kPanelTypeNames becomes the type, so the table must keep the order of the
      // PANEL_ type constants, PANEL_POLY among them.
      const auto t = std::find_if(std::begin(kPanelTypeNames), std::end(kPanelTypeNames),
                                  [&](const char* s) { return type == s; });
      if (t == std::end(kPanelTypeNames)) return Fail(path, n, "unknown type " + type);
      panel->type = uint32_t(t - std::begin(kPanelTypeNames));
      std::string key, value;
      // Each value is one word, so a flags list has commas but no spaces. "gradient" and "symbol"
      // fill the same field, and the later one wins.
      while (in >> key >> value) {
        if (key == "gradient" || key == "symbol") panel->styleNumber = std::atoi(value.c_str());
        else if (key == "font") panel->font = std::atoi(value.c_str());
        else if (key == "colour") panel->colour = std::atoi(value.c_str());
        else if (key != "flags" || !FlagsOf(value, panel->flags)) return Fail(path, n, "unknown setting " + key);
      }
    } else if (!panel) {
      return Fail(path, n, "a panel line comes first");
    } else if (word == "rect") {
      int x0, y0, x1, y1;
      if (!(in >> x0 >> y0 >> x1 >> y1)) return Fail(path, n, "rect X0 Y0 X1 Y1 [corners]");
      // Corners left out stay 0, which is "Sharp". The four go round the outline from (x0, y0) by
      // way of (x1, y0).
      int corners[4] = {0, 0, 0, 0};
      std::string c;
      for (int i = 0; i < 4 && in >> c; ++i)
        if ((corners[i] = CornerOf(c)) < 0) return Fail(path, n, "unknown corner " + c);
      panel->points.push_back({x0, y0, corners[0]});
      panel->points.push_back({x1, y0, corners[1]});
      panel->points.push_back({x1, y1, corners[2]});
      panel->points.push_back({x0, y1, corners[3]});
      // Rectangles of the other types are their first two points.
      if (panel->type != PANEL_POLY) panel->points = {{x0, y0, 0}, {x1, y1, 0}};
    } else if (word == "point") {
      PanelPoint p;
      // Stays "Sharp" when the line has no third word, because a read at the end of the line
      // leaves the string unchanged.
      std::string c = "Sharp";
      if (!(in >> p.x >> p.y)) return Fail(path, n, "point X Y [corner]");
      in >> c;
      if ((p.corner = CornerOf(c)) < 0) return Fail(path, n, "unknown corner " + c);
      panel->points.push_back(p);
    } else if (word == "text") {
      // Skips the blanks after the keyword, then takes the rest of the line with its inner spaces.
      std::getline(in >> std::ws, panel->text);
    } else {
      return Fail(path, n, "unknown line");
    }
  }
  return gui.PanelCount() > 0 || Fail(path, 0, "no panels");
}

}  // namespace skinbake
