#pragma once
// The UI's virtual resolution, set at every device reset from the back
// buffer: large screens scale the UI down to about 1280 x 1024 units, small
// ones scale it up to 1024 x 720; sizes between keep one unit per pixel. All
// 2D drawing and the mouse are in these units.

struct UIResolution {
  float scale = 1.0f;  // back-buffer pixels to UI units
  int width = 960, height = 720;
  double aspect = 960.0 / 720.0;
};

extern UIResolution gUI;

UIResolution ComputeUIResolution(int backBufferWidth, int backBufferHeight);
