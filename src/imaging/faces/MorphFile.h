#pragma once
// Morph files: a little-endian int32 point count, then x and y (float32) of
// every base point of the face mesh, in base vertex order. A morph holds an
// absolute pose; it acts through its difference from a reference pose.

#include <cstdio>
#include <string>
#include <vector>

#include "imaging/faces/WarpPoint.h"

// Reads the stream's morph into points: with a reference,
// points[i] += weight x (p_i - reference[i]); without, points[i] = p_i. Only
// the first min(n, size) points change; a count that is negative or larger
// than the stream holds reads only the points that are really there, and a
// point that is not finite is passed over. The caller closes the stream.
void ReadMorph(FILE* stream, std::vector<WarpPoint>& points, const std::vector<WarpPoint>* reference,
               float weight);
// Through the package lookup; 0 when the path does not open, else 1.
int LoadMorph(std::vector<WarpPoint>& points, const std::vector<WarpPoint>* reference, const char* path,
              float weight);
inline int LoadMorphAbsolute(std::vector<WarpPoint>& points, const char* path) {
  return LoadMorph(points, nullptr, path, 1.0f);
}
// Writes a plain file (never into the packages); false when it cannot be
// created or fully written.
bool SaveMorph(const std::vector<WarpPoint>& points, const std::string& path);
bool WriteMorph(FILE* stream, const std::vector<WarpPoint>& points);
