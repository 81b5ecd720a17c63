// The outline each node is drawn with, in map units: rooms as rectangles or
// cut octagons, corridor cells as crosses whose arms reach their neighbours,
// roughened by noise in the upper part of the bunker. Built once per bunker;
// the nodes' centres and bounds come from them.

#include <algorithm>
#include <cmath>

#include "core/math/Noise.h"
#include "platform/os/CRand.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// Adds the midpoint after each corner, the closing edge included, so 4 points become 8. The shape
// is unchanged until Displace moves the points.
void Subdivide(std::vector<Vec2>& points) {
  std::vector<Vec2> out;
  out.reserve(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % points.size()];
    out.push_back(a);
    out.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
  }
  points.swap(out);
}

// Moves a point by a coarse layer of noise, then by a fine one sampled at the moved place. Both
// weaken with depth: with middle in grid rows, the coarse factor is 1 from 7 rows above it, 0.5 at
// it and 0 from 7 rows below.
Vec2 Displace(Vec2 q, float middle, float offset) {
  Vec2 p = q;
  const float f = std::clamp((middle - p.y / 64.0f) / 14.0f + 0.5f, 0.0f, 1.0f);
  const float g = (p.x + offset * 167.3f) * 0.0033333334f;
  const float h = (p.y + offset * 73.3f) * 0.0033333334f;
  p.x += (ValueNoiseOctaves(3.0f * g, 2.0f * h + 123.123f) - 0.5f) * 512.0f * f;
  p.y += (ValueNoiseOctaves(2.0f * g + 317.123f, 3.0f * h) - 0.5f) * 512.0f * f;
  // Blends the coarse shift in over the first 320 units below y = 0. A point that the noise lifts
  // to y = 0 or above gets u = 0 and goes back to where it started.
  const float u = std::clamp(std::min(q.y, p.y) / 320.0f, 0.0f, 1.0f);
  p = {q.x * (1.0f - u) + p.x * u, q.y * (1.0f - u) + p.y * u};
  const float b = std::clamp((middle - p.y / 64.0f) / 6.0f + 0.5f, 0.0f, 1.0f);
  const float C = p.x * 0.12987013f, D = p.y * 0.12987013f;
  p.x += (ValueNoiseOctaves(3.0f * C, 2.0f * D + 123.123f) - 0.5f) * 48.0f * b;
  p.y += (ValueNoiseOctaves(2.0f * C + 317.123f, 3.0f * D) - 0.5f) * 48.0f * b;
  return p;
}

}  // namespace

// Looks up a corridor cell's neighbours in mGrid, so the grid must be filled first. The bounds set
// here give ShapeOutlines the centre by which it moves a lower room.
void RScav::BuildOutline(ScavNode& node) {
  const float k = kCell;
  const ScavRect& r = node.rect;
  node.bounds = {r.left * k, r.top * k, r.right * k, r.bottom * k};
  node.outline.clear();
  const float x = r.left * k, y = r.top * k, w = r.Width() * k, h = r.Height() * k;
  if (node.kind == SN_ROOM) {
    // Drawn even where upper or the width settles the shape, so each room takes one number from
    // the random sequence.
    const int32_t draw = os::CRand();
    if ((draw % 2 == 0 && !node.upper) || r.Width() < 3) {
      node.outline = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    } else {
      node.outline = {{x, y + 64}, {x + 64, y},          {x + w - 64, y}, {x + w, y + 64},
                      {x + w, y + h - 32}, {x + w - 32, y + h}, {x + 32, y + h}, {x, y + h - 32}};
    }
  } else {
    const Vec2 c{(r.left + 0.5f) * k, (r.top + 0.5f) * k};
    // The order runs clockwise from the top, with y growing downwards; another order would make
    // the outline cross itself.
    static const int32_t kDirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& d : kDirs) {
      const float dx = static_cast<float>(d[0]), dy = static_cast<float>(d[1]);
      // The corner before the arm: for (0, -1) it lies at (-24, -24) from the centre, and the
      // arm's end then runs from x -24 to +24. Without a neighbour the corner stands alone.
      node.outline.push_back({c.x + 24.0f * (dx + dy), c.y + 24.0f * (dy - dx)});
      const int32_t nx = r.left + d[0], ny = r.top + d[1];
      if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight) continue;
      const ScavNode* other = mGrid[static_cast<size_t>(ny) * mWidth + nx];
      if (!other) continue;
      const float reach = other->kind == SN_ROOM ? 115.2f : 38.4f;
      node.outline.push_back({c.x + dx * reach + 24.0f * dy, c.y + dy * reach - 24.0f * dx});
      node.outline.push_back({c.x + dx * reach - 24.0f * dy, c.y + dy * reach + 24.0f * dx});
    }
  }
  if (node.upper) {
    Subdivide(node.outline);
    if (node.kind == SN_ROOM) Subdivide(node.outline);
  }
}

void RScav::ShapeOutlines(float offset) {
  float middle = 0.0f;
  if (!mNodes.empty()) {
    const size_t at = std::min(static_cast<size_t>(mRoomCount / 2), mNodes.size() - 1);
    middle = static_cast<float>(mNodes[at]->rect.top + mNodes[at]->rect.bottom) / 2.0f;
  }
  for (auto& node : mNodes) {
    if (node->kind != SN_ROOM || node->upper) {
      for (Vec2& p : node->outline) p = Displace(p, middle, offset);
    } else if (!node->outline.empty()) {
      // A lower room moves as a whole by the shift of its centre, so its walls stay straight.
      const Vec2 c{(node->bounds.minX + node->bounds.maxX) * 0.5f, (node->bounds.minY + node->bounds.maxY) * 0.5f};
      const Vec2 moved = Displace(c, middle, offset);
      for (Vec2& p : node->outline) p = {p.x + moved.x - c.x, p.y + moved.y - c.y};
    }
    ScavBox box;
    for (const Vec2& p : node->outline) {
      box.minX = std::min(box.minX, p.x), box.minY = std::min(box.minY, p.y);
      box.maxX = std::max(box.maxX, p.x), box.maxY = std::max(box.maxY, p.y);
    }
    node->bounds = box;
    node->centre = {(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
  }
}
