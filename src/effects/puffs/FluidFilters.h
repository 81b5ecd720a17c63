#pragma once
// The fluid generator's filters (the developer command FLUID_FILTER): each
// frame set of a capture passes through Reduce (blur and shrink to 64 x 64),
// Average (merge groups of consecutive frames) and Loop (cross-fade the end
// into the start), every stage reading one set of frame files under
// "Out/Fluid/" and writing the next; the loops are then packed into the
// animation atlas. A frame file that does not open is reported and its
// frame left out of the stage (a stage that averages counts what it read).

#include <string>

#include "effects/puffs/FluidFrames.h"

// Each reads and writes frame sets of the palette's folder; they return the
// number of frame files that could not be read.
int ReduceFrames(FluidPalette palette, const std::string& in, const std::string& out, int radius, bool fade);
int AverageFrames(FluidPalette palette, const std::string& in, const std::string& out, int group);
int LoopFrames(FluidPalette palette, const std::string& in, const std::string& out, int frames);
// The first `count` frames of a set in cells of `tile` pixels, `perRow` a
// row, on a cleared w x h image; cells that would pass the edge are clipped.
int BuildAtlas(FluidPalette palette, CImageF& out, const std::string& set, int w, int h, int tile, int perRow,
               int count);
// The Billow pair: "Anim.BMP" (red, green, blue from the first three sets)
// and "Anim_A.BMP" (√ of the fourth, grey). False when a file cannot be written.
bool BuildBillowAnim(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                     const std::string& name, int tile, int perRow, int count);
// The Whisp atlas: 256 loop frames 128 pixels apart, green this frame, red
// the next.
bool BuildWhispAnim(const std::string& in, const std::string& name);

// out = the 2 x 2 means of in; the mean of 1 - (1 - c/a)² over the border
// ring c < a; a copy clipped to out; v/4 eased into the channel's byte.
void HalveImage(CImageF& out, const CImageF& in);
void FadeEdges(CImageF& image, int a);
void BlitImage(CImageF& out, const CImageF& in, int x, int y);
void PackFrameChannel(CImageRGBA& out, const CImageF& in, int channel);
// Reads frame n of a set: false (with a line on the standard output) when
// the file does not open or is not a frame.
bool ReadFluidFrame(CImageF& out, FluidPalette palette, const std::string& set, int frame);
