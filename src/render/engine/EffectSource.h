#pragma once
// The text form the effect is written in, compiled by tools/shaderc into
// "Shaders.bc". Several files make one effect; their declarations share one
// name space. Outside GLSL blocks '#' starts a comment.
//
//   param g_txScene texture filter=linear address=wrap
//   param gPostBlur vector = 1 1 0.6 1
//   param gFreeLightPos vector[8]
//   param gOffsetTexels vector[4] annotate ConvertPixelsToTexels=gOffsetPixels
//   glsl VS_Screen          # a named GLSL block, up to a line "end"
//   ...
//   end
//   technique UIFlat
//     pass P0 vertex=Common+VS_Screen fragment=Common+FS_Flat BlendEnable=true
//       SrcBlend=SrcAlpha DestBlend=InvSrcAlpha   (one line per pass)
//
// Types: bool int float vector matrix texture texturecube (a texture read
// through samplerCube). A pass joins the named blocks in order; every
// parameter that the joined text uses is declared as a uniform in front of
// it, so blocks never declare parameters themselves. Render states go by
// their device names with numbers, true/false or the device's enum names.

#include <string>
#include <vector>

#include "platform/gfx/Effect.h"

namespace fxsource {

struct SourceFile {
  std::string name;  // for messages
  std::string text;
};

struct Problem {
  std::string file;
  int line = 0;
  std::string text;
};

// Parses the files into one effect description. Every problem found is
// listed (parsing goes on after one); the description is usable only when
// the list is empty.
gfx::EffectDesc Parse(const std::vector<SourceFile>& files, std::vector<Problem>& problems);

// Checks a parsed effect without a GPU: each shader has a main function and
// balanced brackets, vertex inputs are the device's attribute names, uniforms
// other than parameters are stage samplers, and no shader declares the
// device's fragment output. One line per fault.
std::vector<std::string> CheckSyntax(const gfx::EffectDesc& desc);

// The GLSL type of a parameter's uniform ("mat4", "sampler2D", ...).
std::string UniformType(const gfx::EffectParamDesc& p);

}  // namespace fxsource
