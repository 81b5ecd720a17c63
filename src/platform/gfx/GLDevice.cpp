/*
 * Draws through OpenGL 3.3 for the Direct3D-style state that DeviceCommon holds. BackendDraw
 * brings the context up to date just before each draw: target, program, uniforms, raster states,
 * textures and vertex input. The mGL members shadow what the context currently has, so unchanged
 * state costs no call; code that changes the context behind them must update the shadow or set it
 * to an impossible value. Uploads go through a scratch texture unit and the copy-write buffer
 * target to leave drawing bindings alone. Effects reach the device through CompilePass and
 * CommitPass, and their programs replace the fixed one while active.
 */
#include "platform/gfx/GLDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gfx/Effect.h"
#include "platform/gfx/GLShaders.h"

namespace gfx {

namespace {

constexpr int kScratchUnit = 31;  // uploads bind here, away from every sampler
// Units from 8 to 30 serve effect texture parameters, which allows 23 in one pass. Device stages
// use the units below.
constexpr int kFirstParamUnit = 8;
constexpr int kLastParamUnit = 30;

// The order must match the byte table in SetUniform. kUMat3T is sent with transposition and kUMat4
// without.
enum UniformKind { kU1i, kU2i, kU4i, kU1f, kU2f, kU3f, kU4f, kUMat3T, kUMat4 };

GLenum GLCompare(uint32_t c) {
  // Indexed by the device's comparison value, from 0 for never to 7 for always. Larger values pass
  // everything.
  static const GLenum map[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return c < 8 ? map[c] : GL_ALWAYS;
}

GLenum GLBlend(uint32_t b) {
  // Indexed by the device's blend factor: 4 gives GL_SRC_ALPHA and 5 its complement, the usual
  // pair for transparency.
  static const GLenum map[] = {GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
  return b < 10 ? map[b] : GL_ONE;
}

GLenum GLBlendOp(uint32_t op) {
  static const GLenum map[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
  return op < 5 ? map[op] : GL_FUNC_ADD;
}

GLenum GLPrimitive(Primitive p) {
  switch (p) {
    case Primitive::PointList: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

GLint GLAddress(uint32_t a) {
  switch (Address(a)) {
    case Address::Wrap: return GL_REPEAT;
    case Address::Mirror: return GL_MIRRORED_REPEAT;
    case Address::Clamp: return GL_CLAMP_TO_EDGE;
  }
  return GL_REPEAT;
}

GLint GLMinFilter(uint32_t min, uint32_t mip) {
  // OpenGL folds the minifying and mip filters into one value. Linear with mip None gives
  // GL_LINEAR, which reads level 0 alone, while linear with mip Point gives
  // GL_LINEAR_MIPMAP_NEAREST.
  const bool linear = Filter(min) == Filter::Linear;
  switch (Filter(mip)) {
    case Filter::None: return linear ? GL_LINEAR : GL_NEAREST;
    case Filter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Filter::Linear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
  return GL_NEAREST;
}

// Expects ss to hold a value for each SamplerState, indexed by the enum. The settings live in a
// sampler object, so one texture can be read with different filters on different units.
void ConfigureSampler(GLuint s, const uint32_t* ss) {
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER,
                      Filter(ss[size_t(SamplerState::MagFilter)]) == Filter::Linear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                      GLMinFilter(ss[size_t(SamplerState::MinFilter)], ss[size_t(SamplerState::MipFilter)]));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLAddress(ss[size_t(SamplerState::AddressU)]));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLAddress(ss[size_t(SamplerState::AddressV)]));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLAddress(ss[size_t(SamplerState::AddressW)]));
}

std::array<uint32_t, size_t(SamplerState::Count)> DefaultSampler() {
  std::array<uint32_t, size_t(SamplerState::Count)> ss{};
  ss[size_t(SamplerState::MagFilter)] = uint32_t(Filter::Point);
  ss[size_t(SamplerState::MinFilter)] = uint32_t(Filter::Point);
  ss[size_t(SamplerState::MipFilter)] = uint32_t(Filter::None);
  return ss;  // addressing 0 = wrap
}

ColourF Unpack(uint32_t argb) {
  // The top byte is alpha: 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128/255, about 0.5.
  return {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f,
          ((argb >> 24) & 0xff) / 255.0f};
}

// Where a vertex element feeds the programs (-1: nowhere).
int AttribLocation(const VertexElement& e) {
  // Elements with a usage index beyond what the shaders declare are skipped rather than folded
  // onto another input. A third colour set, index 2, returns -1.
  switch (e.usage) {
    case DeclUsage::Position: return e.usageIndex == 0 ? glsl::kPosition : -1;
    case DeclUsage::Normal: return e.usageIndex == 0 ? glsl::kNormal : -1;
    case DeclUsage::Colour: return e.usageIndex < 2 ? glsl::kColour0 + e.usageIndex : -1;
    case DeclUsage::TexCoord: return e.usageIndex < 8 ? glsl::kTexCoord0 + e.usageIndex : -1;
    case DeclUsage::Tangent: return e.usageIndex == 0 ? glsl::kTangent : -1;
    case DeclUsage::Binormal: return e.usageIndex == 0 ? glsl::kBinormal : -1;
  }
  return -1;
}

bool Compile(GLuint shader, const std::string& src, std::string* log) {
  const char* p = src.c_str();
  glShaderSource(shader, 1, &p, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok && log) {
    GLint n = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &n);
    // The reported length includes the terminating zero, and may be 0 when there is no log. One
    // byte is kept at least, and the text is appended up to its first zero.
    std::string text(size_t(std::max(n, 1)), '\0');
    glGetShaderInfoLog(shader, n, nullptr, text.data());
    *log += text.c_str();
  }
  return ok;
}

// Owns one linked program and its parameter samplers. The destructor calls into the device, so the
// device must outlive it.
struct GLPassProgram final : EffectPassProgram {
  GLDevice* device;
  GLDevice::Program prog;
  explicit GLPassProgram(GLDevice* d) : device(d) {}
  ~GLPassProgram() override { device->DeleteProgram(prog); }
};

// Inverse of the 3 x 3 part of a row-major matrix, row-major (identity when
// singular).
void Inverse3(const float* m, float out[9]) {
  // Divides the cofactors by the determinant. For a diagonal of 2, 4 and 5 the determinant is 40,
  // and the output diagonal is 20/40, 10/40 and 8/40, or 0.5, 0.25 and 0.2. The fourth column and
  // the translation row of m are not read.
  const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  if (std::fabs(det) < 1e-20f) {
    const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(out, id, sizeof id);
    return;
  }
  const float r = 1.0f / det;
  out[0] = A * r;
  out[1] = -(b * i - c * h) * r;
  out[2] = (b * f - c * e) * r;
  out[3] = B * r;
  out[4] = (a * i - c * g) * r;
  out[5] = -(a * f - c * d) * r;
  out[6] = C * r;
  out[7] = -(a * h - b * g) * r;
  out[8] = (a * e - b * d) * r;
}

}  // namespace

// Uniform locations of the fixed-function program. The constructor fills them by position, so a
// new member must be added at the same place in both lists.
struct GLDevice::FixedLocs {
  GLint world, view, proj, normalMatrix, flags, texIndex, globalAmbient, matDiffuse, matAmbient, matSpecular,
      matEmissive, matPower, lightDiffuse, lightSpecular, lightAmbient, lightPos, lightDir, lightAtt, eye, fog,
      stageColour, stageAlpha, fogOn, fogColour, fogPixel;
};

std::unique_ptr<Device> CreateGLDevice(int width, int height) {
  // Needs a current OpenGL context on the calling thread, as the version is read from it; 33
  // stands for 3.3. A device whose fixed program fails to link prints its log and is destroyed
  // here.
  if (epoxy_gl_version() < 33) return nullptr;
  auto dev = std::make_unique<GLDevice>(width, height);
  if (!dev->Ok()) {
    std::printf("OpenGL device: %s\n", dev->Log().c_str());
    return nullptr;
  }
  return dev;
}

GLDevice::GLDevice(int width, int height) : DeviceCommon(width, height) {
  GLint maxTex = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  mCaps.maxTextureWidth = mCaps.maxTextureHeight = std::max<int>(maxTex, 1);
  mCaps.vertexShaderMajor = mCaps.pixelShaderMajor = 3;

  // The core profile draws only with a vertex array object bound. This one stays bound for the
  // device's life, so its attribute and index-buffer bindings can be shadowed in mGL.
  glGenVertexArrays(1, &mVao);
  glBindVertexArray(mVao);
  glGenBuffers(1, &mStreamVbo);
  // What a program reads of an element the vertex lacks: colours are white.
  for (int a = 0; a < glsl::kAttribCount; ++a)
    glVertexAttrib4f(a, a == glsl::kColour0 || a == glsl::kColour1 ? 1.0f : 0.0f, a == glsl::kColour0 || a == glsl::kColour1 ? 1.0f : 0.0f,
                     a == glsl::kColour0 || a == glsl::kColour1 ? 1.0f : 0.0f, 1.0f);
  // Texels here are four bytes each, so with an alignment of 4 rows have no padding at any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glDisable(GL_DITHER);
  // Toggling clip distances between draws proved unreliable on the software
  // renderer: all six stay on and the programs pass what a plane that is off
  // would not clip.
  for (int i = 0; i < kMaxClipPlanes; ++i) glEnable(GL_CLIP_DISTANCE0 + i);

  glGenSamplers(kMaxStages, mStageSamplers.data());
  for (int s = 0; s < kMaxStages; ++s) {
    // The shadow copy starts equal to what the sampler is given, so ApplyStages reconfigures only
    // after a real change.
    mAppliedSS[s] = mSS[s];
    ConfigureSampler(mStageSamplers[s], mSS[s].data());
  }

  glGenTextures(1, &mBackColour);
  mBackDepth->gl = 0;
  glGenRenderbuffers(1, &mBackDepth->gl);
  // Gives the back buffer its storage, so the texture and renderbuffer names must already exist.
  BackendResize();

  // When this fails mOk stays false and drawing, clearing, presenting and reading back return
  // early.
  mOk = Link(mFixed, glsl::FixedVertex(), glsl::FixedFragment(), &mLog);
  if (mOk) {
    auto loc = [&](const char* n) { return glGetUniformLocation(mFixed.id, n); };
    mFixedLocs = std::make_unique<FixedLocs>(FixedLocs{
        loc("uWorld"),         loc("uView"),          loc("uProj"),         loc("uNormalMatrix"),
        loc("uFlags"),         loc("uTexIndex"),      loc("uGlobalAmbient"), loc("uMatDiffuse"),
        loc("uMatAmbient"),    loc("uMatSpecular"),   loc("uMatEmissive"),  loc("uMatPower"),
        loc("uLightDiffuse"),  loc("uLightSpecular"), loc("uLightAmbient"), loc("uLightPos"),
        loc("uLightDir"),      loc("uLightAtt"),      loc("uEye"),          loc("uFog"),
        loc("uStageColour"),   loc("uStageAlpha"),    loc("uFogOn"),        loc("uFogColour"),
        loc("uFogPixel")});
  }
}

GLDevice::~GLDevice() {
  // Effects must let go of their programs while the device and its context are still usable,
  // because a pass program is deleted through the device.
  DetachAll();
  DeleteProgram(mFixed);
  for (auto& [key, fbo] : mFbos) glDeleteFramebuffers(1, &fbo);
  mFbos.clear();
  glDeleteRenderbuffers(1, &mBackDepth->gl);
  mBackDepth->gl = 0;
  glDeleteTextures(1, &mBackColour);
  glDeleteSamplers(kMaxStages, mStageSamplers.data());
  glDeleteBuffers(1, &mStreamVbo);
  glDeleteVertexArrays(1, &mVao);
}

// --- programs ------------------------------------------------------------------

bool GLDevice::Link(Program& p, const std::string& vs, const std::string& fs, std::string* log) {
  // Compiles both shaders and links them, and fills p only on success. Each failure falls through
  // to the same clean-up, and its text reaches the log with the stage that failed in front.
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  std::string why;
  bool ok = Compile(v, vs, &why);
  if (!ok) why = "vertex shader: " + why;
  if (ok) {
    ok = Compile(f, fs, &why);
    if (!ok) why = "fragment shader: " + why;
  }
  GLuint prog = 0;
  if (ok) {
    prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    // Locations take effect at the next link, so they are bound before it. Fixed numbers let
    // ApplyVertexInput set up attributes without asking which program is current.
    for (int a = 0; a < glsl::kAttribCount; ++a) glBindAttribLocation(prog, a, glsl::AttribName(a));
    glBindFragDataLocation(prog, 0, "oColour");
    glLinkProgram(prog);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
      GLint n = 0;
      glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &n);
      std::string text(size_t(std::max(n, 1)), '\0');
      glGetProgramInfoLog(prog, n, nullptr, text.data());
      why = "link: " + std::string(text.c_str());
      glDeleteProgram(prog);
      prog = 0;
      ok = false;
    }
  }
  // Once the program is linked, or has failed, the shader objects are no longer needed. OpenGL
  // keeps an attached shader until its program goes.
  glDeleteShader(v);
  glDeleteShader(f);
  if (!ok) {
    if (log) *log += why;
    return false;
  }
  p.id = prog;
  // A uniform the compiler has removed, or that was never declared, gives -1, which SetUniform
  // skips.
  p.adjust = glGetUniformLocation(prog, "uOrmAdjust");
  p.clip = glGetUniformLocation(prog, "uOrmClipPlanes");
  p.clipMask = glGetUniformLocation(prog, "uOrmClipMask");
  p.alpha = glGetUniformLocation(prog, "uOrmAlpha");
  // glUniform calls write to the current program, so it must be in use before the stage samplers
  // are pointed at their units. Stage s reads unit s, and this is set once because it never
  // changes.
  UseProgram(p);
  for (int s = 0; s < kMaxStages; ++s) {
    const std::string name = "sStage" + std::to_string(s);
    const GLint l = glGetUniformLocation(prog, name.c_str());
    if (l >= 0) glUniform1i(l, s);
  }
  return true;
}

void GLDevice::DeleteProgram(Program& p) {
  if (!p.id) return;
  // OpenGL may hand the same number to a later program, so the shadow must forget it or UseProgram
  // would skip a needed switch.
  if (mGL.program == p.id) mGL.program = ~0u;
  glDeleteProgram(p.id);
  p.id = 0;
  for (uint32_t s : p.paramSampler)
    if (s) glDeleteSamplers(1, &s);
  p.paramSampler.clear();
}

std::unique_ptr<EffectPassProgram> GLDevice::CompilePass(const EffectDesc& desc, const EffectPassDesc& pass,
                                                         std::string* log) {
  auto prog = std::make_unique<GLPassProgram>(this);
  Program& p = prog->prog;
  // Leaving early on an error is enough to clean up: the wrapper's destructor frees the program
  // and the samplers made so far.
  if (!Link(p, glsl::WrapVertex(pass.vertexShader), glsl::WrapFragment(pass.fragmentShader), log)) return nullptr;
  const size_t n = desc.params.size();
  p.paramLoc.assign(n, -1);
  // A parameter's version starts at 1 and this one at 0, so the first draw uploads every
  // non-texture parameter the program uses.
  p.paramVersion.assign(n, 0);
  p.paramUnit.assign(n, -1);
  p.paramSampler.assign(n, 0);
  p.paramMips.assign(n, false);
  int unit = kFirstParamUnit;
  for (size_t i = 0; i < n; ++i) {
    const EffectParamDesc& d = desc.params[i];
    p.paramLoc[i] = glGetUniformLocation(p.id, d.name.c_str());
    // A parameter the shaders do not use keeps location -1. It takes no texture unit and is passed
    // over at each draw.
    if (p.paramLoc[i] < 0 || d.type != ParamType::Texture) continue;
    if (unit > kLastParamUnit) {
      if (log) *log += "too many textures in one pass";
      return nullptr;
    }
    p.paramUnit[i] = unit;
    glUniform1i(p.paramLoc[i], unit);
    // Settings from the description overwrite the defaults of point filtering, no mips and
    // wrapping. Unknown sampler states are ignored.
    auto ss = DefaultSampler();
    for (const SamplerSetting& s : d.sampler)
      if (size_t(s.state) < ss.size()) ss[size_t(s.state)] = s.value;
    // Remembered so that ApplyEffectParams makes the lower levels of a texture only when this
    // sampler can read them.
    p.paramMips[i] = Filter(ss[size_t(SamplerState::MipFilter)]) != Filter::None;
    glGenSamplers(1, &p.paramSampler[i]);
    ConfigureSampler(p.paramSampler[i], ss.data());
    ++unit;
  }
  return prog;
}

void GLDevice::CommitPass(Effect* fx) {
  // Commits from an effect that is not the bound one have nowhere to go, and its values are picked
  // up once it draws.
  if (fx != mActiveEffect || !mActiveProgram) return;
  Program& p = static_cast<GLPassProgram*>(mActiveProgram)->prog;
  // Linking another program in the meantime makes that one current, so the pass program is
  // selected again before uniforms are written.
  UseProgram(p);
  ApplyEffectParams(p);
}

void GLDevice::UseProgram(Program& p) {
  if (mGL.program == p.id) return;
  glUseProgram(p.id);
  mGL.program = p.id;
  ++mGLStateCalls;
}

void GLDevice::SetUniform(Program& p, int loc, int kind, const void* data, int count) {
  if (loc < 0) return;
  // Bytes per element in the order of UniformKind. Six clip planes as kU4f make 6 * 16 = 96 bytes.
  static const int bytes[] = {4, 8, 16, 4, 8, 12, 16, 36, 64};
  const size_t n = size_t(bytes[kind]) * count;
  // Uniform values belong to their program, so each program has its own cache, keyed by location.
  // Equal bytes skip the call. The program must be current, because the calls below do not name
  // it, and the data must hold count elements of the kind.
  auto& cached = p.cache[loc];
  if (cached.size() == n && std::memcmp(cached.data(), data, n) == 0) return;
  cached.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
  const auto* f = static_cast<const float*>(data);
  const auto* i = static_cast<const GLint*>(data);
  switch (kind) {
    case kU1i: glUniform1iv(loc, count, i); break;
    case kU2i: glUniform2iv(loc, count, i); break;
    case kU4i: glUniform4iv(loc, count, i); break;
    case kU1f: glUniform1fv(loc, count, f); break;
    case kU2f: glUniform2fv(loc, count, f); break;
    case kU3f: glUniform3fv(loc, count, f); break;
    case kU4f: glUniform4fv(loc, count, f); break;
    case kUMat3T: glUniformMatrix3fv(loc, count, GL_TRUE, f); break;
    case kUMat4: glUniformMatrix4fv(loc, count, GL_FALSE, f); break;
  }
}

void GLDevice::ApplyPrelude(Program& p) {
  // Half a pixel in clip units: right, and down on the Direct3D screen.
  const float adjust[4] = {mViewport.width > 0 ? 1.0f / mViewport.width : 0.0f,
                           mViewport.height > 0 ? -1.0f / mViewport.height : 0.0f, 0.0f, 0.0f};
  SetUniform(p, p.adjust, kU4f, adjust, 1);
  float planes[kMaxClipPlanes * 4];
  for (int i = 0; i < kMaxClipPlanes; ++i) std::memcpy(planes + 4 * i, mClipPlanes[i].data(), 16);
  SetUniform(p, p.clip, kU4f, planes, kMaxClipPlanes);
  // Bits above the last plane are cut off. With six planes the mask keeps the values 0 to 63.
  const GLint clipMask = GLint(GetRenderState(RenderState::ClipPlaneMask) & ((1u << kMaxClipPlanes) - 1));
  SetUniform(p, p.clipMask, kU1i, &clipMask, 1);
  const bool test = GetRenderState(RenderState::AlphaTestEnable);
  // The alpha test is done by the shader. With the test off, 7 is sent, the index that GLCompare
  // maps to always. The reference stays in the range 0 to 255.
  const float alpha[2] = {test ? float(std::min<uint32_t>(GetRenderState(RenderState::AlphaFunc), 7)) : 7.0f,
                          float(GetRenderState(RenderState::AlphaRef) & 0xff)};
  SetUniform(p, p.alpha, kU2f, alpha, 1);
}

// Copies the device's transforms, lighting, fog and texture stages into the fixed program's
// uniforms. It runs at every draw that has no active pass and relies on SetUniform to drop what
// has not changed.
void GLDevice::ApplyFixed() {
  Program& p = mFixed;
  const FixedLocs& L = *mFixedLocs;
  const float* world = GetTransform(TransformKind::World);
  const float* view = GetTransform(TransformKind::View);
  // The matrices are row-major with row vectors. Sent without transposition, they arrive in GLSL
  // turned over, so M * v there equals v x M here.
  SetUniform(p, L.world, kUMat4, world, 1);
  SetUniform(p, L.view, kUMat4, view, 1);
  SetUniform(p, L.proj, kUMat4, GetTransform(TransformKind::Projection), 1);

  // The shader cannot tell a missing attribute from a constant one, so it is told whether the
  // vertex layout has a normal and a first colour.
  bool hasNormal = false, hasColour = false;
  for (const VertexElement& e : InputElements()) {
    hasNormal |= e.usage == DeclUsage::Normal && e.usageIndex == 0;
    hasColour |= e.usage == DeclUsage::Colour && e.usageIndex == 0;
  }
  const bool lighting = GetRenderState(RenderState::Lighting);
  const GLint flags[4] = {lighting, hasNormal, hasColour, GLint(GetRenderState(RenderState::SpecularEnable) != 0)};
  SetUniform(p, L.flags, kU4i, flags, 1);
  const GLint texIndex[2] = {GLint(std::min<uint32_t>(GetStageState(0, StageState::TexCoordIndex), 1)),
                             GLint(std::min<uint32_t>(GetStageState(1, StageState::TexCoordIndex), 1))};
  SetUniform(p, L.texIndex, kU2i, texIndex, 1);

  // With lighting off these uniforms keep old values, and the first flag above tells the shader
  // so. They are compared and sent again when lighting returns.
  if (lighting) {
    float normal[9];
    // Normals need the inverse transpose of the world matrix. Sent with GL_TRUE, the row-major
    // inverse reaches GLSL as it stands, and multiplying it by a column normal equals multiplying
    // a row normal by the transpose.
    Inverse3(world, normal);
    SetUniform(p, L.normalMatrix, kUMat3T, normal, 1);
    // The camera sits where the view maps to the origin: -t x R^T.
    const float eye[3] = {-(view[12] * view[0] + view[13] * view[1] + view[14] * view[2]),
                          -(view[12] * view[4] + view[13] * view[5] + view[14] * view[6]),
                          -(view[12] * view[8] + view[13] * view[9] + view[14] * view[10])};
    SetUniform(p, L.eye, kU3f, eye, 1);
    const ColourF amb = Unpack(GetRenderState(RenderState::Ambient));
    SetUniform(p, L.globalAmbient, kU4f, &amb, 1);
    SetUniform(p, L.matDiffuse, kU4f, &mMaterial.diffuse, 1);
    SetUniform(p, L.matAmbient, kU4f, &mMaterial.ambient, 1);
    SetUniform(p, L.matSpecular, kU4f, &mMaterial.specular, 1);
    SetUniform(p, L.matEmissive, kU4f, &mMaterial.emissive, 1);
    SetUniform(p, L.matPower, kU1f, &mMaterial.power, 1);
    float dif[12], spe[12], ambl[12], pos[12], dir[12], att[12];
    for (int i = 0; i < kMaxLights; ++i) {
      const Light& l = mLights[i];
      // Copies 16 bytes, so each light colour must stay four packed floats. The same holds for the
      // material colours passed as kU4f.
      std::memcpy(dif + 4 * i, &l.diffuse, 16);
      std::memcpy(spe + 4 * i, &l.specular, 16);
      std::memcpy(ambl + 4 * i, &l.ambient, 16);
      pos[4 * i] = l.position[0];
      pos[4 * i + 1] = l.position[1];
      pos[4 * i + 2] = l.position[2];
      // The fourth component carries the light's kind: 0 for off, 1 for directional and 2 for the
      // others. Lights that are off are still copied, but keep their slot.
      pos[4 * i + 3] = !mLightOn[i] ? 0.0f : l.type == LightType::Directional ? 1.0f : 2.0f;
      dir[4 * i] = l.direction[0];
      dir[4 * i + 1] = l.direction[1];
      dir[4 * i + 2] = l.direction[2];
      dir[4 * i + 3] = 0.0f;
      att[4 * i] = l.attenuation0;
      att[4 * i + 1] = l.attenuation1;
      att[4 * i + 2] = l.attenuation2;
      att[4 * i + 3] = l.range;
    }
    SetUniform(p, L.lightDiffuse, kU4f, dif, kMaxLights);
    SetUniform(p, L.lightSpecular, kU4f, spe, kMaxLights);
    SetUniform(p, L.lightAmbient, kU4f, ambl, kMaxLights);
    SetUniform(p, L.lightPos, kU4f, pos, kMaxLights);
    SetUniform(p, L.lightDir, kU4f, dir, kMaxLights);
    SetUniform(p, L.lightAtt, kU4f, att, kMaxLights);
  }

  const bool fogOn = GetRenderState(RenderState::FogEnable);
  const uint32_t table = GetRenderState(RenderState::FogTableMode);
  // Table fog takes precedence. With table mode 3 and vertex mode 1, the vertex shader gets mode 0
  // and the fragment shader mode 3, so fog is not applied twice.
  const uint32_t vertex = table == uint32_t(FogMode::None) ? GetRenderState(RenderState::FogVertexMode) : 0;
  const float start = GetRenderStateF(RenderState::FogStart), end = GetRenderStateF(RenderState::FogEnd),
              density = GetRenderStateF(RenderState::FogDensity);
  const float fogV[4] = {start, end, density, fogOn ? float(std::min<uint32_t>(vertex, 3)) : 0.0f};
  SetUniform(p, L.fog, kU4f, fogV, 1);
  const float fogP[4] = {start, end, density, float(std::min<uint32_t>(table, 3))};
  SetUniform(p, L.fogPixel, kU4f, fogP, 1);
  const GLint on = fogOn;
  SetUniform(p, L.fogOn, kU1i, &on, 1);
  const ColourF fc = Unpack(GetRenderState(RenderState::FogColour));
  SetUniform(p, L.fogColour, kU4f, &fc, 1);

  GLint colour[8], alpha[8];
  for (int s = 0; s < 2; ++s) {
    const BaseTexture* t = mTextures[s];
    // A cube texture counts as no texture for the fixed stages, as does an empty stage.
    const bool has2D = t && t->Kind() != TextureKind::Cube;
    colour[4 * s] = GLint(GetStageState(s, StageState::ColourOp));
    colour[4 * s + 1] = GLint(GetStageState(s, StageState::ColourArg1));
    colour[4 * s + 2] = GLint(GetStageState(s, StageState::ColourArg2));
    colour[4 * s + 3] = has2D;
    alpha[4 * s] = GLint(GetStageState(s, StageState::AlphaOp));
    alpha[4 * s + 1] = GLint(GetStageState(s, StageState::AlphaArg1));
    alpha[4 * s + 2] = GLint(GetStageState(s, StageState::AlphaArg2));
    alpha[4 * s + 3] = 0;
  }
  SetUniform(p, L.stageColour, kU4i, colour, 2);
  SetUniform(p, L.stageAlpha, kU4i, alpha, 2);
}

// Brings the current program's uniforms up to the effect's values. Needs an active effect and p in
// use. Plain values are sent when their version differs, while textures are checked at each draw
// because their units are shared by all programs.
void GLDevice::ApplyEffectParams(Program& p) {
  const auto& values = mActiveEffect->Values();
  const auto& params = mActiveEffect->Desc().params;
  for (size_t i = 0; i < params.size() && i < p.paramLoc.size(); ++i) {
    const GLint loc = p.paramLoc[i];
    if (loc < 0) continue;
    const Effect::ParamValue& v = values[i];
    if (params[i].type == ParamType::Texture) {
      // Levels are made before binding, since that work may bind textures on the scratch unit and
      // move the active unit.
      if (p.paramMips[i]) MakeSampledLevels(v.texture);
      BindUnitTexture(p.paramUnit[i], v.texture);
      if (mGL.sampler[p.paramUnit[i]] != p.paramSampler[i]) {
        glBindSampler(p.paramUnit[i], p.paramSampler[i]);
        mGL.sampler[p.paramUnit[i]] = p.paramSampler[i];
        ++mGLStateCalls;
      }
      continue;
    }
    if (p.paramVersion[i] == v.version) continue;
    // The version is kept per program, so a value changed once is sent to each pass that uses it,
    // when that pass next draws.
    p.paramVersion[i] = v.version;
    const int count = params[i].count;
    switch (params[i].type) {
      case ParamType::Bool:
      case ParamType::Int: {
        // Bool and Int values are stored as floats, but their uniforms need the integer call, so
        // they are converted first.
        std::vector<GLint> ints(v.floats.begin(), v.floats.end());
        glUniform1iv(loc, count, ints.data());
        break;
      }
      case ParamType::Float: glUniform1fv(loc, count, v.floats.data()); break;
      case ParamType::Vector: glUniform4fv(loc, count, v.floats.data()); break;
      case ParamType::Matrix: glUniformMatrix4fv(loc, count, GL_FALSE, v.floats.data()); break;
      case ParamType::Texture: break;
    }
  }
}

// --- targets -------------------------------------------------------------------

uint32_t GLDevice::FboFor(uint32_t colour, uint32_t depth) {
  auto key = std::make_pair(colour, depth);
  // Framebuffers are made once per pair of colour texture and depth renderbuffer and then reused.
  // A depth of 0 means none is attached.
  if (auto it = mFbos.find(key); it != mFbos.end()) return it->second;
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // An incomplete framebuffer is reported and still cached, so the message comes once for each
  // pair and not at every draw.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::printf("OpenGL device: incomplete target (colour %u, depth %u)\n", colour, depth);
    std::fflush(stdout);
  }
  // Making a framebuffer leaves it bound, and the shadow must say so. Callers may therefore find
  // the binding changed after a first use.
  mGL.fbo = fbo;
  mFbos.emplace(key, fbo);
  return fbo;
}

// Must run before a texture or renderbuffer is deleted. Its number can be given out again, and a
// cached framebuffer would then be found for the wrong image. A 0 argument matches nothing, which
// keeps framebuffers without depth from being dropped with every depth surface.
void GLDevice::DropFbos(uint32_t colour, uint32_t depth) {
  for (auto it = mFbos.begin(); it != mFbos.end();) {
    if ((colour && it->first.first == colour) || (depth && it->first.second == depth)) {
      // Deleting the bound framebuffer returns OpenGL to the default one, so the shadow no longer
      // holds.
      if (mGL.fbo == it->second) mGL.fbo = ~0u;
      glDeleteFramebuffers(1, &it->second);
      it = mFbos.erase(it);
    } else {
      ++it;
    }
  }
}

void GLDevice::BindTarget() {
  // Without a render target drawing goes to the back-buffer texture, not to the window.
  // BackendPresent copies it there.
  const uint32_t colour = mTarget ? mTarget->gl : mBackColour;
  const uint32_t depth = mDepth ? static_cast<DepthSurfaceImpl*>(mDepth)->gl : 0;
  const uint32_t fbo = FboFor(colour, depth);
  if (mGL.fbo != fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    mGL.fbo = fbo;
    ++mGLStateCalls;
  }
  // The viewport is passed without flipping y, because targets are stored with their top row
  // first.
  const int vp[4] = {mViewport.x, mViewport.y, mViewport.width, mViewport.height};
  if (std::memcmp(vp, mGL.viewport, sizeof vp) != 0) {
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    std::memcpy(mGL.viewport, vp, sizeof vp);
    ++mGLStateCalls;
  }
  if (mGL.depthRange[0] != mViewport.minZ || mGL.depthRange[1] != mViewport.maxZ) {
    glDepthRange(mViewport.minZ, mViewport.maxZ);
    mGL.depthRange[0] = mViewport.minZ;
    mGL.depthRange[1] = mViewport.maxZ;
    ++mGLStateCalls;
  }
}

// --- fixed states --------------------------------------------------------------

void GLDevice::ApplyRaster() {
  auto enable = [&](GLenum cap, int on, int& shadow) {
    if (shadow == on) return;
    on ? glEnable(cap) : glDisable(cap);
    shadow = on;
    ++mGLStateCalls;
  };
  // Factors and equation are left alone while blending is off. Their shadows still describe the
  // context, so turning it on sends only what differs.
  const int blend = GetRenderState(RenderState::BlendEnable) != 0;
  enable(GL_BLEND, blend, mGL.blend);
  if (blend) {
    const GLenum src = GLBlend(GetRenderState(RenderState::SrcBlend));
    const GLenum dst = GLBlend(GetRenderState(RenderState::DestBlend));
    if (src != mGL.blendSrc || dst != mGL.blendDst) {
      glBlendFunc(src, dst);
      mGL.blendSrc = src;
      mGL.blendDst = dst;
      ++mGLStateCalls;
    }
    const GLenum eq = GLBlendOp(GetRenderState(RenderState::BlendOp));
    if (eq != mGL.blendEq) {
      glBlendEquation(eq);
      mGL.blendEq = eq;
      ++mGLStateCalls;
    }
  }
  // Without a depth surface there is nothing to test or write.
  const int depthTest = DepthBound() && GetRenderState(RenderState::DepthEnable);
  enable(GL_DEPTH_TEST, depthTest, mGL.depthTest);
  // OpenGL writes no depth while the depth test is off, so the function and the write mask matter
  // only in this branch.
  if (depthTest) {
    const GLenum func = GLCompare(GetRenderState(RenderState::DepthFunc));
    if (func != mGL.depthFunc) {
      glDepthFunc(func);
      mGL.depthFunc = func;
      ++mGLStateCalls;
    }
    const int mask = GetRenderState(RenderState::DepthWrite) != 0;
    if (mask != mGL.depthMask) {
      glDepthMask(mask ? GL_TRUE : GL_FALSE);
      mGL.depthMask = mask;
      ++mGLStateCalls;
    }
  }
  // Targets are stored top row first, so OpenGL's counter-clockwise is
  // clockwise on the screen: keep the winding the mode does not remove.
  const auto cull = Cull(GetRenderState(RenderState::CullMode));
  const int culling = cull == Cull::Clockwise || cull == Cull::CounterClockwise;
  enable(GL_CULL_FACE, culling, mGL.cull);
  if (culling) {
    const GLenum front = cull == Cull::CounterClockwise ? GL_CCW : GL_CW;
    // The culled face is always the back one. Only which winding counts as front changes, so one
    // shadow covers both calls.
    if (front != mGL.frontFace) {
      glFrontFace(front);
      glCullFace(GL_BACK);
      mGL.frontFace = front;
      ++mGLStateCalls;
    }
  }
  const auto fill = Fill(GetRenderState(RenderState::FillMode));
  const GLenum mode = fill == Fill::Point ? GL_POINT : fill == Fill::Wireframe ? GL_LINE : GL_FILL;
  if (mode != mGL.polygonMode) {
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    mGL.polygonMode = mode;
    ++mGLStateCalls;
  }
  // The bits are red, green, blue and alpha from the lowest up: a mask of 7 writes colour and
  // leaves the target's alpha as it is.
  const unsigned cm = GetRenderState(RenderState::ColourWriteMask) & 0xF;
  if (cm != mGL.colourMask) {
    glColorMask(cm & 1, (cm >> 1) & 1, (cm >> 2) & 1, (cm >> 3) & 1);
    mGL.colourMask = cm;
    ++mGLStateCalls;
  }
}

namespace {

// A block of at least `bytes` zeros (null when there is no room), from
// calloc and grown to the largest size asked for; it is never written, so
// its pages stay the system's zero page.
const uint8_t* Zeros(size_t bytes) {
  static std::unique_ptr<uint8_t, decltype(&std::free)> zeros(nullptr, &std::free);
  static size_t zeroBytes = 0;
  // A larger request replaces the block, so a pointer from an earlier call must not be kept. The
  // block is shared by all textures and freed when the process ends.
  if (bytes > zeroBytes) {
    zeros.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
    zeroBytes = zeros ? bytes : 0;
  }
  return zeros.get();
}

}  // namespace

void GLDevice::DefineOrWriteLevel(TextureImpl* t, int level, const uint8_t* bytes) {
  // glUnfilled has one bit per level, set while the level has no storage. The first write defines
  // the level with glTexImage2D and clears its bit, and later writes replace the contents in
  // place. The texture must already be bound on the active unit, and bytes must cover the whole
  // level.
  const uint32_t bit = level >= 0 && level < 32 ? uint32_t{1} << level : 0;
  if (t->glUnfilled & bit) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, t->LevelWidth(level), t->LevelHeight(level), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, bytes);
    t->glUnfilled &= ~bit;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, t->LevelWidth(level), t->LevelHeight(level), GL_BGRA,
                    GL_UNSIGNED_BYTE, bytes);
  }
}

// Must run before a texture is sampled, read back or attached to a framebuffer, as levels without
// storage cannot be used for these. It costs one test when nothing is open. The constness is cast
// away because only the storage changes, not what the texture appears to hold.
void GLDevice::FillUnfilledLevels(const Resource* res) {
  if (!res || !res->glUnfilled || res->ResourceType() != Resource::Type::Texture) return;
  auto* t = static_cast<TextureImpl*>(const_cast<Resource*>(res));
  BindScratch(GL_TEXTURE_2D, t->gl);
  for (int l = 0; l < t->Levels() && l < 32; ++l) {
    if (!(t->glUnfilled & (uint32_t{1} << l))) continue;
    if (const uint8_t* zeros = Zeros(size_t(t->LevelWidth(l)) * size_t(t->LevelHeight(l)) * 4))
      DefineOrWriteLevel(t, l, zeros);
  }
  BindScratch(GL_TEXTURE_2D, 0);
  t->glUnfilled = 0;
}

// Reads one whole level as BGRA into out, which must hold width * height * 4 bytes of that level.
// The face counts only for cubes.
bool GLDevice::BackendReadTexels(const Resource* res, int face, int level, uint8_t* out) {
  if (!mOk || !res->gl) return false;
  const bool cube = res->ResourceType() == Resource::Type::Cube;
  const GLenum bind = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  FillUnfilledLevels(res);
  // Errors left by earlier calls are drained, so the check at the end speaks of this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  BindScratch(bind, res->gl);
  glGetTexImage(cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GL_TEXTURE_2D, level, GL_BGRA,
                GL_UNSIGNED_BYTE, out);
  BindScratch(bind, 0);
  return glGetError() == GL_NO_ERROR;
}

// Callers ask for this only when a sampler uses mips. A texture that is never sampled that way
// never pays for its lower levels.
void GLDevice::MakeSampledLevels(const BaseTexture* tex) {
  if (!tex || tex->Kind() != TextureKind::Managed) return;
  auto* t = const_cast<TextureImpl*>(dynamic_cast<const TextureImpl*>(tex));
  if (!t) return;
  if (t->LowerLevelsDeferred()) t->MakeDeferredLevels();
}

void GLDevice::BackendDeferLevels(TextureImpl* t, bool deferred) {
  if (!t->gl) return;
  BindScratch(GL_TEXTURE_2D, t->gl);
  // While deferred the texture ends at level 0, so it is complete without
  // the others and no storage is made for them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, deferred ? 0 : t->Levels() - 1);
  BindScratch(GL_TEXTURE_2D, 0);
  // Selects every level but 0: with 4 levels, 15 without bit 0 is 14, meaning levels 1 to 3. The
  // shift is done in 64 bits because 32 levels would overflow a 32-bit one. Deferring clears these
  // bits so that no zeros are filled in, and ending it sets them so that the next upload defines
  // each level.
  const uint32_t lower = uint32_t((uint64_t{1} << std::min(t->Levels(), 32)) - 1) & ~uint32_t{1};
  if (deferred)
    t->glUnfilled &= ~lower;
  else
    t->glUnfilled |= lower;
}

void GLDevice::BindUnitTexture(int unit, const BaseTexture* tex) {
  const Resource* res = tex ? dynamic_cast<const Resource*>(tex) : nullptr;
  // Comes before the comparison because a texture that is already bound may have open levels
  // again, and because filling moves the active unit.
  FillUnfilledLevels(res);
  const uint32_t name = res ? res->gl : 0;
  const bool cube = tex && tex->Kind() == TextureKind::Cube;
  // Each unit has separate 2D and cube bindings. The one not wanted is set to 0, so a unit offers
  // at most one texture, and a null texture clears both.
  const uint32_t want2D = cube ? 0 : name, wantCube = cube ? name : 0;
  if (mGL.tex2D[unit] == want2D && mGL.texCube[unit] == wantCube) return;
  if (mGL.activeUnit != unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    mGL.activeUnit = unit;
  }
  if (mGL.tex2D[unit] != want2D) {
    glBindTexture(GL_TEXTURE_2D, want2D);
    mGL.tex2D[unit] = want2D;
  }
  if (mGL.texCube[unit] != wantCube) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, wantCube);
    mGL.texCube[unit] = wantCube;
  }
  ++mGLStateCalls;
}

// Binds on the last unit, which no sampler reads, so an upload does not disturb the textures set
// up for drawing. The active unit is shadowed but the binding here is not, and callers put 0 back
// when done.
void GLDevice::BindScratch(uint32_t target, uint32_t tex) {
  if (mGL.activeUnit != kScratchUnit) {
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    mGL.activeUnit = kScratchUnit;
  }
  glBindTexture(target, tex);
}

// Stage s uses unit s, and its sampler object stays the same while its settings change. The
// sampler is bound again only if something else took the unit.
void GLDevice::ApplyStages() {
  for (int s = 0; s < kMaxStages; ++s) {
    if (Filter(mSS[s][size_t(SamplerState::MipFilter)]) != Filter::None) MakeSampledLevels(mTextures[s]);
    BindUnitTexture(s, mTextures[s]);
    if (mAppliedSS[s] != mSS[s]) {
      ConfigureSampler(mStageSamplers[s], mSS[s].data());
      mAppliedSS[s] = mSS[s];
      ++mGLStateCalls;
    }
    if (mGL.sampler[s] != mStageSamplers[s]) {
      glBindSampler(s, mStageSamplers[s]);
      mGL.sampler[s] = mStageSamplers[s];
      ++mGLStateCalls;
    }
  }
}

// Points the attributes at the caller's memory, copied into the stream buffer, or at the bound
// vertex buffer. Without userData a stream buffer must be set, and an indexed draw needs mIndices.
void GLDevice::ApplyVertexInput(const DrawCall& call) {
  uint32_t vbo;
  size_t offset;
  int stride;
  if (call.userData) {
    vbo = mStreamVbo;
    offset = 0;
    stride = call.userStride;
    glBindBuffer(GL_ARRAY_BUFFER, mStreamVbo);
    // Allocating anew each time lets the driver keep the old contents for draws still under way.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.vertices) * stride, call.userData, GL_STREAM_DRAW);
    // The shadow still names the buffer the attribute pointers read: they
    // follow the stream buffer only once they are set again below.
  } else {
    vbo = mStream.vb->gl;
    offset = mStream.offset;
    stride = mStream.stride;
  }
  // Identifies the vertex layout by its declaration's address or by the vertex format plus one.
  // The added one keeps format 0 apart from null, which marks the shadow as unknown.
  const void* key = mDecl ? static_cast<const void*>(mDecl) : reinterpret_cast<const void*>(uintptr_t(mFvf) + 1);
  if (key != mGL.inputKey || vbo != mGL.vbo || offset != mGL.offset || stride != mGL.stride) {
    if (vbo != mGL.vbo && !call.userData) glBindBuffer(GL_ARRAY_BUFFER, vbo);
    bool used[glsl::kAttribCount] = {};
    for (const VertexElement& e : InputElements()) {
      const int loc = AttribLocation(e);
      // If two elements feed the same input, the first one wins.
      if (loc < 0 || used[loc]) continue;
      used[loc] = true;
      const void* ptr = reinterpret_cast<const void*>(offset + e.offset);
      glEnableVertexAttribArray(loc);
      switch (e.type) {
        case DeclType::Float1: glVertexAttribPointer(loc, 1, GL_FLOAT, GL_FALSE, stride, ptr); break;
        case DeclType::Float2: glVertexAttribPointer(loc, 2, GL_FLOAT, GL_FALSE, stride, ptr); break;
        case DeclType::Float3: glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, stride, ptr); break;
        case DeclType::Float4: glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, ptr); break;
        // A packed ARGB colour lies in memory as blue, green, red, alpha. GL_BGRA puts the
        // channels in order, and normalising maps 255 to 1.
        case DeclType::Colour: glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, ptr); break;
      }
    }
    // An input the layout lacks must be switched off, or it would go on reading the previous
    // buffer. It then yields the constant set in the constructor.
    for (int a = 0; a < glsl::kAttribCount; ++a)
      if (!used[a]) glDisableVertexAttribArray(a);
    mGL.inputKey = key;
    mGL.vbo = vbo;
    mGL.offset = offset;
    mGL.stride = stride;
    ++mGLStateCalls;
  }
  // The index-buffer binding is part of the vertex array object. As that one is never changed, a
  // single shadow value is enough.
  if (call.indexed && mIndices->gl != mGL.ebo) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices->gl);
    mGL.ebo = mIndices->gl;
    ++mGLStateCalls;
  }
}

void GLDevice::BackendDraw(const DrawCall& call) {
  if (!mOk) return;
  BindTarget();
  Program* prog = mActiveProgram ? &static_cast<GLPassProgram*>(mActiveProgram)->prog : &mFixed;
  // The program has to be current before the steps below write its uniforms. An active pass
  // replaces the fixed program, but the prelude, raster states and stages apply to both.
  UseProgram(*prog);
  ApplyPrelude(*prog);
  if (prog == &mFixed)
    ApplyFixed();
  else
    ApplyEffectParams(*prog);
  ApplyRaster();
  ApplyStages();
  ApplyVertexInput(call);
  const GLenum mode = GLPrimitive(call.type);
  if (call.indexed) {
    const int bytes = mIndices->IndexBytes();
    // The index start is a byte offset: index 6 of a 2-byte buffer begins at byte 12. The base
    // vertex is added to each index after it is read.
    glDrawElementsBaseVertex(mode, call.indexCount, bytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(size_t(call.startIndex) * bytes), call.baseVertex);
  } else {
    // Data from the caller's memory starts at vertex 0 of the stream buffer, so the start vertex
    // counts only for a bound vertex buffer.
    glDrawArrays(mode, call.userData ? 0 : call.startVertex, call.vertices);
  }
}

void GLDevice::BackendClear(unsigned flags, uint32_t colour, float z, unsigned stencil) {
  if (!mOk) return;
  BindTarget();
  // glClear ignores the viewport but obeys the scissor box, so the box limits the clear to the
  // viewport. Draws expect the scissor test off, hence the switch at the end.
  glEnable(GL_SCISSOR_TEST);
  glScissor(mViewport.x, mViewport.y, std::max(mViewport.width, 0), std::max(mViewport.height, 0));
  GLbitfield mask = 0;
  if (flags & CLEAR_TARGET) {
    const ColourF c = Unpack(colour);
    glClearColor(c.r, c.g, c.b, c.a);
    // Clears also obey the write masks, so a draw state that blocks writing would block the clear.
    // Updating the shadow lets ApplyRaster put the wanted mask back.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mGL.colourMask = 0xF;
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & CLEAR_ZBUFFER) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    mGL.depthMask = 1;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & CLEAR_STENCIL) {
    glClearStencil(GLint(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  mGLStateCalls += 3;
}

// Gives the back buffer new storage at the current size but keeps the texture and renderbuffer
// names, so cached framebuffers that refer to them remain usable. A size of 0 is raised to 1.
void GLDevice::BackendResize() {
  BindScratch(GL_TEXTURE_2D, mBackColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(mWidth, 1), std::max(mHeight, 1), 0, GL_BGRA, GL_UNSIGNED_BYTE,
               nullptr);
  // The texture has a single level and no mip filter, so it counts as complete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  BindScratch(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, mBackDepth->gl);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, std::max(mWidth, 1), std::max(mHeight, 1));
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GLDevice::BackendPresent() {
  if (!mOk) return;
  // Looked up before the bindings below, since making a framebuffer binds it for both reading and
  // drawing.
  const GLuint src = FboFor(mBackColour, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Read and draw framebuffers now differ, which one shadow value cannot express, so the next
  // BindTarget must bind again.
  mGL.fbo = ~0u;
  if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mGL.colourMask = 0xF;
    // Row 0 of the back buffer is the top; the window's row 0 the bottom.
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, mHeight, mWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glFlush();
}

bool GLDevice::BackendCopy(const TextureImpl* src, TextureImpl* dst, bool linear) {
  if (!mOk) return false;
  // A null source or destination stands for the back buffer. Differing sizes scale the picture,
  // and linear chooses the filter. Both sides store the top row first, so nothing is flipped.
  const int sw = src ? src->Width() : mWidth, sh = src ? src->Height() : mHeight;
  const int dw = dst ? dst->Width() : mWidth, dh = dst ? dst->Height() : mHeight;
  // Both textures need storage at level 0 before they can be attached to a framebuffer.
  FillUnfilledLevels(src);
  FillUnfilledLevels(dst);
  const GLuint from = FboFor(src ? src->gl : mBackColour, 0);
  const GLuint to = FboFor(dst ? dst->gl : mBackColour, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  mGL.fbo = ~0u;
  // The colour mask applies to a blit as well, so all channels are opened.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  mGL.colourMask = 0xF;
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
  return glGetError() == GL_NO_ERROR;
}

bool GLDevice::BackendReadPixels(const TextureImpl* target, std::vector<uint8_t>& bgra) {
  if (!mOk) return false;
  const int w = target ? target->Width() : mWidth, h = target ? target->Height() : mHeight;
  FillUnfilledLevels(target);
  const GLuint fbo = FboFor(target ? target->gl : mBackColour, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  mGL.fbo = ~0u;
  // The buffer is resized to tightly packed rows, 4 bytes a pixel, and the first row is the top of
  // the picture. A 2 x 2 target gives 16 bytes.
  bgra.resize(size_t(w) * h * 4);
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
  return glGetError() == GL_NO_ERROR;
}

// --- resources -----------------------------------------------------------------

void GLDevice::BackendCreate(Resource* res) {
  switch (res->ResourceType()) {
    case Resource::Type::Texture: {
      auto* t = static_cast<TextureImpl*>(res);
      glGenTextures(1, &t->gl);
      BindScratch(GL_TEXTURE_2D, t->gl);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
      // Without this limit OpenGL expects levels down to 1 x 1, and a texture with fewer would
      // count as incomplete under a mip filter.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->Levels() - 1);
      // A render target has its storage now. A managed texture's levels are
      // all zeros until written, and nearly every one is uploaded right after
      // it is made: each level is defined by its first upload (storage that
      // OpenGL would otherwise clear first), and a level still unfilled at
      // the first use gets its zeros then.
      if (t->IsRenderTarget())
        for (int l = 0; l < t->Levels(); ++l)
          glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, t->LevelWidth(l), t->LevelHeight(l), 0, GL_BGRA,
                       GL_UNSIGNED_BYTE, nullptr);
      // One bit per level: a managed texture with 10 levels starts at 1023, and a render target at
      // 0.
      t->glUnfilled = t->IsRenderTarget() ? 0 : uint32_t((uint64_t{1} << std::min(t->Levels(), 32)) - 1);
      BindScratch(GL_TEXTURE_2D, 0);
      break;
    }
    case Resource::Type::Cube: {
      auto* c = static_cast<CubeTextureImpl*>(res);
      glGenTextures(1, &c->gl);
      BindScratch(GL_TEXTURE_CUBE_MAP, c->gl);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, c->Levels() - 1);
      // A cube's faces start as zeros (cubes are few and small).
      const uint8_t* zeros = Zeros(size_t(c->Width()) * size_t(c->Height()) * 4);
      // The zero block is sized for level 0, the largest, and serves the smaller levels too.
      for (int f = 0; f < 6; ++f)
        for (int l = 0; l < c->Levels(); ++l)
          glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, l, GL_RGBA8, c->LevelWidth(l), c->LevelHeight(l), 0,
                       GL_BGRA, GL_UNSIGNED_BYTE, zeros);
      BindScratch(GL_TEXTURE_CUBE_MAP, 0);
      break;
    }
    case Resource::Type::Depth: {
      auto* d = static_cast<DepthSurfaceImpl*>(res);
      glGenRenderbuffers(1, &d->gl);
      glBindRenderbuffer(GL_RENDERBUFFER, d->gl);
      // Depth and stencil share one renderbuffer, which is why FboFor attaches it to the combined
      // point.
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, d->Width(), d->Height());
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      break;
    }
    case Resource::Type::VertexBuffer:
    case Resource::Type::IndexBuffer: {
      const bool vb = res->ResourceType() == Resource::Type::VertexBuffer;
      const BufferStore& store = vb ? static_cast<VertexBufferImpl*>(res)->store : static_cast<IndexBufferImpl*>(res)->store;
      const BufferUsage usage = vb ? static_cast<VertexBufferImpl*>(res)->Usage() : static_cast<IndexBufferImpl*>(res)->Usage();
      glGenBuffers(1, &res->gl);
      // The copy-write target is used by no draw. Binding to the array or element target instead
      // would upset the shadows, and the latter would also change the vertex array object.
      glBindBuffer(GL_COPY_WRITE_BUFFER, res->gl);
      glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(store.Size()), store.Data(),
                   usage == BufferUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
      break;
    }
    // A declaration has no OpenGL object. It takes effect when ApplyVertexInput reads its
    // elements.
    case Resource::Type::Decl: break;
  }
}

// Deleting a texture unbinds it from the units, and its number may come back for a new one.
// Marking all units unknown keeps BindUnitTexture from trusting a stale match.
void GLDevice::ForgetBindings() {
  mGL.tex2D.fill(~0u);
  mGL.texCube.fill(~0u);
}

void GLDevice::BackendDestroy(Resource* res) {
  switch (res->ResourceType()) {
    case Resource::Type::Texture:
    case Resource::Type::Cube:
      if (res->gl) {
        DropFbos(res->gl, 0);
        glDeleteTextures(1, &res->gl);
        ForgetBindings();
      }
      break;
    case Resource::Type::Depth:
      if (res->gl) {
        DropFbos(0, res->gl);
        glDeleteRenderbuffers(1, &res->gl);
      }
      break;
    case Resource::Type::VertexBuffer:
    case Resource::Type::IndexBuffer:
      if (res->gl) {
        glDeleteBuffers(1, &res->gl);
        // Attribute pointers may still refer to the deleted buffer, and its number may be reused,
        // so the next draw sets the pointers and index buffer again.
        mGL.inputKey = nullptr;
        mGL.vbo = mGL.ebo = ~0u;
      }
      break;
    case Resource::Type::Decl:
      // A new declaration could be placed at the same address and would pass for this one, so its
      // key is forgotten.
      if (mGL.inputKey == static_cast<const void*>(dynamic_cast<VertexDecl*>(res))) mGL.inputKey = nullptr;
      break;
  }
  res->gl = 0;
}

void GLDevice::BackendUpload(Resource* res, int face, int level, const uint8_t* bytes) {
  // Null means there is nothing to write. Otherwise bytes holds one whole level in BGRA, and
  // resource types other than the two texture kinds are ignored.
  if (!bytes) return;
  if (res->ResourceType() == Resource::Type::Texture) {
    auto* t = static_cast<TextureImpl*>(res);
    BindScratch(GL_TEXTURE_2D, t->gl);
    DefineOrWriteLevel(t, level, bytes);
    BindScratch(GL_TEXTURE_2D, 0);
  } else if (res->ResourceType() == Resource::Type::Cube) {
    auto* c = static_cast<CubeTextureImpl*>(res);
    BindScratch(GL_TEXTURE_CUBE_MAP, c->gl);
    glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, 0, 0, c->LevelWidth(level), c->LevelHeight(level),
                    GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    BindScratch(GL_TEXTURE_CUBE_MAP, 0);
  }
}

// Sends one changed range from the buffer's own store, which already holds the new bytes at the
// same offset. The offset and size are in bytes and must lie inside the store.
void GLDevice::BackendBufferUpload(Resource* res, size_t offset, size_t size, bool discard) {
  const bool vb = res->ResourceType() == Resource::Type::VertexBuffer;
  const BufferStore& store = vb ? static_cast<VertexBufferImpl*>(res)->store : static_cast<IndexBufferImpl*>(res)->store;
  const BufferUsage usage = vb ? static_cast<VertexBufferImpl*>(res)->Usage() : static_cast<IndexBufferImpl*>(res)->Usage();
  glBindBuffer(GL_COPY_WRITE_BUFFER, res->gl);
  // A discarding lock lets OpenGL hand over fresh storage instead of waiting
  // for draws that still read the old contents.
  if (discard)
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(store.Size()), nullptr,
                 usage == BufferUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), store.Data() + offset);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

}  // namespace gfx
