#pragma once
// The drawing layer's own codes for primitives, matrix stacks and states.
// They are the numbers every drawer passes, so they keep their values.

namespace Gfx {

// Primitive modes of Begin.
enum ModeCode : int {
  GFX_LINES = 5,
  GFX_LINE_STRIP = 6,
  GFX_QUAD_STRIP = 7,
  GFX_QUADS = 8,
  GFX_TRIANGLES = 9,
  GFX_POINTS = 10,
  GFX_TRIANGLE_FAN = 11,
  GFX_TRIANGLE_FAN_2 = 52,  // drawn as GFX_TRIANGLE_FAN
  GFX_LINE_STRIP_2 = 56,    // drawn as GFX_LINE_STRIP
  GFX_TRIANGLE_STRIP = 83,
};

// Matrix stacks of MatrixMode and the indices it returns.
enum MatrixCode : int {
  GFX_PROJECTION = 2,
  GFX_WORLD = 3,
  GFX_VIEW = 4,
  GFX_WORLD_2 = 50,
};
enum StackIndex : int { STACK_WORLD = 0, STACK_VIEW = 1, STACK_PROJECTION = 2, STACK_COUNT = 3 };

// States of Enable and Disable.
enum StateCode : int {
  GFX_LIGHTING = 17,
  GFX_LIGHT0 = 18,
  GFX_LIGHT1 = 19,
  GFX_DEPTH_TEST = 24,
  GFX_CULL_FACE = 32,
  GFX_BLEND = 33,
  GFX_FOG = 36,
  GFX_TEXTURE_2D = 47,
  GFX_ALPHA_TEST = 53,
  GFX_LIGHT2 = 60,
};

// Arguments of the state setters.
enum ArgCode : int {
  GFX_CCW = 12,
  GFX_CW = 13,
  GFX_LEQUAL = 25,
  GFX_ALWAYS = 26,
  GFX_LESS = 57,
  GFX_SRC_ALPHA = 34,
  GFX_ONE_MINUS_SRC_ALPHA = 35,
  GFX_ONE = 84,
  GFX_POSITION = 20,   // light direction
  GFX_AMBIENT = 21,
  GFX_DIFFUSE = 23,
  GFX_FOG_LINEAR = 37,
  GFX_FOG_DENSITY = 39,
  GFX_FOG_START = 40,
  GFX_FOG_END = 41,
  GFX_FOG_COLOUR = 42,
  GFX_VIEWPORT = 1,
};

// Bits of Clear.
enum ClearBits : unsigned {
  GFX_COLOUR_BUFFER_BIT = 4,
  GFX_DEPTH_BUFFER_BIT = 8,
  GFX_STENCIL_BUFFER_BIT = 16,  // accepted, has no effect
};

// Render modes (pick mode belongs to the pick instruments).
enum RenderModeCode : int { GFX_SELECT = 49, GFX_RENDER = 51 };

}  // namespace Gfx
