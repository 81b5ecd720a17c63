/*
 * Assembles the GLSL text of the OpenGL programs as strings. An effect's own source is placed
 * between shared declarations and a generated main(), which calls the effect's renamed main() and
 * then the finishing step. The built-in pair is instead joined from the same declarations, the fog
 * function and a complete main() of its own. In both, the vertex side ends by rewriting
 * gl_Position and the fragment side by testing the alpha of oColour. The pieces are joined in a
 * strict order, because GLSL wants #version first and functions declared before use.
 */
#include "platform/gfx/GLShaders.h"

#include <cstring>

namespace gfx::glsl {

namespace {

// Used for the built-in programs, and for an effect source that has no #version line of its own.
const char* kVersion = "#version 330 core\n";

// Every vertex program ends in ormFinish: user clip planes (the six clip
// distances stay enabled; a plane that is off passes everything), then the
// Direct3D clip space made OpenGL's. Targets are stored top row first (as
// Direct3D keeps them), so y is mirrored; pixel centres move from integer to
// half-integer coordinates (half a pixel right and down); depth 0..1 becomes
// -1..1.
const char* kVertexPrelude = R"(
uniform vec4 uOrmAdjust;
uniform vec4 uOrmClipPlanes[6];
uniform int uOrmClipMask;
out float gl_ClipDistance[6];
void ormFinish(vec4 planePos) {
  for (int i = 0; i < 6; ++i)
    gl_ClipDistance[i] = (uOrmClipMask & (1 << i)) != 0 ? dot(planePos, uOrmClipPlanes[i]) : 1.0;
  vec4 p = gl_Position;
  p.xy += uOrmAdjust.xy * p.w;
  p.y = -p.y;
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
}
)";

// The alpha test of Direct3D, on the 8-bit alpha: function codes follow the
// Compare enum (7 = always).
const char* kFragmentPrelude = R"(
out vec4 oColour;
uniform vec2 uOrmAlpha;
bool ormAlphaPasses(float alpha) {
  int f = int(uOrmAlpha.x);
  if (f == 7) return true;
  float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
  float r = uOrmAlpha.y;
  if (f == 1) return a < r;
  if (f == 2) return a == r;
  if (f == 3) return a <= r;
  if (f == 4) return a > r;
  if (f == 5) return a != r;
  if (f == 6) return a >= r;
  return false;
}
)";

// Returns the share of the surface colour that survives: 1 is no fog, 0 is fog alone. The vector
// holds start, end and density; mode 3 is linear, 1 exponential, 2 exponential squared, and other
// modes give 1. With start 10, end 20 and distance 15, linear fog gives (20 - 15) / 10 = 0.5.
// Equal start and end would divide by zero, so that case becomes a hard step.
const char* kFogFunction = R"(
float ormFogFactor(float mode, float d, vec3 fog) {
  if (mode == 3.0) return fog.y == fog.x ? (d < fog.x ? 1.0 : 0.0) : clamp((fog.y - d) / (fog.y - fog.x), 0.0, 1.0);
  if (mode == 1.0) return clamp(exp(-fog.z * d), 0.0, 1.0);
  if (mode == 2.0) { float t = fog.z * d; return clamp(exp(-t * t), 0.0, 1.0); }
  return 1.0;
}
)";

// Splits off a leading #version line (comments and blank lines before it
// are not expected in our sources).
std::string Wrap(const std::string& user, const char* prelude, const char* finish) {
  std::string body = user;
  std::string version = kVersion;
  // An empty or blank source finds nothing here and keeps the default version.
  size_t start = body.find_first_not_of(" \t\r\n");
  int skippedLines = 0;
  if (start != std::string::npos && body.compare(start, 8, "#version") == 0) {
    size_t eol = body.find('\n', start);
    // The cut starts at 0, not at start, so blank lines before #version are taken along and
    // counted below. If the line has no newline, the one that opens the prelude ends it.
    version = body.substr(0, eol == std::string::npos ? body.size() : eol + 1);
    for (char c : version) skippedLines += c == '\n';
    body = eol == std::string::npos ? std::string() : body.substr(eol + 1);
  }
  std::string out = version;
  out += prelude;
  // The effect keeps writing main(); the macro renames it so that the real entry point can be
  // added after it.
  out += "#define main ormUserMain\n";
  out += "#line " + std::to_string(skippedLines + 1) + "\n";
  out += body;
  // The leading newline matters when the body does not end in one, since a directive needs its own
  // line. Without the #undef, the main() in finish would be renamed as well.
  out += "\n#undef main\n";
  out += finish;
  return out;
}

}  // namespace

// The clip planes are tested against gl_Position as the effect left it, so they must be given in
// clip space here. FixedVertex passes the world position instead and needs world-space planes.
std::string WrapVertex(const std::string& user) {
  return Wrap(user, kVertexPrelude, "void main() { ormUserMain(); ormFinish(gl_Position); }\n");
}

// The effect must write its result to oColour, which the prelude already declares. An early return
// in its main() still reaches the alpha test, because that main() is now an ordinary function.
std::string WrapFragment(const std::string& user) {
  return Wrap(user, kFragmentPrelude, "void main() { ormUserMain(); if (!ormAlphaPasses(oColour.a)) discard; }\n");
}

std::string FixedVertex() {
  std::string s = kVersion;
  s += kVertexPrelude;
  s += kFogFunction;
  // Lighting is worked out per vertex. Without a normal n is zero, so the diffuse and specular
  // terms vanish and only emissive and ambient light remain. A point light is skipped beyond its
  // range; attenuation 1, 0.1, 0 at distance 10 gives 1 / (1 + 1) = 0.5. Alpha comes from the
  // vertex colour or the diffuse material, never from the lights. ormFinish must come last, as it
  // changes gl_Position in place.
  s += R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColour0;
in vec2 aTexCoord0;
in vec2 aTexCoord1;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform ivec4 uFlags;        // lighting, has normal, has colour, specular
uniform ivec2 uTexIndex;     // coordinate set of stages 0 and 1
uniform vec4 uGlobalAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
uniform vec4 uLightDiffuse[3];
uniform vec4 uLightSpecular[3];
uniform vec4 uLightAmbient[3];
uniform vec4 uLightPos[3];   // w: 0 off, 1 directional, 2 point
uniform vec4 uLightDir[3];
uniform vec4 uLightAtt[3];   // attenuation 0, 1, 2; range
uniform vec3 uEye;
uniform vec4 uFog;           // start, end, density, vertex mode
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex0;
out vec2 vTex1;
out float vFogDepth;
out float vFogVertex;

void main() {
  vec4 world = uWorld * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  gl_Position = uProj * view;
  vec4 colour = uFlags.z != 0 ? aColour0 : vec4(1.0);
  vec4 highlight = vec4(0.0);
  if (uFlags.x != 0) {
    vec3 n = uFlags.y != 0 ? uNormalMatrix * aNormal : vec3(0.0);
    vec4 md = uFlags.z != 0 ? aColour0 : uMatDiffuse;
    vec3 lit = uMatEmissive.rgb + uGlobalAmbient.rgb * uMatAmbient.rgb;
    vec3 sp = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
      if (uLightPos[i].w == 0.0) continue;
      vec3 l;
      float att = 1.0;
      if (uLightPos[i].w == 1.0) {
        l = normalize(-uLightDir[i].xyz);
      } else {
        vec3 d = uLightPos[i].xyz - world.xyz;
        float dist = length(d);
        if (dist > uLightAtt[i].w) continue;
        l = d / max(dist, 1e-6);
        float den = uLightAtt[i].x + uLightAtt[i].y * dist + uLightAtt[i].z * dist * dist;
        att = den > 0.0 ? 1.0 / den : 1.0;
      }
      float ndl = max(dot(n, l), 0.0);
      lit += att * (uLightAmbient[i].rgb * uMatAmbient.rgb + uLightDiffuse[i].rgb * md.rgb * ndl);
      if (uFlags.w != 0 && ndl > 0.0) {
        vec3 h = normalize(normalize(uEye - world.xyz) + l);
        float s = uMatPower > 0.0 ? pow(max(dot(n, h), 0.0), uMatPower) : 1.0;
        sp += att * uLightSpecular[i].rgb * uMatSpecular.rgb * s;
      }
    }
    colour = vec4(clamp(lit, 0.0, 1.0), md.a);
    highlight = vec4(clamp(sp, 0.0, 1.0), 0.0);
  }
  vDiffuse = colour;
  vSpecular = highlight;
  vTex0 = uTexIndex.x == 1 ? aTexCoord1 : aTexCoord0;
  vTex1 = uTexIndex.y == 0 ? aTexCoord0 : aTexCoord1;
  vFogDepth = view.z;
  vFogVertex = ormFogFactor(uFog.w, view.z, uFog.xyz);
  ormFinish(world);
}
)";
  return s;
}

std::string FixedFragment() {
  std::string s = kVersion;
  s += kFragmentPrelude;
  s += kFogFunction;
  // Stage 1 runs only if stage 0 is on; with stage 0 off the diffuse colour passes straight
  // through. A stage without a texture reads white, so multiplying by it changes nothing. An alpha
  // op of 0 keeps the alpha reached so far. The highlight is added after the stages and fog is
  // mixed in after that, so fog covers highlights too; neither touches alpha. A table mode other
  // than 0 computes fog per pixel, otherwise the interpolated vertex factor is used.
  s += R"(
uniform sampler2D sStage0;
uniform sampler2D sStage1;
uniform ivec4 uStageColour[2];  // op, arg 1, arg 2, has texture
uniform ivec4 uStageAlpha[2];   // op, arg 1, arg 2
uniform int uFogOn;
uniform vec4 uFogColour;
uniform vec4 uFogPixel;         // start, end, density, table mode
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex0;
in vec2 vTex1;
in float vFogDepth;
in float vFogVertex;

vec4 Arg(int a, vec4 current, vec4 tex) {
  if (a == 0) return vDiffuse;
  if (a == 2) return tex;
  return current;
}

vec4 Op(int op, vec4 a1, vec4 a2) {
  if (op == 1) return a1;
  if (op == 2) return a2;
  if (op == 3) return a1 * a2;
  if (op == 4) return clamp(a1 + a2, 0.0, 1.0);
  return a1;
}

vec4 Stage(int i, vec4 current, vec4 tex) {
  ivec4 c = uStageColour[i];
  ivec4 a = uStageAlpha[i];
  vec3 rgb = Op(c.x, Arg(c.y, current, tex), Arg(c.z, current, tex)).rgb;
  float alpha = a.x == 0 ? current.a : Op(a.x, Arg(a.y, current, tex), Arg(a.z, current, tex)).a;
  return vec4(rgb, alpha);
}

void main() {
  vec4 current = vDiffuse;
  if (uStageColour[0].x != 0) {
    vec4 tex = uStageColour[0].w != 0 ? texture(sStage0, vTex0) : vec4(1.0);
    current = Stage(0, current, tex);
    if (uStageColour[1].x != 0) {
      vec4 tex1 = uStageColour[1].w != 0 ? texture(sStage1, vTex1) : vec4(1.0);
      current = Stage(1, current, tex1);
    }
  }
  current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
  if (uFogOn != 0) {
    float f = uFogPixel.w != 0.0 ? ormFogFactor(uFogPixel.w, vFogDepth, uFogPixel.xyz) : vFogVertex;
    current.rgb = mix(uFogColour.rgb, current.rgb, f);
  }
  oColour = current;
  if (!ormAlphaPasses(oColour.a)) discard;
}
)";
  return s;
}

const char* AttribName(int location) {
  // Indexed by the Attrib values, so both must change together: 4 gives aTexCoord0, 11 gives
  // aTexCoord7 and 12 gives aTangent.
  static const char* names[kAttribCount] = {"aPosition",  "aNormal",    "aColour0",   "aColour1",  "aTexCoord0",
                                            "aTexCoord1", "aTexCoord2", "aTexCoord3", "aTexCoord4", "aTexCoord5",
                                            "aTexCoord6", "aTexCoord7", "aTangent",   "aBinormal"};
  // An out-of-range location gives an empty string rather than null.
  return location >= 0 && location < kAttribCount ? names[location] : "";
}

}  // namespace gfx::glsl
