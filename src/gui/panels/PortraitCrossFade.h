#pragma once
// The animated fixed portrait of the portrait panels: three consecutive
// portrait cells of the icon sheet laid over each other with alphas that
// drift with the real-time clock, so the panel shows their moving weighted
// mean, graded from the top alpha to the bottom alpha.

// The first of the three cells; -1 while no region table has named one.
extern int gAnimatedPortraitCell;

// Layer alphas (0..1) at t seconds of real time: layer 0 is opaque, layers 1
// and 2 are drawn over it.
void PortraitCrossFade(double seconds, float top[3], float bottom[3]);
