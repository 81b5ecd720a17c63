/*
 * Draws the full set of portrait pieces for one face frame and hands each finished canvas to a
 * sink with its name, category, tint and variant strings. DrawSet seeds the generator and runs the
 * drawing functions in a fixed order. Apart from the backdrops, pieces are placed from the same
 * FaceFrame on 512 by 512 canvases that start transparent, so they line up when stacked. Shapes
 * are combined as distance functions, then painted through All; within a canvas, later strokes
 * cover earlier ones. The freckles and the veins draw from the shared random sequence, while other
 * grain comes from seeded noise.
 */
#include "facegen/Pieces.h"

#include <algorithm>
#include <cmath>

#include "platform/os/CRand.h"

namespace facegen {

namespace {

constexpr float kW = 512.0f;
// The order must match the colour tables in TintColour and Glow: index 2 is blue in all three.
const char* const kTints[4] = {"red", "green", "blue", "yellow"};

// The black of the empty canvas does not show in soft edges, because blending weighs the old
// colour by its alpha, here 0.
Canvas Blank() { return Canvas(512, 512, Colour{0, 0, 0, 0}); }

float Smooth(float e0, float e1, float x) { return texgen::SmoothStep(e0, e1, x); }

// A horizontal half-plane: negative above the line y = h(x).
Sdf Above(std::function<float(float)> h) {
  // This is the vertical distance to the line, so on a slope it exceeds the true distance and the
  // soft edge comes out narrower.
  return [h](float x, float y) { return y - h(x); };
}
Sdf Below(std::function<float(float)> h) {
  return [h](float x, float y) { return h(x) - y; };
}

// grow moves the outline by roughly that many pixels: positive for things worn on the face,
// negative for parts kept inside its rim.
Sdf FaceSdf(const FaceFrame& f, float grow = 0.0f) { return Head(f.cx, f.cy, f.rx + grow, f.ry + grow, f.jaw); }

// The box is the whole picture; the block test in Paint keeps small shapes from testing every
// pixel.
void All(Canvas& c, const Sdf& s, const Shade& col, float feather = 1.5f) { Paint(c, s, col, feather, 0, 0, kW, kW); }
void All(Canvas& c, const Sdf& s, Colour col, float feather = 1.5f) { Paint(c, s, col, feather, 0, 0, kW, kW); }

// Only the colour is scaled, and alpha is kept. Nothing is clamped, so a factor above 1 can lift a
// bright channel past 1.
Colour Scale(Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k, c.a}; }

// Skin pieces: the green channel is the palette index; red and blue lean
// warm so that the tinted skin is not grey.
Colour Skin(float v, float a = 1.0f) {
  // v runs 0 to 255. At 200 the channels are 210, 200 and 176; red is capped because it would pass
  // 255 from about v = 243.
  return Colour{std::min(1.0f, v * 1.05f / 255.0f), v / 255.0f, v * 0.88f / 255.0f, a};
}
Colour Lip(float v, float a = 1.0f) {
  // Redder than Skin for the same index: red reaches its cap at about v = 216, so brighter lips
  // change only in green and blue.
  return Colour{std::min(1.0f, v * 1.18f / 255.0f), v / 255.0f, v * 0.92f / 255.0f, a};
}

// --- skin ------------------------------------------------------------------

void Body(const FaceFrame& f, const PieceSink& sink) {
  Canvas c = Blank();
  // Shoulders and neck, with a shadow under the jaw.
  All(c, Ellipse(f.cx, 600, f.shoulders, 175), [&](float x, float y) {
    const float side = std::abs(x - f.cx) / f.shoulders;
    return Skin(210 - 50 * side * side + 0 * y);
  }, 2.0f);
  // The neck widens by 14 px on each side and ends at 470, well inside the shoulders, so no gap
  // shows between the two.
  All(c, Polygon({{f.cx - f.neck, f.cy + 60}, {f.cx + f.neck, f.cy + 60}, {f.cx + f.neck + 14, 470}, {f.cx - f.neck - 14, 470}}),
      [&](float x, float y) {
        const float side = std::abs(x - f.cx) / (f.neck + 10);
        // The shadow is deepest by the chin and fades downward: on the middle line it gives 130 at
        // 0.95 of ry and about 174 at 26 px lower. Above that height the exponential keeps
        // growing, so the clamp holds it at 90.
        return Skin(std::clamp(200 - 40 * side * side - 70 * std::exp(-(y - (f.cy + f.ry * 0.95f)) / 26.0f), 90.0f, 230.0f));
      }, 2.0f);
  // Ears.
  for (float s : {-1.0f, 1.0f}) {
    // The ears are painted before the head, which then covers their inner part. Their centre sits
    // 6 px inside the rim and they are 17 px wide each way, so about 11 px stick out.
    const float ex = f.cx + s * (f.rx - 6);
    All(c, Ellipse(ex, f.eyeY + 18, 17, 31), Skin(196), 2.0f);
    All(c, Stroke(Curve({ex + s * 4, f.eyeY - 2}, {ex + s * 12, f.eyeY + 18}, {ex + s * 2, f.eyeY + 40}), 4, 2),
        Skin(140, 0.7f), 2.0f);
  }
  // The head, lit from the front: darker toward the rim and in the eye sockets.
  All(c, FaceSdf(f), [&](float x, float y) {
    const float u = (x - f.cx) / f.rx, v = (y - f.cy) / f.ry;
    const float q = std::sqrt(u * u + v * v);
    // The fourth power keeps the middle of the face flat and darkens mainly the rim: q = 0.5 gives
    // 235, q = 1 gives 165.
    float g = 240 - 75 * std::pow(q, 4.0f);
    for (float s : {-1.0f, 1.0f}) {
      const float dx = (x - (f.cx + s * f.eyeDx)) / 42, dy = (y - (f.eyeY - 4)) / 24;
      g -= 20 * std::exp(-(dx * dx + dy * dy));
      const float cx = (x - (f.cx + s * (f.eyeDx + 16))) / 34, cy = (y - (f.noseY + 8)) / 26;
      g += 8 * std::exp(-(cx * cx + cy * cy));  // cheek light
    }
    return Skin(std::clamp(g, 60.0f, 250.0f));
  }, 2.0f);
  // The eye openings, through which the eyeballs beneath show.
  for (float s : {-1.0f, 1.0f}) {
    const float ex = f.cx + s * f.eyeDx;
    // This must follow the head, since it cuts through all that is painted so far on this canvas.
    // The eyeball whites are 30 by 14, larger than this 26 by 11 opening, so their own edges stay
    // hidden.
    Erase(c, Ellipse(ex, f.eyeY, 26, 11), 1.5f, ex - 40, f.eyeY - 20, ex + 40, f.eyeY + 20);
  }
  sink("body", "BODY", "", "", c);
}

void Eyelids(const FaceFrame& f, const PieceSink& sink) {
  struct Lid {
    // cover lowers the lid line at its middle and tilt raises its outer corner, both in pixels;
    // crease sets the height of the fold and lash the width of the lash line.
    float cover, tilt, crease, lash;
  };
  const Lid lids[] = {{1, 0, 21, 3.5f}, {5, 2, 18, 3.0f}, {8, -1, 16, 4.0f}, {3, 4, 24, 3.0f}, {6, -3, 20, 3.5f}, {2, 1, 26, 4.5f}};
  int n = 0;
  for (const Lid& lid : lids) {
    Canvas c = Blank();
    const float lash = f.female ? lid.lash + 1.5f : lid.lash;
    for (float s : {-1.0f, 1.0f}) {
      const float ex = f.cx + s * f.eyeDx;
      // Lid line across the opening: lower by the cover, the outer corner lifted by the tilt.
      auto lidY = [=](float x) {
        const float u = std::clamp((x - ex) / 26.0f, -1.0f, 1.0f);
        const float outer = s * u;  // 1 at the outer corner
        // With cover 5 and tilt 2, the line is 6 px above eyeY in the middle, 2 px above at the
        // outer corner and 2 px below at the inner one. The max guards the square root against
        // rounding below zero.
        return f.eyeY - 11.0f * std::sqrt(std::max(0.0f, 1 - u * u)) + lid.cover * (1 - u * u) - lid.tilt * outer;
      };
      // The lid ellipse is 1 px larger than the opening cut in Body, so no gap shows around it.
      // With cover 0 and tilt 0 the line follows the opening's upper edge and almost no lid is
      // seen.
      All(c, Intersect(Ellipse(ex, f.eyeY, 27, 12), Above(lidY)), Skin(218), 1.2f);
      std::vector<P> line;
      // 21 points, from 27 px left to 27 px right of the eye; the outer corner is looked up by
      // index below, so the two must change together.
      for (int i = 0; i <= 20; ++i) {
        const float x = ex - 27 + 54.0f * float(i) / 20.0f;
        line.push_back({x, lidY(x)});
      }
      All(c, Stroke(line, lash, lash * 0.8f), Grey(30), 1.2f);
      if (f.female) {
        // The outer corner is the last point for the eye on the right of the picture and the first
        // point for the other.
        const P outer = line[s > 0 ? 20 : 0];
        All(c, Stroke({outer, {outer.x + s * 7, outer.y - 5}}, 3.0f, 1.0f), Grey(30), 1.0f);
      }
      // The middle control point pulls the fold only halfway: crease 21 puts its top 15.5 px above
      // eyeY, not 25.
      All(c, Stroke(Curve({ex - 24, f.eyeY - 6}, {ex, f.eyeY - lid.crease - 4}, {ex + 24, f.eyeY - 6}), 2.2f, 2.0f),
          Skin(150, 0.55f), 2.0f);
      All(c, Stroke(Curve({ex - 22, f.eyeY + 8}, {ex, f.eyeY + 15}, {ex + 22, f.eyeY + 8}), 2.0f, 1.5f), Skin(165, 0.5f), 2.0f);
    }
    sink("eyes " + std::to_string(++n), "EYES", "", "", c);
  }
}

void Eyeballs(const FaceFrame& f, const PieceSink& sink) {
  const Colour irises[] = {Rgb(88, 56, 34), Rgb(60, 38, 24), Rgb(120, 100, 52), Rgb(64, 110, 72), Rgb(70, 110, 160), Rgb(110, 120, 128)};
  int n = 0;
  for (const Colour& iris : irises) {
    Canvas c = Blank();
    // n is still the zero-based index here, so successive pieces look 2 px left, straight ahead
    // and 2 px right, then repeat. Both eyes shift the same way.
    const float gaze = float(n % 3 - 1) * 2.0f;
    for (float s : {-1.0f, 1.0f}) {
      const float ex = f.cx + s * f.eyeDx;
      All(c, Ellipse(ex, f.eyeY, 30, 14), [&](float, float y) {
        // The white is darkest at the top, 0.72 of full, and reaches full brightness 12 px below
        // eyeY, as if the upper lid cast a shadow.
        const float t = std::clamp((y - (f.eyeY - 12)) / 24.0f, 0.0f, 1.0f);
        return Scale(Rgb(238, 234, 228), 0.72f + 0.28f * t);
      }, 1.0f);
      const float ix = ex + gaze, iy = f.eyeY + 1;
      All(c, Ellipse(ix, iy, 11, 11), [&](float x, float y) {
        const float r = std::hypot(x - ix, y - iy) / 11.0f;
        // The iris goes from 1.15 of its colour in the middle to 0.6 at the rim; the pupil painted
        // next covers the brightest part.
        return Scale(iris, 1.15f - 0.55f * r * r);
      }, 1.0f);
      All(c, Ellipse(ix, iy, 4.5f, 4.5f), Rgb(12, 10, 10), 1.0f);
      // The glint is offset up and left on both eyes, not mirrored, so it reads as one light
      // source.
      All(c, Ellipse(ix - 3.5f, iy - 3.5f, 2.2f, 2.2f), Rgb(255, 255, 255, 0.9f), 1.0f);
    }
    sink("eyeballs " + std::to_string(++n), "EYEBALLS", "", "", c);
  }
}

void Brows(const FaceFrame& f, const PieceSink& sink) {
  struct Brow {
    // thick is the stroke width at the inner end; arch, tilt and lift raise the middle, the outer
    // end and the whole brow, in pixels.
    float thick, arch, tilt, lift;
  };
  const Brow brows[] = {{9, 4, 0, 0}, {6, 8, 2, 3}, {11, 1, -2, -2}, {5, 10, 4, 4}, {8, 3, -4, 0}, {12, 6, 1, -3}, {7, 0, 3, 2}};
  int n = 0;
  for (const Brow& b : brows) {
    Canvas c = Blank();
    const float thick = f.female ? b.thick * 0.7f : b.thick;
    for (float s : {-1.0f, 1.0f}) {
      const float ex = f.cx + s * f.eyeDx, y = f.eyeY - 26 - b.lift;
      // s mirrors the brow, so the first point is the end nearer the nose and the taper in Stroke
      // runs outward. arch moves the control point and so lifts the middle by half its value: 8
      // raises it 4 px.
      const auto pts = Curve({ex - s * 26, y + 2}, {ex + s * 2, y - 8 - b.arch}, {ex + s * 32, y + 3 - b.tilt});
      All(c, Stroke(pts, thick, thick * 0.45f), [&](float x, float yy) {
        // The hash gives each pixel its own grey from about 55 to 85, and adding n to the seed
        // changes the grain from brow to brow.
        const float grain = texgen::Hash01(uint32_t(x), uint32_t(yy), 17u + uint32_t(n));
        return Grey(55 + 30 * grain, 0.92f);
      }, 2.0f);
    }
    sink("brows " + std::to_string(++n), "BROWS", "", "", c);
  }
}

void Noses(const FaceFrame& f, const PieceSink& sink, bool african) {
  const int count = african ? 4 : 5;
  for (int n = 0; n < count; ++n) {
    Canvas c = Blank();
    // wing is half the nose width and grows with n: 14 to 20.4 px over the five pieces of one set,
    // 21 to 25.8 px over the four of the other.
    const float wing = (african ? 21.0f : 14.0f) + float(n) * 1.6f;
    // The tip height cycles through 6 px up, unchanged and 6 px down, so length varies apart from
    // width.
    const float tipY = f.noseY + float(n % 3 - 1) * 6.0f;
    // The sides of the bridge, shadowed.
    for (float s : {-1.0f, 1.0f}) {
      // A feather as wide as the stroke, with low alpha, turns these lines into soft shading
      // instead of drawn edges.
      All(c, Stroke(Curve({f.cx + s * 13, f.eyeY + 6}, {f.cx + s * 9, tipY - 30}, {f.cx + s * (wing - 2), tipY - 4}), 7, 9),
          Skin(150, 0.28f), 7.0f);
      All(c, Stroke(Curve({f.cx + s * (wing - 6), tipY - 8}, {f.cx + s * (wing + 3), tipY + 2}, {f.cx + s * (wing - 8), tipY + 9}), 3.0f, 2.0f),
          Skin(110, 0.6f), 1.8f);
      All(c, Ellipse(f.cx + s * (wing * 0.45f + 1), tipY + 7, african ? 6.5f : 5.0f, 3.2f), Skin(45, 0.85f), 1.5f);
    }
    // A faint bright spot on the tip, then a faint dark band beneath it; both are mostly
    // transparent, so the skin tone shows through.
    All(c, Ellipse(f.cx, tipY - 3, 9 + float(n), 7), Skin(255, 0.4f), 5.0f);
    All(c, Ellipse(f.cx, tipY + 13, wing, 4), Skin(140, 0.35f), 4.0f);
    sink(std::string(african ? "nose african " : "nose ") + std::to_string(n + 1), african ? "NOSE_AFRICAN" : "NOSE", "", "",
         c);
  }
}

void Mouths(const FaceFrame& f, const PieceSink& sink) {
  struct Mouth {
    // half is half the mouth width and upper and lower are the lip heights, all in pixels; a
    // negative smile turns the corners down.
    float half, upper, lower, smile;
  };
  const Mouth mouths[] = {{30, 5, 8, 1}, {26, 4, 7, 3}, {34, 6, 9, 0}, {28, 3, 6, -2}, {32, 7, 11, 2}, {24, 5, 8, 4}};
  int n = 0;
  for (const Mouth& m : mouths) {
    Canvas c = Blank();
    const float half = f.female ? m.half - 3 : m.half;
    const float upper = f.female ? m.upper + 2 : m.upper, lower = f.female ? m.lower + 2 : m.lower;
    const float y = f.mouthY;
    auto lineY = [&](float x) {
      const float u = (x - f.cx) / half;
      // This works out as y + smile * (0.5 - 1.5 * u * u). With smile 4 the middle sits 2 px lower
      // and the corners 4 px higher.
      return y + m.smile * (1 - 2 * u * u) * 0.5f - m.smile * 0.5f * u * u;
    };
    // Upper lip with a bow, lower lip fuller; both kept to the mouth's own box.
    const Sdf box = Ellipse(f.cx, y + 2, half + 3, 26);
    All(c, Intersect(box, Intersect(Below([&](float x) {
          const float u = std::clamp((x - f.cx) / half, -1.0f, 1.0f);
          // The last term adds up to 2 px at 0.28 of the half-width on each side and almost
          // nothing in the middle, which forms the bow: with upper 5 the lip is about 6.6 px high
          // at the peaks and 5.1 px at the centre.
          return lineY(x) - upper * (1 - u * u) - 2.0f * std::exp(-std::pow((std::abs(u) - 0.28f) / 0.16f, 2.0f));
        }), Above(lineY))), Lip(168), 1.2f);
    All(c, Intersect(box, Intersect(Below(lineY), Above([&](float x) {
          const float u = std::clamp((x - f.cx) / half, -1.0f, 1.0f);
          return lineY(x) + lower * (1 - u * u);
        }))), [&](float x, float yy) {
          // A small highlight in the middle of the lower lip, about 12 px wide and 3 px high each
          // way, lifts the index from 178 to 228.
          const float hl = std::exp(-std::pow((x - f.cx) / 12.0f, 2.0f) - std::pow((yy - (y + lower * 0.5f)) / 3.0f, 2.0f));
          return Lip(178 + 50 * hl);
        }, 1.2f);
    std::vector<P> line;
    for (int i = 0; i <= 24; ++i) {
      // The line runs 2 px past each corner, to meet the small corner shadows painted next.
      const float x = f.cx - half - 2 + (2 * half + 4) * float(i) / 24.0f;
      line.push_back({x, lineY(x)});
    }
    All(c, Stroke(line, 2.6f, 2.6f), Grey(55, 0.9f), 1.2f);
    for (float s : {-1.0f, 1.0f}) All(c, Ellipse(f.cx + s * (half + 2), lineY(f.cx + s * half) - 1, 4, 3), Grey(120, 0.5f), 3.0f);
    All(c, Ellipse(f.cx, y + lower + 9, half * 0.55f, 4), Grey(150, 0.35f), 4.0f);
    sink("mouth " + std::to_string(++n), "MOUTH", "", "", c);
  }
}

void SkinTexture(const FaceFrame& f, const PieceSink& sink) {
  const char* names[] = {"middle age", "older tired", "rough", "smooth"};
  for (int n = 0; n < 4; ++n) {
    Canvas c = Blank();
    // The second texture repeats the folds beside the nose and adds lines under the eyes and on
    // the forehead. The last one has no branch, so it is delivered as an empty canvas.
    if (n == 0 || n == 1) {
      for (float s : {-1.0f, 1.0f})
        All(c, Stroke(Curve({f.cx + s * 20, f.noseY + 4}, {f.cx + s * 36, f.mouthY - 14}, {f.cx + s * 38, f.mouthY + 10}), 3, 1.5f),
            Skin(140, 0.4f), 3.0f);
    }
    if (n == 1) {
      for (float s : {-1.0f, 1.0f}) {
        const float ex = f.cx + s * f.eyeDx;
        All(c, Stroke(Curve({ex - 20, f.eyeY + 16}, {ex, f.eyeY + 26}, {ex + 20, f.eyeY + 16}), 3, 2), Skin(150, 0.45f), 3.0f);
      }
      for (int i = 0; i < 3; ++i)
        All(c, Stroke(Curve({f.cx - 50, f.eyeY - 62 - 10.0f * float(i)}, {f.cx, f.eyeY - 68 - 10.0f * float(i)}, {f.cx + 50, f.eyeY - 62 - 10.0f * float(i)}), 2, 2),
            Skin(160, 0.35f), 2.0f);
    }
    if (n == 2) {
      All(c, Intersect(FaceSdf(f), Below([&](float) { return f.eyeY + 20; })), [&](float x, float y) {
        // Halving the coordinates makes the specks 2 by 2 px, and the threshold keeps roughly 7 in
        // 100 of them. The rest get alpha 0, which Over leaves unpainted.
        const float h = texgen::Hash01(uint32_t(x) / 2, uint32_t(y) / 2, 91u);
        return Skin(150, h > 0.93f ? 0.12f : 0.0f);
      }, 2.0f);
    }
    sink(names[n], "SKIN_TEXTURE", "", "", c);
  }
}

void SkinDetails(const FaceFrame& f, const PieceSink& sink) {
  for (int n = 0; n < 3; ++n) {
    Canvas c = Blank();
    if (n == 2) {
      for (int i = 0; i < 70; ++i) {
        // Both draws happen before the test below, so a skipped freckle uses up as many random
        // numbers as a painted one. The test keeps a strip 14 px either side of the middle bare,
        // so fewer than 70 may appear.
        const float x = f.cx + RandIn(-80, 80), y = f.noseY + RandIn(-45, 10);
        if (std::abs(x - f.cx) < 14) continue;
        All(c, Ellipse(x, y, 1.8f, 1.6f), Grey(150, 0.55f), 1.5f);
      }
      sink("freckles", "SKINDETAILS", "", "", c);
    } else {
      const float s = n == 0 ? 1.0f : -1.0f;
      // The first mole lands 50 px right of the middle and 20 px above the mouth, the second 70 px
      // left and 20 px below it.
      All(c, Ellipse(f.cx + s * (50 + 20 * float(n)), f.mouthY - 20 + 40 * float(n), 3.2f, 3.0f), Grey(70, 0.9f), 1.2f);
      sink("mole " + std::to_string(n + 1), "SKINDETAILS", "", "", c);
    }
  }
}

// --- hair ------------------------------------------------------------------

// Strands that run out from a crown above the head, with a soft sheen.
Shade HairShade(uint32_t seed, float strands, float curl) {
  return [=](float x, float y) {
    const float dx = x - 256.0f, dy = y - 60.0f;
    // The angle is measured from straight down, around a point 40 px above the one used for dist,
    // so the strands already run side by side near the crown instead of meeting in a star.
    const float angle = std::atan2(dx, dy + 40.0f);
    const float dist = std::sqrt(dx * dx + dy * dy);
    // curl sets how far noise bends the strands: the factor is 0.48 at curl 4 and 1.2 at curl 40.
    const float wobble = texgen::TileFbm(x / 512.0f, y / 512.0f, 6, 3, seed) * (0.4f + curl * 0.02f);
    const float s1 = 0.5f + 0.5f * std::sin(angle * strands + wobble * 6.0f);
    // The ratio of 2.7 between the two waves keeps fine strands from lining up with the coarse
    // ones in an obvious repeat.
    const float s2 = 0.5f + 0.5f * std::sin(angle * strands * 2.7f + wobble * 9.0f + 1.3f);
    const float clump = texgen::TileFbm(angle * 0.5f + 0.5f, dist / 300.0f, 8, 2, seed + 3);
    // A bright band 150 px from the crown point, fading over about 40 px to either side.
    const float sheen = std::exp(-std::pow((dist - 150.0f) / 40.0f, 2.0f));
    // The terms can add up to more than 255, so the clamp is needed.
    return Grey(std::clamp(135.0f + 40.0f * s1 + 22.0f * s2 + 50.0f * clump + 35.0f * sheen, 0.0f, 255.0f));
  };
}

// Tight curls: a smooth egg-box pattern bent by noise.
Shade CurlShade(uint32_t seed) {
  return [seed](float x, float y) {
    // Each ringlet is a small dome around a jittered cell centre.
    constexpr float kCell = 10.0f;
    const int cx = int(x / kCell), cy = int(y / kCell);
    float best = 1e9f;
    // A jittered centre can lie anywhere in its cell, so the nearest one may belong to a
    // neighbour; looking only at the pixel's own cell would leave hard breaks at cell borders.
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        // Adding 64 keeps the hash inputs from going negative at the picture's edge: cell 0 with
        // offset -1 becomes 63.
        const uint32_t hx = uint32_t(cx + i + 64), hy = uint32_t(cy + j + 64);
        const float px = (float(cx + i) + texgen::Hash01(hx, hy, seed)) * kCell;
        const float py = (float(cy + j) + texgen::Hash01(hx, hy, seed + 1)) * kCell;
        best = std::min(best, std::hypot(x - px, y - py));
      }
    // The dome is 1 at a ringlet's centre and reaches 0 at 8.5 px; the square root below rounds
    // its top and steepens its sides.
    const float dome = std::clamp(1.0f - best / (kCell * 0.85f), 0.0f, 1.0f);
    const float n = texgen::TileFbm(x / 512.0f, y / 512.0f, 8, 2, seed + 2);
    return Grey(std::clamp(120.0f + 110.0f * std::sqrt(dome) + 25.0f * n, 0.0f, 255.0f));
  };
}

// The hair cap over the skull, down to a hairline that drops into sideburns.
Sdf HairCap(const FaceFrame& f, float thickness, float forehead, float side) {
  const Sdf skull = Ellipse(f.cx, f.cy - 10, f.rx + thickness, f.ry * 0.98f + thickness * 0.9f);
  // The frame and numbers are captured by copy because the returned shape is used after this
  // function has ended.
  return Intersect(skull, Above([=](float x) {
    const float a = std::abs(x - f.cx) / f.rx;
    const float fy = f.cy - f.ry * forehead + 14.0f * a * a;
    // Inside half the face width the hairline stays near the forehead height; between 0.5 and 0.9
    // it moves to the sideburn height. With ry 150, forehead 0.5 and side 0, it goes from 75 px
    // above cy in the middle to cy itself at the sides. A smaller side value means longer
    // sideburns.
    return fy + (f.cy - f.ry * side - fy) * Smooth(0.5f, 0.9f, a);
  }));
}

// Hair falling beside the face to the given height, never over it.
Sdf Curtains(const FaceFrame& f, float bottom, float width) {
  Sdf sides = Intersect(Polygon({{f.cx - f.rx - width, f.cy - f.ry}, {f.cx + f.rx + width, f.cy - f.ry},
                                 {f.cx + f.rx + width * 0.7f, bottom}, {f.cx - f.rx - width * 0.7f, bottom}}),
                         Ellipse(f.cx, f.cy - 10 + (bottom - f.cy) * 0.35f, f.rx + width, f.ry * 0.6f + (bottom - f.cy + f.ry) * 0.6f));
  // The face cut out here is 6 px smaller than the real one, so the hair overlaps the rim and
  // leaves no gap. The second shape keeps the neck free down to the bottom of the picture.
  return Subtract(sides, Union(FaceSdf(f, -6), Polygon({{f.cx - f.neck, f.cy}, {f.cx + f.neck, f.cy}, {f.cx + f.neck + 20, 520}, {f.cx - f.neck - 20, 520}})));
}

void MaleHair(const FaceFrame& f, const PieceSink& sink) {
  int n = 0;
  auto emit = [&](const char* name, const Sdf& shape, Shade shade) {
    Canvas c = Blank();
    All(c, shape, shade, 2.5f);
    sink(std::string("hair ") + name, "HAIR_MALE", "", "", c);
    ++n;
  };
  emit("crop", HairCap(f, 8, 0.55f, 0.12f), HairShade(11, 96, 40));
  emit("side part", Union(HairCap(f, 18, 0.52f, 0.1f), Ellipse(f.cx - 30, f.cy - f.ry * 0.86f, 70, 26)), HairShade(12, 70, 10));
  emit("quiff", Union(HairCap(f, 14, 0.56f, 0.12f), Ellipse(f.cx + 10, f.cy - f.ry * 0.9f, 64, 34)), HairShade(13, 80, 12));
  // Per-pixel noise in place of strands, at slightly reduced alpha, gives cropped hair a grainy
  // look over the scalp.
  emit("buzz", HairCap(f, 3, 0.6f, 0.15f), [](float x, float y) {
    const float h = texgen::Hash01(uint32_t(x), uint32_t(y), 5u);
    return Grey(150 + 80 * h, 0.9f);
  });
  // The ellipse bites into the front of the cap, leaving hair at the sides and the crown.
  emit("receding", Subtract(HairCap(f, 10, 0.5f, 0.1f), Ellipse(f.cx, f.cy - f.ry * 0.72f, f.rx * 0.72f, f.ry * 0.34f)),
       HairShade(14, 90, 30));
  // The extra shape is a vertical strip 24 px either side of the middle. Thickness 34 provides the
  // height, and the side value of 0.6 keeps sideburns away.
  emit("mohawk", Intersect(HairCap(f, 34, 0.6f, 0.6f), [&](float x, float) { return std::abs(x - f.cx) - 24; }),
       HairShade(15, 40, 10));
  emit("long tied", Union(HairCap(f, 12, 0.58f, 0.1f), Curtains(f, f.cy + 60, 14)), HairShade(16, 120, 6));
  emit("curly", Union(HairCap(f, 26, 0.56f, 0.14f), [&](float x, float y) {
         float best = 1e9f;
         for (int i = 0; i < 9; ++i) {
           // Nine puffs sit along an arc above the head, from 18 to 162 degrees in steps of 18;
           // taking the smallest distance joins them into one bumpy outline.
           const float a = 3.14159f * (0.1f + 0.8f * float(i) / 8.0f);
           best = std::min(best, Ellipse(f.cx - std::cos(a) * (f.rx + 4), f.cy - 30 - std::sin(a) * (f.ry * 0.8f), 28, 24)(x, y));
         }
         return best;
       }), CurlShade(21));
}

void FemaleHair(const FaceFrame& f, const PieceSink& sink) {
  auto emit = [&](const char* name, const Sdf& shape, Shade shade) {
    Canvas c = Blank();
    All(c, shape, shade, 2.5f);
    sink(std::string("hair ") + name, "HAIR_FEMALE", "", "", c);
  };
  // The fringe reaches down to 0.42 of ry above the centre, lower than the cap's own hairline, and
  // its edge ripples by 3 px either way.
  const Sdf bangs = Intersect(Ellipse(f.cx, f.cy - 30, f.rx + 14, f.ry), Above([&](float x) {
    return f.cy - f.ry * 0.42f + 10 * std::sin((x - f.cx) / 9.0f) * 0.3f;
  }));
  emit("bob", Union(Union(HairCap(f, 16, 0.5f, 0.0f), bangs), Curtains(f, f.cy + 90, 22)), HairShade(31, 140, 6));
  // The bottom of 500 is a height in the picture, whereas the bob measures its length from the
  // face centre.
  emit("long straight", Union(HairCap(f, 12, 0.56f, 0.0f), Curtains(f, 500, 34)), HairShade(32, 160, 4));
  emit("bun", Union(HairCap(f, 8, 0.58f, 0.1f), Ellipse(f.cx, f.cy - f.ry - 16, 44, 36)), HairShade(33, 60, 20));
  emit("pixie", Union(HairCap(f, 10, 0.5f, 0.2f), Polygon({{f.cx - f.rx, f.cy - f.ry * 0.5f}, {f.cx + 30, f.cy - f.ry * 0.62f},
                                                            {f.cx - 60, f.cy - f.ry * 0.3f}})), HairShade(34, 90, 24));
  emit("side swept", Union(Union(HairCap(f, 14, 0.55f, 0.0f), Curtains(f, 460, 28)),
                           Polygon({{f.cx - f.rx - 10, f.cy - f.ry * 0.3f}, {f.cx + 20, f.cy - f.ry * 0.68f}, {f.cx + f.rx, f.cy - f.ry * 0.56f},
                                    {f.cx - f.rx * 0.4f, f.cy - f.ry * 0.52f}})),
       HairShade(35, 150, 8));
  emit("curls", Union(HairCap(f, 30, 0.52f, 0.0f), Curtains(f, f.cy + 120, 52)), CurlShade(41));
  // The tail starts 40 px wide by the crown and narrows to 18 px at its end beside the neck.
  emit("ponytail", Union(HairCap(f, 9, 0.57f, 0.05f), Stroke(Curve({f.cx + f.rx * 0.6f, f.cy - f.ry * 0.7f}, {f.cx + f.rx + 40, f.cy - 40},
                                                                   {f.cx + f.rx + 20, f.cy + 110}), 40, 18)),
       HairShade(36, 120, 6));
}

void FacialHair(const FaceFrame& f, const PieceSink& sink) {
  const Sdf mouthHole = Ellipse(f.cx, f.mouthY + 3, 30, 11);
  // The face is grown by 3 px so that the beard slightly overhangs the jaw, and is cut off just
  // below the nose.
  const Sdf jaw = Intersect(FaceSdf(f, 3), Below([&](float) { return f.noseY + 2; }));
  const Sdf moustache = Stroke(Curve({f.cx - 34, f.mouthY + 2}, {f.cx, f.mouthY - 24}, {f.cx + 34, f.mouthY + 2}), 9, 9);
  auto emit = [&](const char* name, const Sdf* shape, Shade shade) {
    Canvas c = Blank();
    // A null shape leaves the canvas empty but still delivers it; the three shaven entries at the
    // end rely on this.
    if (shape) All(c, *shape, shade, 2.5f);
    sink(name, "FACIAL_HAIR", "", "", c);
  };
  const Shade strands = HairShade(51, 200, 30);
  // The mouth is cut out after the moustache has been joined on; the other way round, the
  // moustache could cover part of the opening again.
  const Sdf beard = Subtract(Union(jaw, moustache), mouthHole);
  const Sdf goatee = Subtract(Union(Ellipse(f.cx, f.mouthY + 32, 24, 34), moustache), mouthHole);
  // The difference between the face grown by 3 and shrunk by 12 is a band about 15 px wide along
  // the rim, of which only the part below the eyes is kept.
  const Sdf strap = Intersect(Subtract(FaceSdf(f, 3), FaceSdf(f, -12)), Below([&](float) { return f.eyeY + 30; }));
  const Sdf stubble = Subtract(jaw, Ellipse(f.cx, f.mouthY + 2, 26, 9));
  emit("beard full", &beard, strands);
  emit("moustache", &moustache, strands);
  emit("goatee beard", &goatee, strands);
  emit("chin strap beard", &strap, strands);
  emit("stubble", &stubble, [](float x, float y) {
    const float h = texgen::Hash01(uint32_t(x), uint32_t(y), 61u);
    // Pixels above the threshold become visible stubble at alpha 0.5, and the others a faint
    // shadow at 0.12.
    return Grey(120, h > 0.55f ? 0.5f : 0.12f);
  });
  for (const char* clean : {"shaven stub 1", "shaven stub 2", "shaven stub 3"}) emit(clean, nullptr, strands);
}

// --- clothing, devices, machine parts ------------------------------------

Colour TintColour(int tint) {
  const Colour colours[4] = {Rgb(142, 44, 42), Rgb(72, 102, 58), Rgb(44, 64, 122), Rgb(176, 146, 58)};
  // tint must be 0 to 3, the same index as in kTints; it is not checked here.
  return colours[tint];
}

void Outfits(const FaceFrame& f, const PieceSink& sink) {
  const char* styles[] = {"jumpsuit", "jacket", "armour"};
  for (int style = 0; style < 3; ++style)
    for (int tint = 0; tint < 4; ++tint) {
      Canvas c = Blank();
      const Colour base = TintColour(tint);
      // The neck opening is subtracted from the body. The jacket's reaches 240 px below the face
      // centre and the others' 190, which leaves room for the shirt.
      const Sdf torso = Subtract(Ellipse(f.cx, 610, f.shoulders + 6, 190),
                                 Ellipse(f.cx, f.cy + 150, f.neck + 8, style == 1 ? 90.0f : 40.0f));
      All(c, torso, [&](float x, float y) {
        const float side = std::abs(x - f.cx) / f.shoulders;
        // The noise seed depends on the style and not the tint, so the four colours of one style
        // share the same folds.
        const float fold = 0.06f * texgen::TileNoise(x / 512.0f, y / 512.0f, 16, 71u + uint32_t(style));
        return Scale(base, 1.05f - 0.45f * side * side + fold + 0.0f * y);
      }, 2.0f);
      if (style == 0) {
        All(c, Stroke(Curve({f.cx - f.neck - 16, f.cy + 150}, {f.cx, f.cy + 222}, {f.cx + f.neck + 16, f.cy + 150}), 14, 14),
            Scale(base, 0.6f), 2.0f);
        All(c, Stroke({{f.cx, f.cy + 215}, {f.cx, 512}}, 3, 3), Scale(base, 0.45f), 1.5f);
      } else if (style == 1) {
        // The pale shirt goes on first, so the two lapels painted next overlap its edges.
        All(c, Polygon({{f.cx - f.neck - 6, f.cy + 160}, {f.cx, f.cy + 236}, {f.cx + f.neck + 6, f.cy + 160}, {f.cx + 30, 512}, {f.cx - 30, 512}}),
            Rgb(215, 212, 204), 1.5f);
        for (float s : {-1.0f, 1.0f})
          All(c, Polygon({{f.cx + s * (f.neck + 8), f.cy + 150}, {f.cx + s * 4, f.cy + 240}, {f.cx + s * 26, 512}, {f.cx + s * 80, 512},
                          {f.cx + s * (f.neck + 40), f.cy + 170}}),
              Scale(base, 0.8f), 1.5f);
      } else {
        for (float s : {-1.0f, 1.0f}) {
          // Cutting the pad with a body ellipse slightly smaller than the torso keeps it from
          // sticking out beyond the shoulder.
          const Sdf pad = Intersect(Ellipse(f.cx, 600, f.shoulders - 4, 182), Ellipse(f.cx + s * (f.shoulders * 0.66f), 470, 74, 52));
          // The metal darkens downward: its factor is 1.25 at y = 420 and 0.94 at y = 470.
          All(c, pad, [&](float, float y) { return Scale(texgen::Mix(base, Rgb(150, 156, 162), 0.6f), 1.25f - (y - 420) / 160.0f); }, 2.0f);
          // Taking the absolute distance less 1 turns the filled pad into an outline 2 px wide.
          // The pad is captured by copy, so the outline shape stands on its own.
          All(c, [pad](float x, float y) { return std::abs(pad(x, y)) - 1.0f; }, Rgb(40, 40, 44), 1.2f);
        }
        All(c, Stroke(Curve({f.cx - f.neck - 20, f.cy + 160}, {f.cx, f.cy + 205}, {f.cx + f.neck + 20, f.cy + 160}), 18, 18),
            Rgb(70, 74, 80), 2.0f);
      }
      sink(std::string("outfit ") + kTints[tint] + " " + styles[style], "OUTFIT", kTints[tint], "", c);
    }
}

void Backgrounds(const PieceSink& sink) {
  const Colour tops[6] = {Rgb(40, 58, 86), Rgb(92, 58, 40), Rgb(36, 80, 76), Rgb(66, 40, 70), Rgb(84, 84, 70), Rgb(30, 46, 64)};
  const Colour bottoms[6] = {Rgb(120, 146, 170), Rgb(196, 142, 90), Rgb(110, 160, 140), Rgb(150, 110, 150), Rgb(170, 166, 130), Rgb(96, 150, 168)};
  for (int v = 0; v < 6; ++v) {
    // Unlike the other pieces, a backdrop starts opaque and is filled pixel by pixel, without
    // shapes or a face frame.
    Canvas c(512, 512, Colour{0, 0, 0, 1});
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        const float t = float(y) / 511.0f;
        const float cloud = texgen::TileFbm(float(x) / 512.0f, float(y) / 512.0f, 4, 4, 100u + uint32_t(v));
        const float r = std::hypot(float(x) - 256, float(y) - 230) / 360.0f;
        Colour col = texgen::Mix(tops[v], bottoms[v], t * 0.8f + cloud * 0.3f);
        // Darkens away from a point just above the middle: the lower corners drop to about half
        // brightness and the upper ones to about 0.59.
        col = Scale(col, 1.0f - 0.45f * r * r);
        // The alpha is set again after mixing and scaling, so the backdrop is opaque whatever they
        // returned.
        col.a = 1;
        c.At(x, y) = col;
      }
    // The name counts from 1 but the variant string from 0, so "Layer 1 backdrop" carries variant
    // "0".
    sink("Layer " + std::to_string(v + 1) + " backdrop", "BACKGROUND", "", std::to_string(v), c);
  }
}

// Metal pieces for the machine palette (its index is the green channel).
Shade Metal(uint32_t seed) {
  return [seed](float x, float y) {
    const float n = texgen::TileFbm(x / 512.0f, y / 512.0f, 16, 2, seed);
    // The last term adds about 20 at the top of the picture and takes about 20 away at the bottom,
    // as if lit from above.
    return Grey(std::clamp(170 + 60 * n + (255 - y) * 0.08f, 90.0f, 250.0f));
  };
}

void Plate(Canvas& c, const Sdf& shape, uint32_t seed, std::vector<P> rivets) {
  All(c, shape, Metal(seed), 1.5f);
  // A dark seam around the plate.
  All(c, [shape](float x, float y) { return std::abs(shape(x, y)) - 1.2f; }, Grey(50), 1.2f);
  // Rivets come after the seam so that they lie on top; the small dark dot 1 px down and right
  // gives each some relief.
  for (P r : rivets) {
    All(c, Ellipse(r.x, r.y, 3.5f, 3.5f), Grey(250), 1.0f);
    All(c, Ellipse(r.x + 1, r.y + 1, 1.5f, 1.5f), Grey(110), 1.0f);
  }
}

void Robo(const FaceFrame& f, const PieceSink& sink) {
  const float cx = f.cx, cy = f.cy;
  for (int v = 0; v < 9; ++v) {
    Canvas c = Blank();
    // v selects the part and is also its variant string, so reordering the cases would change
    // which plate a variant number stands for. The number passed to Plate only seeds the metal
    // grain.
    switch (v) {
      case 0:  // neck collar
        Plate(c, Polygon({{cx - f.neck - 6, cy + 118}, {cx + f.neck + 6, cy + 118}, {cx + f.neck + 10, cy + 146}, {cx - f.neck - 10, cy + 146}}), 1,
              {{cx - 30, cy + 132}, {cx + 30, cy + 132}});
        break;
      case 1:  // scalp plate, left
        // Intersecting a rough polygon with the head outline lets the plate follow the skull while
        // its inner edges stay straight; most of the parts below are made this way.
        Plate(c, Intersect(Ellipse(cx, cy - 14, f.rx + 4, f.ry), Polygon({{cx - f.rx - 10, cy - f.ry - 10}, {cx + 4, cy - f.ry - 10},
                                                                          {cx - 10, cy - f.ry * 0.5f}, {cx - f.rx - 10, cy - f.ry * 0.3f}})),
              2, {{cx - 60, cy - f.ry * 0.7f}, {cx - 20, cy - f.ry * 0.85f}});
        break;
      case 2:  // cheek plate, right
        Plate(c, Intersect(FaceSdf(f, -2), Polygon({{cx + 40, f.eyeY + 22}, {cx + f.rx, f.eyeY + 10}, {cx + f.rx, f.noseY + 40}, {cx + 56, f.noseY + 30}})), 3,
              {{cx + 70, f.eyeY + 30}, {cx + 96, f.noseY + 22}});
        break;
      case 3:  // jaw and mouth grille, left
        Plate(c, Intersect(FaceSdf(f, -1), Polygon({{cx - f.rx, f.noseY + 20}, {cx - 8, f.mouthY - 6}, {cx - 8, cy + f.ry}, {cx - f.rx, cy + f.ry}})), 4,
              {{cx - 70, f.mouthY + 10}});
        // Four dark slots 8 px apart, painted after the plate so that they show on its surface.
        for (int i = 0; i < 4; ++i)
          All(c, Stroke({{cx - 60, f.mouthY + 6 + 8.0f * float(i)}, {cx - 22, f.mouthY + 6 + 8.0f * float(i)}}, 2.5f, 2.5f), Grey(60), 1.0f);
        break;
      case 4:  // jaw plate, right
        Plate(c, Intersect(FaceSdf(f, -1), Polygon({{cx + 8, f.mouthY + 14}, {cx + f.rx, f.noseY + 50}, {cx + f.rx, cy + f.ry}, {cx + 8, cy + f.ry}})), 5,
              {{cx + 60, f.mouthY + 30}});
        break;
      case 5:  // cranium cap
        Plate(c, Intersect(Ellipse(cx, cy - 14, f.rx + 6, f.ry + 2), Above([&](float x) {
                return cy - f.ry * 0.55f + 10 * std::abs(x - cx) / f.rx;
              })), 6, {{cx - 80, cy - f.ry * 0.6f}, {cx, cy - f.ry * 0.95f}, {cx + 80, cy - f.ry * 0.6f}});
        break;
      case 6:  // eye socket ring, left
        // The hole is about the size of the eye opening cut in Body, so the eye can still be seen
        // through the ring.
        Plate(c, Subtract(Ellipse(cx - f.eyeDx, f.eyeY, 42, 32), Ellipse(cx - f.eyeDx, f.eyeY, 25, 13)), 7,
              {{cx - f.eyeDx - 34, f.eyeY}, {cx - f.eyeDx + 34, f.eyeY}});
        break;
      case 7:  // temple module, right
        Plate(c, Ellipse(cx + f.rx - 8, f.eyeY + 10, 30, 44), 8, {{cx + f.rx - 8, f.eyeY - 20}, {cx + f.rx - 8, f.eyeY + 40}});
        All(c, Ellipse(cx + f.rx - 8, f.eyeY + 10, 9, 9), Grey(250), 1.0f);
        break;
      case 8:  // chin plate
        Plate(c, Intersect(FaceSdf(f, -1), Polygon({{cx - 40, f.mouthY + 26}, {cx + 40, f.mouthY + 26}, {cx + 30, cy + f.ry}, {cx - 30, cy + f.ry}})), 9,
              {{cx, f.mouthY + 40}});
        break;
    }
    sink("robo part " + std::to_string(v), "ROBO", "", std::to_string(v), c);
  }
}

Colour Glow(int tint) {
  const Colour glows[4] = {Rgb(255, 70, 60), Rgb(90, 255, 120), Rgb(80, 190, 255), Rgb(255, 210, 70)};
  // Takes the same 0 to 3 index as TintColour, but gives brighter colours for lights and lenses.
  return glows[tint];
}

void Lens(Canvas& c, float x, float y, float r, Colour glow) {
  // Painted from the outside in: a dark housing 6 px wider than the lens, the glowing glass and a
  // small bright core. Any other order would hide the smaller discs.
  All(c, Ellipse(x, y, r + 6, r + 6), Rgb(40, 44, 50), 1.5f);
  All(c, Ellipse(x, y, r, r), [&](float px, float py) {
    const float d = std::hypot(px - x, py - y) / r;
    return Scale(glow, 1.1f - 0.6f * d);
  }, 1.2f);
  All(c, Ellipse(x, y, r * 0.3f, r * 0.3f), Rgb(255, 255, 240), 2.0f);
}

void Devices(const FaceFrame& f, const PieceSink& sink) {
  for (int tint = 0; tint < 4; ++tint) {
    Canvas eye = Blank();
    Lens(eye, f.cx - f.eyeDx, f.eyeY, 15, Glow(tint));
    sink(std::string("robot eye ") + kTints[tint], "ROBO_EYES", kTints[tint], "", eye);

    Canvas synth = Blank();
    for (float s : {-1.0f, 1.0f}) {
      const float ex = f.cx + s * f.eyeDx;
      // This is the same size and place as the white of a normal eyeball, so it fills the opening
      // in the skin in the same way.
      All(synth, Ellipse(ex, f.eyeY, 30, 14), Rgb(20, 24, 30), 1.0f);
      All(synth, Ellipse(ex, f.eyeY + 1, 11, 11), Glow(tint), 1.5f);
      All(synth, Ellipse(ex, f.eyeY + 1, 4, 4), Rgb(255, 255, 255), 1.0f);
    }
    sink(std::string("synth eyes ") + kTints[tint], "SYNTHEYES", kTints[tint], "", synth);

    // Headset on the right ear with a microphone boom.
    Canvas headset = Blank();
    All(headset, Ellipse(f.cx + f.rx - 4, f.eyeY + 18, 20, 30), Scale(TintColour(tint), 0.9f), 1.5f);
    // The boom ends at the point where the microphone is painted next, so the two positions must
    // be changed together.
    All(headset, Stroke(Curve({f.cx + f.rx - 6, f.eyeY + 34}, {f.cx + f.rx - 20, f.mouthY + 10}, {f.cx + 30, f.mouthY + 6}), 5, 4),
        Rgb(40, 40, 44), 1.5f);
    All(headset, Ellipse(f.cx + 30, f.mouthY + 6, 6, 5), Glow(tint), 1.5f);
    sink(std::string("tech screen 1 ") + kTints[tint], "TECHSTUFF_UNDER_HAIR", kTints[tint], "1", headset);

    Canvas band = Blank();
    // The strip is 16 px high and follows a face outline grown by 4 px, so the band wraps the
    // forehead and stands out a little at the sides.
    All(band, Intersect(FaceSdf(f, 4), [&](float, float y) { return std::abs(y - (f.eyeY - 62)) - 8; }), Scale(TintColour(tint), 0.85f), 1.5f);
    All(band, Ellipse(f.cx, f.eyeY - 62, 6, 4), Glow(tint), 1.5f);
    sink(std::string("tech screen 2 ") + kTints[tint], "TECHSTUFF_UNDER_HAIR", kTints[tint], "2", band);

    Canvas goggles = Blank();
    const float gy = f.eyeY - 78;
    All(goggles, Intersect(FaceSdf(f, 6), [&](float, float y) { return std::abs(y - gy) - 5; }), Rgb(50, 46, 40), 1.5f);
    for (float s : {-1.0f, 1.0f}) {
      All(goggles, Ellipse(f.cx + s * 40, gy, 30, 20), Scale(TintColour(tint), 0.7f), 1.5f);
      // The minus sign makes the glass brighter toward the top: about 0.81 at the upper rim and
      // 0.29 at the lower.
      All(goggles, Ellipse(f.cx + s * 40, gy, 22, 13), [&](float, float y) { return Scale(Glow(tint), 0.55f + (y - gy) * -0.02f); }, 1.5f);
    }
    sink(std::string("goggles ") + kTints[tint], "TECHSTUFF_OVER_HAIR", kTints[tint], "goggles", goggles);

    Canvas monocle = Blank();
    Lens(monocle, f.cx + f.eyeDx, f.eyeY - 2, 20, Scale(Glow(tint), 0.8f));
    // Lens paints a solid disc, so its middle is cleared and refilled at alpha 0.28 to let the eye
    // show through. What stays solid is a rim from 18 to 26 px. The three steps depend on this
    // order.
    Erase(monocle, Ellipse(f.cx + f.eyeDx, f.eyeY - 2, 18, 18), 1.0f, 0, 0, kW, kW);
    All(monocle, Ellipse(f.cx + f.eyeDx, f.eyeY - 2, 18, 18), Colour{Glow(tint).r, Glow(tint).g, Glow(tint).b, 0.28f}, 1.0f);
    All(monocle, Stroke({{f.cx + f.eyeDx + 24, f.eyeY - 2}, {f.cx + f.rx + 6, f.eyeY + 4}}, 4, 4), Rgb(40, 40, 44), 1.5f);
    sink(std::string("left eye ") + kTints[tint], "TECHSTUFF_OVER_HAIR", kTints[tint], "left eye", monocle);
  }
  Canvas shine = Blank();
  for (float s : {-1.0f, 1.0f})
    All(shine, Ellipse(f.cx + s * f.eyeDx, f.eyeY + 1, 18, 14), Colour{0.7f, 1.0f, 1.0f, 0.25f}, 8.0f);
  sink("synth eyeshine", "SYNTH_EYESHINE", "", "", shine);
  Canvas one = Blank();
  Lens(one, f.cx - f.eyeDx, f.eyeY, 12, Rgb(255, 40, 30));
  sink("cyber eye left", "ONEEYE", "", "", one);
}

void Synthetics(const FaceFrame& f, const PieceSink& sink) {
  // Seams of synthetic skin, one face region per bit of the mask.
  for (int v = 0; v < 8; ++v) {
    Canvas c = Blank();
    // Odd variants lie on the right of the picture and even ones on the left, while v / 2 picks
    // the region: variant 5 is the right side from mouth to chin.
    const float s = v % 2 ? 1.0f : -1.0f;
    std::vector<P> seam;
    switch (v / 2) {
      case 0: seam = Curve({f.cx + s * 20, f.eyeY - 90}, {f.cx + s * 70, f.eyeY - 40}, {f.cx + s * 110, f.eyeY - 30}); break;
      case 1: seam = Curve({f.cx + s * 30, f.eyeY + 24}, {f.cx + s * 70, f.noseY}, {f.cx + s * 110, f.noseY + 10}); break;
      case 2: seam = Curve({f.cx + s * 40, f.mouthY}, {f.cx + s * 60, f.mouthY + 40}, {f.cx + s * 20, f.cy + f.ry - 10}); break;
      default: seam = Curve({f.cx + s * 10, f.cy + 110}, {f.cx + s * 40, f.cy + 140}, {f.cx + s * 60, 480}); break;
    }
    All(c, Stroke(seam, 2.5f, 2.5f), Grey(70, 0.8f), 1.2f);
    // The curve has 24 points, so stitches fall at 2, 6, 10, 14 and 18, which keeps them clear of
    // both ends.
    for (size_t i = 2; i + 2 < seam.size(); i += 4) {
      const P a = seam[i], b = seam[i + 1];
      // Turning the step to the next point by 90 degrees gives the direction across the seam;
      // divided by its length, it makes each stitch reach 5 px to either side.
      const float nx = -(b.y - a.y), ny = b.x - a.x, len = std::hypot(nx, ny);
      All(c, Stroke({{a.x - 5 * nx / len, a.y - 5 * ny / len}, {a.x + 5 * nx / len, a.y + 5 * ny / len}}, 1.6f, 1.6f), Grey(90, 0.7f), 1.0f);
    }
    sink("synth seam " + std::to_string(v), "SYNTH", "", std::to_string(v), c);
  }
  Canvas veins = Blank();
  for (int i = 0; i < 6; ++i) {
    // Six veins start 30 px apart, from 60 px above the eyes to 90 px below, just inside the left
    // rim. Their random bends continue the sequence that the freckles use.
    const float y0 = f.eyeY - 60 + 30.0f * float(i);
    All(veins, Stroke(Curve({f.cx - f.rx + 10, y0}, {f.cx - 60 + RandIn(-20, 20), y0 + RandIn(-20, 20)}, {f.cx - 30, y0 + RandIn(10, 30)}), 2.5f, 0.8f),
        Rgb(90, 230, 255, 0.85f), 1.5f);
  }
  sink("synth veins", "SYNTH_VEINS", "", "", veins);
}

void Tattoos(const FaceFrame& f, const PieceSink& sink) {
  const Colour ink = Rgb(70, 80, 110);
  for (int v = 0; v < 3; ++v) {
    Canvas c = Blank();
    if (v == 0) {
      // Three parallel bars on the cheek, 10 px apart, each rising 8 px and thinning toward the
      // ear.
      for (int i = 0; i < 3; ++i)
        All(c, Stroke({{f.cx + 50, f.noseY - 10 + 10.0f * float(i)}, {f.cx + 95, f.noseY - 18 + 10.0f * float(i)}}, 4, 2), ink, 1.2f);
    } else if (v == 1) {
      // The ends are higher than the control point, so the line sags to 65 px above the eyes, with
      // the dot 21 px under its lowest point.
      All(c, Stroke(Curve({f.cx - 20, f.eyeY - 80}, {f.cx, f.eyeY - 50}, {f.cx + 20, f.eyeY - 80}), 3, 3), ink, 1.2f);
      All(c, Ellipse(f.cx, f.eyeY - 44, 4, 4), ink, 1.2f);
    } else {
      All(c, Stroke(Curve({f.cx - f.eyeDx - 20, f.eyeY + 20}, {f.cx - f.eyeDx - 30, f.noseY + 30}, {f.cx - f.eyeDx, f.mouthY + 10}), 3.5f, 1.5f), ink, 1.2f);
    }
    sink("tattoo " + std::to_string(v), "TATTOO", "", std::to_string(v), c);
  }
}

}  // namespace

FaceFrame MakeFrame(bool female) {
  // Fields not set below, cx and cy among them, keep their defaults, so both frames share one face
  // centre. Without the flag the defaults are the whole frame.
  FaceFrame f;
  f.female = female;
  if (female) {
    f.rx = 112;
    f.ry = 150;
    f.jaw = 0.34f;
    f.eyeY = 240;
    f.eyeDx = 47;
    f.noseY = 298;
    f.mouthY = 344;
    f.neck = 42;
    f.shoulders = 205;
  }
  return f;
}

void DrawSet(const FaceFrame& f, const PieceSink& sink) {
  // A fixed seed for each set makes the random pieces repeatable. They depend on the order of
  // draws, so a new random call placed before the freckles or the veins would change how those
  // look.
  os::CSRand(f.female ? 2071u : 2072u);
  Backgrounds(sink);
  Body(f, sink);
  Eyeballs(f, sink);
  Eyelids(f, sink);
  Brows(f, sink);
  Noses(f, sink, false);
  Noses(f, sink, true);
  Mouths(f, sink);
  SkinTexture(f, sink);
  SkinDetails(f, sink);
  Outfits(f, sink);
  // The hair category depends on the frame, and only the frame without the female flag gets facial
  // hair.
  if (f.female) FemaleHair(f, sink);
  else {
    MaleHair(f, sink);
    FacialHair(f, sink);
  }
  Robo(f, sink);
  Devices(f, sink);
  Synthetics(f, sink);
  Tattoos(f, sink);
}

}  // namespace facegen
