#pragma once
// "Shaders.bc", the compiled effect: every technique with its passes (GLSL
// sources and render states) and every parameter with its type, element
// count, initial value, string annotations and sampler states.
//
// Layout, little-endian, field by field:
//   u32 magic 'O' 'F' 'X' 'B', u32 version,
//   u32 payload bytes, u32 FNV-1a hash of the payload, then the payload:
//   u32 parameter count, per parameter:
//     str name, u8 type, u32 elements, u32 n + n f32 initial values,
//     u32 n + n (str, str) annotations, u32 n + n (u32 state, u32 value) samplers
//   u32 technique count, per technique:
//     str name, u32 pass count, per pass:
//       str name, str vertex GLSL, str fragment GLSL, u32 n + n (u32 state, u32 value)
// A str is a u32 byte count and the bytes, without terminator.
//
// The reader checks every count and size against what is left, every enum
// against its range, names for duplicates, and the hash, and refuses the
// whole file on the first fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Effect.h"

namespace fxfile {

inline constexpr uint32_t kMagic = 0x4258464Fu;  // "OFXB"
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 16;

std::vector<uint8_t> Write(const gfx::EffectDesc& desc);
// False, with the reason, when the bytes are not a whole effect of this
// version; `out` is then left empty.
bool Read(const void* data, size_t size, gfx::EffectDesc& out, std::string* why = nullptr);

uint32_t Hash(const uint8_t* data, size_t size);

}  // namespace fxfile
