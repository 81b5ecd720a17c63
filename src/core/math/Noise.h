#pragma once
// Smooth pseudo-random fields that look the same on every run: value noise
// over one 64 x 64 table (which tiles without a seam) and improved Perlin
// gradient noise in 3D. Pure functions once InitNoise has built the tables;
// before that the value noise reads zeros.

// Builds both tables; the renderer core calls it when it is created.
void InitNoise();

// One lookup with period 64.
float ValueNoise2D(float x, float y, bool smooth);
// Three octaves of periods 128, 256 and 512, at most 1.
float ValueNoiseOctaves(float x, float y);
// The same with the divisions by the period done in double.
float ValueNoiseOctavesD(double x, double y);
// Three octaves of periods 192, 384 and 768 with smoothstep weights, at most 1.
float ValueNoiseOctavesSmooth(float x, float y);
// Roughly in [-1, 1]; 0 at every integer lattice point.
double PerlinNoise3D(double x, double y, double z);
