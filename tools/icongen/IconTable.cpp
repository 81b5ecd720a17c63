/*
 * Reads an icon table line by line and builds the list of icons from it. ParseIconTable decides
 * whether a line sets a colour, a style, a def or an icon and points `open` at the drawing it
 * starts; Shapes splits the text at ";" and Shape1 appends each part to that drawing as painter
 * shapes. Colours, defs and the current style are kept in Parser and act only on the lines below
 * them, so the order of the table matters. The first failure stops the parse with a message naming
 * source and line.
 */
#include "icongen/IconTable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "icongen/StrokeFont.h"

namespace icongen {

namespace {

using texgen::Colour;

struct Parser {
  std::map<std::string, Colour> colours;
  std::map<std::string, Drawing> defs;
  Drawing style;
  std::string source;
  int line = 0;
  std::string error;

  // Keeps the first message only, so a caller may add a general one after a more exact one was
  // stored. Returns false so that it can stand in a return statement.
  bool Fail(const std::string& what) {
    if (error.empty()) error = source + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  // Splits at white space, but a token that starts with a quote runs to the closing quote, spaces
  // included. The quotes stay on the token, which is how Shape1 tells a text from a number.
  // Without a closing quote the token takes the rest of the string.
  static std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i >= s.size()) break;
      if (s[i] == '"') {
        const size_t end = s.find('"', i + 1);
        out.push_back(s.substr(i, end == std::string::npos ? std::string::npos : end - i + 1));
        i = end == std::string::npos ? s.size() : end + 1;
        continue;
      }
      const size_t start = i;
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back(s.substr(start, i - start));
    }
    return out;
  }

  // The whole token must be used up by strtof: "12" passes, "12px" and an empty token do not.
  static bool Number(const std::string& t, float& v) {
    char* end = nullptr;
    v = std::strtof(t.c_str(), &end);
    return !t.empty() && end && *end == 0;
  }

  // For "clear" only `cut` is set and `c` keeps its old value. A "#" token of another length falls
  // through to the lookup by name.
  bool ColourOf(const std::string& t, Colour& c, bool& cut) {
    cut = t == "clear";
    if (cut) return true;
    if (!t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9)) {
      const unsigned long v = std::strtoul(t.c_str() + 1, nullptr, 16);
      const bool alpha = t.size() == 9;
      // With eight digits the alpha is the lowest byte and is shifted out first: "#ff800040" gives
      // rgb 0xff8000, so red 1, green 128/255, blue 0 and alpha 64/255.
      const unsigned long rgb = alpha ? v >> 8 : v;
      c = {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255,
           alpha ? float(v & 255) / 255 : 1.0f};
      return true;
    }
    auto it = colours.find(t);
    if (it == colours.end()) return Fail("unknown colour \"" + t + "\"");
    c = it->second;
    return true;
  }

  // One shape: its kind, numbers, then (but for "use") a colour.
  bool Shape1(const std::string& text, Drawing& to) {
    std::vector<std::string> t = Tokens(text);
    // An empty part is no error, so a trailing ";" or an empty body is allowed.
    if (t.empty()) return true;
    const std::string kind = t[0];
    if (kind == "use") {
      float dx = 0, dy = 0, s = 1;
      if (t.size() != 5 || !Number(t[2], dx) || !Number(t[3], dy) || !Number(t[4], s)) {
        return Fail("use NAME dx dy scale");
      }
      // The def is copied as it stands now: it must come earlier in the table, and defining it
      // again later leaves this copy alone.
      auto it = defs.find(t[1]);
      if (it == defs.end()) return Fail("no drawing \"" + t[1] + "\"");
      AppendMoved(to, it->second, dx, dy, s);
      return true;
    }
    std::vector<float> n;
    std::string quoted;
    size_t i = 1;
    // Stops before the last token, which is kept for the colour. In "circle 64 64 20 red" the loop
    // reads the three numbers and t.back() is "red"; if the colour is forgotten, "20" is looked up
    // as one.
    for (; i + 1 < t.size(); ++i) {
      float v;
      if (t[i][0] == '"') {
        quoted = t[i].substr(1, t[i].size() >= 2 ? t[i].size() - 2 : 0);
        continue;
      }
      if (!Number(t[i], v)) return Fail("\"" + t[i] + "\" is not a number in \"" + text + "\"");
      n.push_back(v);
    }
    if (i >= t.size()) return Fail("\"" + text + "\" has no colour");
    Shape s;
    bool cut = false;
    if (!ColourOf(t.back(), s.colour, cut)) return false;
    s.cut = cut;
    // Counts the numbers only, not the colour or a quoted text. It must pass before n is indexed
    // below.
    auto need = [&](size_t count) {
      return n.size() == count || Fail(kind + " takes " + std::to_string(count) + " numbers");
    };
    auto pt = [&](size_t k) { return Point{n[k], n[k + 1]}; };
    if (kind == "circle" || kind == "glow") {
      if (!need(3)) return false;
      s.kind = kind == "circle" ? ShapeKind::Circle : ShapeKind::Glow;
      s.points = {pt(0)}, s.sizes = {n[2]};
    } else if (kind == "ring") {
      if (!need(4)) return false;
      s.kind = ShapeKind::Ring, s.points = {pt(0)}, s.sizes = {n[2], n[3]};
    } else if (kind == "ellipse") {
      if (!need(4)) return false;
      s.kind = ShapeKind::Ellipse, s.points = {pt(0)}, s.sizes = {n[2], n[3]};
    } else if (kind == "box") {
      if (n.size() != 4 && n.size() != 5) return Fail("box takes 4 or 5 numbers");
      s.kind = ShapeKind::Box, s.points = {pt(0), pt(2)}, s.sizes = {n.size() == 5 ? n[4] : 0.0f};
    } else if (kind == "poly") {
      if (n.size() < 6 || n.size() % 2) return Fail("poly takes three or more points");
      s.kind = ShapeKind::Poly;
      for (size_t k = 0; k < n.size(); k += 2) s.points.push_back(pt(k));
    } else if (kind == "line") {
      // The width comes first, so the count is odd. Three numbers give a single point, which
      // Distance measures as a round dot.
      if (n.size() < 3 || n.size() % 2 == 0) return Fail("line takes a width and points");
      s.kind = ShapeKind::Line, s.sizes = {n[0]};
      for (size_t k = 1; k < n.size(); k += 2) s.points.push_back(pt(k));
    } else if (kind == "arc") {
      if (!need(6)) return false;
      // Radius and width go into sizes, which AppendMoved scales; the angles are kept apart
      // because scaling must not change them.
      s.kind = ShapeKind::Arc, s.points = {pt(0)}, s.sizes = {n[2], n[5]}, s.angle0 = n[3], s.angle1 = n[4];
    } else if (kind == "ngon" || kind == "star") {
      const bool star = kind == "star";
      if (!need(star ? 6 : 5)) return false;
      const float r1 = n[2], r2 = star ? n[3] : n[2];
      const int corners = int(n[star ? 4 : 3]);
      const float turn = n[star ? 5 : 4];
      if (corners < 3) return Fail(kind + " needs three corners or more");
      s.kind = ShapeKind::Poly;
      const int steps = star ? corners * 2 : corners;
      for (int k = 0; k < steps; ++k) {
        // Taking off 90 degrees moves the first corner from three o'clock to twelve. A star with n
        // = 5 and turn 0 has ten steps of 36 degrees: k = 0 lies at -90 on r1, k = 1 at -54 on r2,
        // and so on in turn.
        const float a = (turn - 90.0f + 360.0f * float(k) / float(steps)) / 57.29578f;
        const float r = star && (k % 2) ? r2 : r1;
        s.points.push_back({n[0] + std::cos(a) * r, n[1] + std::sin(a) * r});
      }
    } else if (kind == "oval") {
      // An ellipse outline turned by `turn` degrees, as a closed stroke.
      if (!need(6)) return false;
      s.kind = ShapeKind::Line, s.sizes = {n[5]};
      const float turn = n[4] / 57.29578f;
      // 49 points in steps of 7.5 degrees; the last falls on the first, which closes the stroke.
      for (int k = 0; k <= 48; ++k) {
        const float a = 6.2831853f * float(k) / 48.0f;
        const float x = std::cos(a) * n[2], y = std::sin(a) * n[3];
        s.points.push_back(
            {n[0] + x * std::cos(turn) - y * std::sin(turn), n[1] + x * std::sin(turn) + y * std::cos(turn)});
      }
    } else if (kind == "text") {
      if (!need(4)) return false;
      if (quoted.empty()) return Fail("text needs a quoted text");
      // Checked here because AppendText passes over a character without a glyph and reports
      // nothing.
      for (char c : quoted)
        if (!HasGlyph(c)) return Fail(std::string("no glyph for '") + c + "'");
      // Collected apart so that `cut` is set on the new strokes and not on shapes already in `to`.
      // AppendText has finished each stroke, so this branch returns before the Finish below.
      Drawing strokes;
      AppendText(strokes, quoted, n[0], n[1], n[2], n[3], s.colour);
      for (Shape& k : strokes) k.cut = cut;
      to.insert(to.end(), strokes.begin(), strokes.end());
      return true;
    } else {
      return Fail("unknown shape \"" + kind + "\"");
    }
    // Paint skips shapes by their bounds, so these must be filled once points and sizes are final.
    s.Finish();
    to.push_back(std::move(s));
    return true;
  }

  bool Shapes(const std::string& text, Drawing& to) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ';'))
      if (!Shape1(part, to)) return false;
    return true;
  }
};

// Also strips "\r", so lines with Windows endings read the same. A blank line comes back empty.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

// Icons are added to what the vector already holds, and those read before a failure stay in it.
bool ParseIconTable(const std::string& text, const std::string& source, std::vector<IconDef>& icons,
                    std::string& error) {
  Parser p;
  p.source = source;
  std::stringstream in(text);
  std::string raw;
  Drawing* open = nullptr;  // where indented lines go
  while (std::getline(in, raw)) {
    ++p.line;
    const std::string line = Trim(raw);
    // Tested before `open` is touched, so blank lines and comments may stand between an icon and
    // its indented lines.
    if (line.empty() || line[0] == '#') continue;
    // Looks at the raw line, since Trim has removed the indent from the other.
    if (std::isspace(static_cast<unsigned char>(raw[0]))) {
      if (!open) return (error = source + ":" + std::to_string(p.line) + ": indented line without an icon"), false;
      if (!p.Shapes(line, *open)) return (error = p.error), false;
      continue;
    }
    open = nullptr;
    if (line.rfind("colour ", 0) == 0) {
      std::vector<std::string> t = Parser::Tokens(line);
      bool cut = false;
      texgen::Colour c;
      // A colour may be given by the name of an earlier one, but "clear" is refused because it has
      // no value to store.
      if (t.size() != 3 || !p.ColourOf(t[2], c, cut) || cut) {
        p.Fail("colour NAME #rrggbb");
        return (error = p.error), false;
      }
      p.colours[t[1]] = c;
      continue;
    }
    const size_t colon = line.find(':');
    // Must come before the check for a colon, which this line does not have.
    if (line == "style none") {
      p.style.clear();
      continue;
    }
    if (colon == std::string::npos) {
      p.Fail("no \":\" in \"" + line + "\"");
      return (error = p.error), false;
    }
    const std::vector<std::string> head = Parser::Tokens(line.substr(0, colon));
    const std::string body = line.substr(colon + 1);
    if (head.size() == 1 && head[0] == "style") {
      p.style.clear();
      open = &p.style;
    } else if (head.size() == 2 && head[0] == "def") {
      // The entry is emptied first, so a repeated def replaces the old drawing. Map entries do not
      // move, so the pointer holds while indented lines follow.
      open = &p.defs[head[1]];
      open->clear();
    } else if (!head.empty() && head.size() <= 2) {
      IconDef icon;
      icon.line = p.line;
      icon.name = head[0];
      const size_t at = icon.name.find('@');
      if (at != std::string::npos) {
        // "NAME@2x1" gives spanX 2 and spanY 1; the name is then cut at the "@".
        if (std::sscanf(icon.name.c_str() + at + 1, "%dx%d", &icon.spanX, &icon.spanY) != 2 || icon.spanX < 1 ||
            icon.spanY < 1) {
          p.Fail("span NAME@WxH");
          return (error = p.error), false;
        }
        icon.name.resize(at);
      }
      if (head.size() == 2) {
        if (head[1] != "soft") {
          p.Fail("unknown option \"" + head[1] + "\"");
          return (error = p.error), false;
        }
        icon.soft = true;
      }
      // The style is copied in first, so it lies under the icon's own shapes, and a "clear" shape
      // of the icon cuts through it too. Later style lines do not reach this copy.
      icon.drawing = p.style;
      icons.push_back(std::move(icon));
      // Taken after push_back, which may move the vector's elements. The next line without an
      // indent resets it before another icon can be added.
      open = &icons.back().drawing;
    } else {
      p.Fail("cannot read \"" + line + "\"");
      return (error = p.error), false;
    }
    if (!p.Shapes(body, *open)) return (error = p.error), false;
  }
  return true;
}

// Reads the whole file and uses its path as the source in messages. An empty file gives no icons
// and no error.
bool LoadIconTable(const std::string& path, std::vector<IconDef>& icons, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  return ParseIconTable(all.str(), path, icons, error);
}

}  // namespace icongen
