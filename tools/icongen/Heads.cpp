// The portrait heads: stylised head-and-shoulders figures, one look per
// officer (AI, doctor, soldier, engineer, researcher, scavenger, each with a
// second officer "-R"), moods by suffix ("-s" smiling, plain calm, "-a"
// alarmed, "-W" wounded), three frames of each faction's envoy for the
// cross-fade, the skull, the frost overlay, the pictures the pages show
// from the same folder.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "icongen/IconSheet.h"
#include "icongen/Painter.h"
#include "icongen/Parallel.h"
#include "texgen/TexGen.h"

namespace icongen {

namespace {

using texgen::Colour;

// Many shapes below use fixed pixel numbers, such as 128 for the centre of the skull, which fit a
// 256-pixel square and do not follow this constant.
constexpr int kSize = kHeadPixels;
constexpr float kMid = kSize / 2.0f;

const Colour kInk{0.10f, 0.08f, 0.08f, 1};
const Colour kWhite{0.95f, 0.94f, 0.90f, 1};

enum class Mood { Smile, Calm, Alarm, Wounded };

// The look tables fill this struct by position, so a new field belongs at the end; anywhere else
// it would shift the values in those lists.
struct Look {
  Colour backTop, backBottom;  // the portrait's backdrop
  // hair also colours the helmet, hard hat or hood, and the brows are mixed from it. trim colours
  // the collar wedge, the badge, the visor's slit and the crown.
  Colour suit, trim, skin, hair;
  int hat = 0;    // 0 hair, 1 helmet, 2 hard hat, 3 hood, 4 cap with goggles, 5 visor, 6 crown, 7 long hair
  int badge = 0;  // chest insignia: 0 none, 1 cross, 2 star, 3 gear, 4 flask, 5 claw
  // A machine head is drawn by its own branch of Figure, which never reads skin, hair or hat.
  bool machine = false;
  Colour eyes{0.12f, 0.10f, 0.10f, 1};
};

// Splits 0xRRGGBB into bytes and scales each to 0..1, with alpha 1: 0x3a4048 gives 58, 64 and 72
// over 255, about 0.23, 0.25 and 0.28.
Colour Hex(unsigned rgb) {
  return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, 1};
}

// Sets every pixel of the canvas, so it has to run before Paint or it would wipe out the figure.
void Backdrop(texgen::Canvas& c, const Look& look, uint32_t seed) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float r = std::hypot(u - 0.5f, v - 0.42f);
      // r is measured from a point a little above the centre, about where the head sits. There the
      // mix is 0.42 * 0.8 = 0.34; at the middle of the bottom edge it is 0.8 + 0.35, clamped to a
      // full backBottom.
      Colour p = texgen::Mix(look.backTop, look.backBottom, texgen::Clamp01(v * 0.8f + r * 0.6f));
      const float n = texgen::TileFbm(u, v, 4, 3, seed) - 0.5f;
      // A vignette: with n at 0, black sets in at r = 0.17 and reaches about 0.54 in the bottom
      // corners, where r is 0.77. The noise term makes that edge uneven.
      p = texgen::Mix(p, {0, 0, 0, 1}, texgen::Clamp01(r * 0.9f - 0.15f + n * 0.2f));
      c.At(x, y) = p;
    }
  }
}

// Appends the insignia at a fixed spot on the chest, which unlike the head does not move with the
// frame. Number 0 and unknown numbers fall to the default and add nothing.
void AddBadge(Drawing& d, int badge, Colour colour) {
  const float x = 170, y = 214;
  switch (badge) {
    case 1:
      d.push_back(MakeBox(x - 5, y - 15, x + 5, y + 15, 2, colour));
      d.push_back(MakeBox(x - 15, y - 5, x + 15, y + 5, 2, colour));
      break;
    case 2: {
      std::vector<Point> star;
      // Ten corners 36 degrees apart alternate between radius 17 and 7, which makes five tips.
      // With y pointing down, -90 degrees is straight up, so k = 0 gives the top tip at (170,
      // 197).
      for (int k = 0; k < 10; ++k) {
        const float a = (-90.0f + 36.0f * k) / 57.29578f, r = k % 2 ? 7.0f : 17.0f;
        star.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
      }
      d.push_back(MakePoly(star, colour));
      break;
    }
    case 3:
      d.push_back(MakeCircle(x, y, 15, colour));
      for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * k / 57.29578f;
        d.push_back(MakeLine(7, {{x, y}, {x + std::cos(a) * 19, y + std::sin(a) * 19}}, colour));
      }
      // Has to follow the teeth, which all start at the centre and would cover the hub.
      d.push_back(Cut(MakeCircle(x, y, 6, colour)));
      break;
    case 4:
      d.push_back(MakePoly(
          {{x - 5, y - 18}, {x + 5, y - 18}, {x + 5, y - 6}, {x + 15, y + 14}, {x - 15, y + 14}, {x - 5, y - 6}},
          colour));
      break;
    case 5:
      for (int k = -1; k <= 1; ++k)
        d.push_back(MakeLine(5, {{x + k * 9.0f - 4, y - 16}, {x + k * 9.0f + 4, y + 16}}, colour));
      break;
    default:
      break;
  }
}

// The upper half of an ellipse, for helmets and hats.
Shape Dome(float cx, float cy, float rx, float ry, Colour c) {
  // Walks from 180 to 360 degrees in 24 steps of 7.5. Since y grows downwards, the negative sine
  // there arches the points upwards: k = 12 is 270 degrees, the top at (cx, cy - ry).
  std::vector<Point> points;
  for (int k = 0; k <= 24; ++k) {
    const float a = (180.0f + 7.5f * k) / 57.29578f;
    points.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
  }
  return MakePoly(points, c);
}

// Head and shoulders; `frame` nudges the envoys' three frames apart.
Drawing Figure(const Look& look, Mood mood, int frame) {
  // Later shapes cover earlier ones, so the list is built from back to front: shoulders, neck,
  // back hair, head, face, headgear, badge.
  Drawing d;
  // Frame 1 is the centred one; 0 puts the head 3 pixels to the left and 2 puts it 3 to the right,
  // while the shoulders stay put.
  const float hx = kMid + (frame - 1) * 3.0f, hy = 112;
  // Shoulders and neck.
  d.push_back(MakeEllipse(kMid, 262, 118, 78, look.suit));
  d.push_back(MakePoly({{kMid - 40, 186}, {kMid + 40, 186}, {kMid, 232}}, look.trim));
  d.push_back(MakeBox(hx - 20, 150, hx + 20, 196, 10, look.machine ? Hex(0x5c6670) : look.skin));
  if (look.machine) {
    d.push_back(MakeBox(hx - 52, 52, hx + 52, 170, 26, Hex(0x9aa6b2)));
    d.push_back(MakeBox(hx - 40, 76, hx + 40, 140, 16, Hex(0x1c2630)));
    // Only the part above 0.75 counts: frames 0, 1 and 2 mix 0, 10 and 20 % white into the left
    // eye, while the right one keeps its colour.
    const float glow = 0.75f + 0.1f * frame;
    d.push_back(MakeEllipse(hx - 18, 104, 10, 7, texgen::Mix(look.eyes, {1, 1, 1, 1}, glow - 0.75f)));
    d.push_back(MakeEllipse(hx + 18, 104, 10, 7, look.eyes));
    if (mood == Mood::Smile) d.push_back(MakeArc(hx, 116, 16, 30, 150, 4, look.eyes));
    if (mood == Mood::Calm) d.push_back(MakeLine(4, {{hx - 14, 126}, {hx + 14, 126}}, look.eyes));
    if (mood == Mood::Alarm) d.push_back(MakeBox(hx - 10, 120, hx + 10, 132, 4, look.eyes));
    d.push_back(MakeLine(5, {{hx + 40, 56}, {hx + 58, 24}}, Hex(0x5c6670)));
    d.push_back(MakeCircle(hx + 58, 22, 6, look.eyes));
    AddBadge(d, look.badge, look.trim);
    return d;
  }
  // Hair behind the head.
  if (look.hat == 0) d.push_back(MakeEllipse(hx, hy - 8, 58, 66, look.hair));
  if (look.hat == 3) d.push_back(MakeEllipse(hx, hy - 4, 70, 84, look.hair));
  if (look.hat == 7) {
    d.push_back(MakeEllipse(hx, hy - 8, 60, 68, look.hair));
    d.push_back(MakeBox(hx - 62, hy - 10, hx - 26, hy + 92, 16, look.hair));
    d.push_back(MakeBox(hx + 26, hy - 10, hx + 62, hy + 92, 16, look.hair));
  }
  d.push_back(MakeEllipse(hx, hy, 48, 60, look.skin));
  d.push_back(MakeEllipse(hx - 48, hy + 4, 9, 14, look.skin));
  d.push_back(MakeEllipse(hx + 48, hy + 4, 9, 14, look.skin));
  // Eyes, brows and mouth by mood.
  const float ey = hy - 2;
  // Frame 2 narrows the eyes to less than half their height; the monk's picture, also drawn with
  // frame 2, gets them too.
  const float blink = frame == 2 ? 2.5f : 6.0f;
  d.push_back(MakeEllipse(hx - 18, ey, 7, blink, look.eyes));
  d.push_back(MakeEllipse(hx + 18, ey, 7, blink, look.eyes));
  const Colour brow = texgen::Mix(look.hair, kInk, 0.4f);
  // A positive tilt lifts the brows' outer ends and lowers the inner ones. Alarm's 7 puts them at
  // ey - 23 and ey - 7, a steep slant; Smile's -3 gives ey - 13 and ey - 17, raised in the middle.
  const float tilt = mood == Mood::Alarm ? 7.0f : mood == Mood::Smile ? -3.0f : 0.0f;
  d.push_back(MakeLine(5, {{hx - 30, ey - 16 - tilt}, {hx - 8, ey - 14 + tilt}}, brow));
  d.push_back(MakeLine(5, {{hx + 8, ey - 14 + tilt}, {hx + 30, ey - 16 - tilt}}, brow));
  d.push_back(MakeLine(5, {{hx, ey + 6}, {hx - 5, ey + 24}, {hx + 3, ey + 26}}, texgen::Mix(look.skin, kInk, 0.35f)));
  const Colour lips = texgen::Mix(look.skin, Hex(0x802828), 0.6f);
  switch (mood) {
    case Mood::Smile:
      // Arc angles are in degrees with y down, so 20 to 160 is the lower part of the circle, a
      // smile; the wounded mouth takes 220 to 320, the upper part, and turns down.
      d.push_back(MakeArc(hx, ey + 28, 18, 20, 160, 5, lips));
      break;
    case Mood::Calm:
      d.push_back(MakeLine(5, {{hx - 14, ey + 40}, {hx + 14, ey + 40}}, lips));
      break;
    case Mood::Alarm:
      d.push_back(MakeEllipse(hx, ey + 42, 9, 11, kInk));
      break;
    case Mood::Wounded:
      d.push_back(MakeArc(hx, ey + 52, 16, 220, 320, 5, lips));
      d.push_back(MakeLine(14, {{hx - 50, hy - 40}, {hx + 50, hy - 22}}, kWhite));
      d.push_back(MakeCircle(hx + 20, hy - 28, 6, Hex(0xb03030)));
      d.push_back(MakeBox(hx + 22, ey + 16, hx + 40, ey + 24, 3, Hex(0xe8d8b0)));
      break;
  }
  // Headgear in front.
  switch (look.hat) {
    case 0:
    case 7:
      d.push_back(MakeEllipse(hx, hy - 50, 50, 22, look.hair));
      break;
    case 1:
      d.push_back(Dome(hx, hy - 28, 60, 52, look.hair));
      // The band lies across hy - 28, where the dome ends, and hides its flat lower edge.
      d.push_back(MakeBox(hx - 62, hy - 34, hx + 62, hy - 24, 4, texgen::Mix(look.hair, kInk, 0.3f)));
      break;
    case 2:
      d.push_back(Dome(hx, hy - 30, 56, 50, look.hair));
      d.push_back(MakeBox(hx - 70, hy - 34, hx + 70, hy - 24, 5, look.hair));
      d.push_back(MakeBox(hx - 8, hy - 80, hx + 8, hy - 34, 4, texgen::Mix(look.hair, kWhite, 0.3f)));
      break;
    case 3:
      d.push_back(MakeArc(hx, hy, 60, 180, 360, 18, look.hair));
      break;
    case 4:
      d.push_back(MakeEllipse(hx, hy - 50, 50, 22, look.hair));
      d.push_back(MakeBox(hx - 46, hy - 50, hx + 46, hy - 34, 6, Hex(0x3a4048)));
      d.push_back(MakeEllipse(hx - 20, hy - 42, 14, 11, Hex(0x9fe8ff)));
      d.push_back(MakeEllipse(hx + 20, hy - 42, 14, 11, Hex(0x9fe8ff)));
      break;
    case 5:
      // The dome comes down over the brows, and the slit from hy - 18 to hy + 6 hides the eyes
      // around hy - 2, so only the mouth still shows the mood.
      d.push_back(Dome(hx, hy - 10, 58, 70, look.hair));
      d.push_back(MakeBox(hx - 44, hy - 18, hx + 44, hy + 6, 8, look.trim));
      break;
    case 6:
      d.push_back(MakeEllipse(hx, hy - 50, 50, 22, look.hair));
      d.push_back(MakePoly({{hx - 44, hy - 44},
                            {hx - 50, hy - 96},
                            {hx - 24, hy - 70},
                            {hx, hy - 104},
                            {hx + 24, hy - 70},
                            {hx + 50, hy - 96},
                            {hx + 44, hy - 44}},
                           look.trim));
      d.push_back(MakeCircle(hx, hy - 60, 7, Hex(0xd8433a)));
      break;
    default:
      break;
  }
  AddBadge(d, look.badge, look.trim);
  return d;
}

// A role other than the four tested gets the Scav look. The lists give, in order, the two backdrop
// colours, suit, trim, skin, hair, hat and badge; machine and eyes keep their defaults.
Look OfficerLook(const std::string& role, bool second) {
  Look l;
  const Colour skins[] = {Hex(0xe0b090), Hex(0xb07850), Hex(0x8a5a3a), Hex(0xf0c8a8)};
  const Colour hairs[] = {Hex(0x3a2a1a), Hex(0x8a4a20), Hex(0x1a1a1a), Hex(0xc0a060)};
  if (role == "Doc") {
    l = {Hex(0x3a6a70), Hex(0x10242a), Hex(0xe8e8e0), Hex(0xc83a32), skins[0], hairs[3], 0, 1};
  } else if (role == "Mil") {
    l = {Hex(0x4a5a30), Hex(0x161c0c), Hex(0x4a6a3a), Hex(0xe8c040), skins[1], Hex(0x3a5a2a), 1, 2};
  } else if (role == "Prod") {
    l = {Hex(0x7a5a30), Hex(0x241a0c), Hex(0xd87a2a), Hex(0x3a4048), skins[3], Hex(0xf0c040), 2, 3};
  } else if (role == "Res") {
    l = {Hex(0x3a4a7a), Hex(0x0c1024), Hex(0x3f6fb8), Hex(0xf0f0f0), skins[2], hairs[2], 4, 4};
  } else {  // Scav
    l = {Hex(0x6a5040), Hex(0x1c120c), Hex(0x7a5a3a), Hex(0xb0a080), skins[1], Hex(0x5a4030), 3, 5};
  }
  // No role keeps its first skin: Res goes from 2 to 0, Mil from 1 to 3, and the others to 2,
  // which none of them started with.
  if (second) {
    // The second officer of the post: another face under the same colours.
    l.skin = role == "Res" ? skins[0] : role == "Mil" ? skins[3] : skins[2];
    // Other hats are painted in this colour too, so there it stays. Of the five roles only Doc has
    // hat 0 and gets new hair.
    if (l.hat == 0) l.hair = hairs[1];
    l.backTop = texgen::Mix(l.backTop, Hex(0x602020), 0.35f);
  }
  return l;
}

// An unknown name gets the Arcane look. Only mechan is a machine, so Figure never reads its skin
// and hair entries.
Look EnvoyLook(const std::string& faction) {
  Look l;
  if (faction == "volgar") {
    l = {Hex(0x7a2018), Hex(0x200604), Hex(0x5a1a14), Hex(0xe8a040), Hex(0xc06048), Hex(0x3a0a08), 0, 2};
  } else if (faction == "mechan") {
    l = {Hex(0x4a5a68), Hex(0x0c1014), Hex(0x3a4048), Hex(0x9fe8ff), Hex(0xa8b4c0), Hex(0x3a4048), 0, 3};
    l.machine = true;
    l.eyes = Hex(0x60e0ff);
  } else if (faction == "domin") {
    l = {Hex(0x4a2a6a), Hex(0x10061c), Hex(0x55307a), Hex(0xf2c14a), Hex(0xd8b8a0), Hex(0x2a1a3a), 6, 2};
  } else if (faction == "order") {
    l = {Hex(0xa09070), Hex(0x2a2418), Hex(0xe8e0d0), Hex(0xf2c14a), Hex(0xe0b090), Hex(0xe8e0d0), 3, 1};
  } else {  // Arcane
    l = {Hex(0x20507a), Hex(0x040c1c), Hex(0x24407a), Hex(0x5fd0ee), Hex(0xa0b8d0), Hex(0x1a2a50), 3, 2};
    l.eyes = Hex(0x5fd0ee);
  }
  return l;
}

// Each call draws on a canvas of its own, which lets several portraits be made at once.
bool WritePortrait(const std::string& outDir, const std::string& name, const Look& look, Mood mood, int frame,
                   uint32_t seed) {
  texgen::Canvas c(kSize, kSize);
  Backdrop(c, look, seed);
  Finish finish;
  finish.outlineWidth = 3;
  finish.shadowDx = 5, finish.shadowDy = 5, finish.shadowSoftness = 12;
  Paint(Figure(look, mood, frame), finish, c);
  return texgen::WritePng(c, outDir, "Heads/" + name + ".png");
}

bool WriteSkull(const std::string& outDir) {
  texgen::Canvas c(kSize, kSize);
  Look look;
  look.backTop = Hex(0x3a3a3a), look.backBottom = Hex(0x080808);
  Backdrop(c, look, 99);
  const Colour bone = Hex(0xe6dcc0);
  Drawing d{MakeCircle(128, 104, 72, bone), MakeBox(88, 132, 168, 196, 16, bone), MakeCircle(100, 108, 20, kInk),
            MakeCircle(156, 108, 20, kInk), MakePoly({{128, 128}, {116, 152}, {140, 152}}, kInk)};
  for (float x : {112.0f, 128.0f, 144.0f}) d.push_back(MakeLine(6, {{x, 172}, {x, 196}}, kInk));
  Paint(d, Finish{}, c);
  return texgen::WritePng(c, outDir, "Heads/Skull.png");
}

// Frost creeping in from the edges, clear in the middle.
bool WriteFrozen(const std::string& outDir) {
  texgen::Canvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float edge = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2;
      const float n = texgen::TileFbm(u, v, 6, 4, 31);
      const float crystals = texgen::TileNoise2(u, v, 48, 48, 37);
      // With the noise at 0.5 the frost begins at edge 0.45 and is full at 0.95. While n stays
      // within 0 to 1 the noise moves that by at most 0.3, so the centre keeps alpha 0.
      const float a = texgen::SmoothStep(0.45f, 0.95f, edge + (n - 0.5f) * 0.6f);
      c.At(x, y) = {0.80f + 0.2f * crystals, 0.92f + 0.08f * crystals, 1.0f, a * (0.55f + 0.45f * crystals)};
    }
  }
  return texgen::WritePng(c, outDir, "Heads/Frozen.png");
}

// The pictures of the closing page and of the module pages.
bool WritePicture(const std::string& outDir, const std::string& name, const Look& look, const Drawing& d) {
  texgen::Canvas c(kSize, kSize);
  // look gives only the backdrop's colours; a figure has to be in d already. The fixed seed gives
  // these pictures the same noise.
  Backdrop(c, look, 57);
  Finish finish;
  finish.outlineWidth = 3;
  Paint(d, finish, c);
  return texgen::WriteBmp(c, outDir, "Heads/" + name + ".BMP");
}

Drawing RingPicture(Colour a, Colour b) {
  Drawing d{MakeArc(128, 128, 80, 0, 360, 30, a), MakeArc(128, 128, 80, 0, 360, 8, b),
            MakeArc(128, 128, 48, 200, 340, 10, b), MakeCircle(128, 128, 18, b)};
  // Six studs 60 degrees apart on the band's middle line, listed last to lie on top: k = 1 lands
  // at (168, 197).
  for (int k = 0; k < 6; ++k) {
    const float t = 60.0f * k / 57.29578f;
    d.push_back(MakeCircle(128 + std::cos(t) * 80, 128 + std::sin(t) * 80, 10, Hex(0x3a4048)));
  }
  return d;
}

}  // namespace

// Works in two steps: it queues one job per file, then runs them and returns true only if each
// reported success. The jobs run after the loops have ended, so they capture by value; a reference
// to a loop variable would dangle.
bool WriteHeads(const std::string& outDir) {
  // Every picture is its own file: they are drawn side by side.
  std::vector<std::function<bool()>> jobs;
  const struct {
    const char* suffix;
    Mood mood;
  } moods[] = {{"-s", Mood::Smile}, {"", Mood::Calm}, {"-a", Mood::Alarm}};
  // Seeds are handed out while queueing, not inside the jobs, so a backdrop does not depend on the
  // order in which jobs run. A portrait added in the middle changes the backdrops of those queued
  // after it.
  uint32_t seed = 1;
  // The ship's mind, sound and corrupted.
  for (int corrupt = 0; corrupt < 2; ++corrupt) {
    Look ai{Hex(0x1a4a5a), Hex(0x040c10), Hex(0x3a4048), Hex(0x5fd0ee), {}, {}, 0, 3, true, Hex(0x5fd0ee)};
    if (corrupt) ai.backTop = Hex(0x5a1a1a), ai.eyes = Hex(0xff4030), ai.trim = Hex(0xff4030);
    for (const auto& m : moods) {
      const std::string name = std::string(corrupt ? "AICorrupt" : "AI") + m.suffix;
      {
        const uint32_t s = seed++;
        jobs.push_back([=] { return WritePortrait(outDir, name, ai, m.mood, 1, s); });
      }
    }
  }
  for (const char* role : {"Doc", "Mil", "Prod", "Res", "Scav"}) {
    // Doc, Prod and Scav get a wounded picture, for the first officer only, which makes 7
    // portraits for each of them and 6 each for Mil and Res.
    const bool wounded = std::string(role) != "Mil" && std::string(role) != "Res";
    for (const auto& m : moods) {
      {
        const uint32_t s = seed++;
        jobs.push_back([=] {
          return WritePortrait(outDir, std::string(role) + m.suffix, OfficerLook(role, false), m.mood, 1, s);
        });
      }
    }
    if (wounded) {
      const uint32_t s = seed++;
      jobs.push_back([=] {
        return WritePortrait(outDir, std::string(role) + "-W", OfficerLook(role, false), Mood::Wounded, 1, s);
      });
    }
    for (const auto& m : moods) {
      {
        const uint32_t s = seed++;
        jobs.push_back([=] {
          return WritePortrait(outDir, std::string(role) + "-R" + m.suffix, OfficerLook(role, true), m.mood, 1, s);
        });
      }
    }
  }
  for (const char* faction : {"volgar", "mechan", "domin", "order", "Arcane"}) {
    for (int frame = 0; frame < 3; ++frame) {
      const Mood mood = frame == 1 ? Mood::Alarm : Mood::Calm;
      jobs.push_back([=] {
        return WritePortrait(outDir, faction + std::to_string(frame), EnvoyLook(faction), mood, frame, seed);
      });
    }
    // Raised once per faction, after its three frames: they share a seed, so the backdrop stands
    // still while the frames fade into each other.
    ++seed;
  }
  jobs.push_back([=] { return WriteSkull(outDir); });
  jobs.push_back([=] { return WriteFrozen(outDir); });

  Look merc = OfficerLook("Mil", true);
  merc.hat = 5, merc.trim = Hex(0xd8433a), merc.badge = 0;
  jobs.push_back([=] { return WritePicture(outDir, "Merc", merc, Figure(merc, Mood::Calm, 1)); });
  Look monk = OfficerLook("Scav", false);
  // The hood of hat 3 is painted in the hair colour, so giving it the suit's colour makes hood and
  // robe one piece.
  monk.suit = monk.hair = Hex(0x8a6a3a), monk.trim = Hex(0xf2c14a), monk.badge = 0;
  jobs.push_back([=] { return WritePicture(outDir, "Monk", monk, Figure(monk, Mood::Smile, 2)); });
  Look plain;
  plain.backTop = Hex(0x2a3440), plain.backBottom = Hex(0x05080c);
  Drawing core{MakeBox(56, 56, 200, 200, 20, Hex(0x5c6670)), MakeBox(80, 80, 176, 176, 12, Hex(0xee8a2c)),
               MakeBox(104, 104, 152, 152, 6, Hex(0xf5e05a))};
  for (float t : {84.0f, 128.0f, 172.0f}) {
    core.push_back(MakeLine(10, {{t, 28}, {t, 56}}, Hex(0xa8b4c0)));
    core.push_back(MakeLine(10, {{t, 200}, {t, 228}}, Hex(0xa8b4c0)));
  }
  jobs.push_back([=] { return WritePicture(outDir, "Core", plain, core); });
  jobs.push_back([=] { return WritePicture(outDir, "Ring", plain, RingPicture(Hex(0x3fb8a8), Hex(0x9fe8ff))); });
  jobs.push_back([=] { return WritePicture(outDir, "Ring2", plain, RingPicture(Hex(0x9a5ad0), Hex(0xe0c0ff))); });
  Drawing equip{
      MakePoly({{80, 28}, {108, 28}, {128, 56}, {148, 28}, {176, 28}, {212, 64}, {200, 228}, {56, 228}, {44, 64}},
               Hex(0x4a6a3a)),
      MakeBox(72, 96, 184, 120, 4, Hex(0x7a6a50)), MakeBox(72, 144, 184, 168, 4, Hex(0x7a6a50)),
      MakePoly({{16, 200},
                {150, 190},
                {240, 190},
                {240, 206},
                {150, 210},
                {120, 222},
                {108, 250},
                {86, 250},
                {92, 222},
                {16, 214}},
               Hex(0x3a4048))};
  jobs.push_back([=] { return WritePicture(outDir, "Equip", plain, equip); });
  // The crew pages' figures, a man's and a woman's, in the loadout and the
  // medical colours: the slots of the pages lie over them.
  for (int medical = 0; medical < 2; ++medical)
    for (int female = 0; female < 2; ++female) {
      const texgen::Colour body = medical ? Hex(0x4a7a8a) : Hex(0x4a6a3a);
      const texgen::Colour line = medical ? Hex(0xd04848) : Hex(0x7a6a50);
      // Half widths about x = 128: the woman's body goes from 46 at the shoulders to 44 at the
      // hips, the man's from 58 to 36. The legs start at the hips but end at the same feet for
      // both.
      const float shoulder = female ? 46 : 58, hip = female ? 44 : 36;
      Drawing figure{MakeCircle(128, 46, 24, body),
                     MakePoly({{128 - shoulder, 82}, {128 + shoulder, 82}, {128 + hip, 150}, {128 - hip, 150}}, body),
                     MakeLine(16, {{128 - shoulder, 88}, {128 - shoulder - 16, 150}, {128 - shoulder - 20, 196}}, body),
                     MakeLine(16, {{128 + shoulder, 88}, {128 + shoulder + 16, 150}, {128 + shoulder + 20, 196}}, body),
                     MakeLine(20, {{128 - hip + 8, 150}, {112, 200}, {110, 246}}, body),
                     MakeLine(20, {{128 + hip - 8, 150}, {144, 200}, {146, 246}}, body)};
      if (medical) {
        figure.push_back(MakeBox(120, 92, 136, 132, 2, line));
        figure.push_back(MakeBox(108, 104, 148, 120, 2, line));
      } else {
        figure.push_back(MakeBox(128 - hip, 140, 128 + hip, 152, 3, line));
      }
      const std::string name = std::string(medical ? "Medical" : "Loadout") + (female ? "F" : "M");
      jobs.push_back([=] { return WritePicture(outDir, name, plain, figure); });
    }
  // Bytes rather than vector<bool>, which packs neighbours into one word, so that jobs finishing
  // together could lose each other's results.
  std::vector<char> written(jobs.size(), 0);
  // Each job writes only its own slot, so no lock is needed. The count below reads the slots at
  // once and relies on ParallelFor returning after the last job is done.
  ParallelFor(int(jobs.size()), [&](int i) { written[size_t(i)] = jobs[size_t(i)]() ? 1 : 0; });
  return std::count(written.begin(), written.end(), 0) == 0;
}

}  // namespace icongen
