#pragma once
// The variable blur of the image library and the steepest-ascent field built
// on it.

class CImageF;

// A box blur along the rows, then along the columns, whose radius at each
// pixel is the radius image's value there (rounded, clamped to 0 .. half the
// larger side). With a mask only masked pixels (mask not 0) are averaged and
// changed. Prints "Progress: %.0f%%" at every tenth of the work.
void VariableBlur(CImageF& destination, const CImageF& source, const CImageF& radius, const CImageF* mask);

// For each pixel of a float height image: the step (x, y), -1..1, to the
// neighbour with the largest positive slope (difference over 1, or
// 1.4142135 for diagonals; (0, 0) at a peak), that slope and the number of
// uphill neighbours, as a 4-float image; then blurred with the uphill count
// as its radius.
void SteepestAscent(CImageF& destination, const CImageF& heights);
