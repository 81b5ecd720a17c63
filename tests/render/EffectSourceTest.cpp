// The effect's text form: what a pass is made of, the uniforms declared for
// it, and the faults the compiler must stop at before anything is written.

#include <gtest/gtest.h>

#include <algorithm>

#include "render/engine/EffectSource.h"

namespace {

using fxsource::Parse;
using fxsource::Problem;
using fxsource::SourceFile;

// Neither block declares g_mWVP or gTint, so a shader built from this text is complete only if
// Parse adds the uniforms. FS calls Tint, which lives in Helpers, so a pass has to name both
// blocks in that order.
const char* kBlocks =
    "glsl VS\n"
    "in vec3 aPosition;\n"
    "void main() { gl_Position = g_mWVP * vec4(aPosition, 1.0); }\n"
    "end\n"
    "glsl Helpers\n"
    "// gUnused is only named in a comment\n"
    "vec4 Tint(vec4 c) { return c * gTint; }\n"
    "end\n"
    "glsl FS\n"
    "void main() { oColour = Tint(vec4(1.0)); }\n"
    "end\n";

// Parses text that is expected to be free of faults. ADD_FAILURE does not leave the function, so
// every problem is printed with its file and line and the description still comes back; the tests
// assert list sizes themselves before they index into it.
gfx::EffectDesc ParseOk(const std::vector<SourceFile>& files) {
  std::vector<Problem> problems;
  gfx::EffectDesc d = Parse(files, problems);
  for (const auto& p : problems) ADD_FAILURE() << p.file << ":" << p.line << ": " << p.text;
  return d;
}

// The parameters stand in one file and the blocks and technique in another, so names must resolve
// across files. The first file also ends its lines with CR LF and the second with a bare LF, and
// both must parse alike.
TEST(EffectSource, PassJoinsBlocksAndDeclaresTheParametersItUses) {
  const gfx::EffectDesc d = ParseOk({
      {"params.fxt",
       "# parameters\r\n"
       "param g_mWVP matrix\r\n"
       "param gTint vector = 1 0.5 0.25 1\r\n"
       "param gUnused float\r\n"
       "param gLights vector[8]\r\n"
       "param gEnv texturecube filter=linear address=clamp\r\n"
       "param gPx vector[2] = 1 2 3 4 5 6 7 8 annotate ConvertPixelsToTexels=gLights\r\n"},
      {"tech.fxt",
       std::string(kBlocks) +
           "technique Tinted\n"
           "  pass P0 vertex=VS fragment=Helpers+FS BlendEnable=true SrcBlend=SrcAlpha DestBlend=InvSrcAlpha "
           "CullMode=None AlphaRef=0x80\n"},
  });
  // Six param lines give six entries, in file order; the line starting with # gives none. The
  // assert ends the test here on a mismatch, because the lines below index up to entry 5.
  ASSERT_EQ(d.params.size(), 6u);
  EXPECT_EQ(d.params[1].initial, (std::vector<float>{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(d.params[3].count, 8);
  EXPECT_EQ(d.params[4].type, gfx::ParamType::Texture);
  // Two options in the text become four sampler states: filter sets both mag and min, address sets
  // both u and v.
  EXPECT_EQ(d.params[4].sampler.size(), 4u);  // mag, min, u, v
  ASSERT_EQ(d.params[5].annotations.size(), 1u);
  EXPECT_EQ(d.params[5].annotations[0].second, "gLights");

  ASSERT_EQ(d.techniques.size(), 1u);
  ASSERT_EQ(d.techniques[0].passes.size(), 1u);
  const gfx::EffectPassDesc& pass = d.techniques[0].passes[0];
  // A reverse search limited to position 0 can only match at the very start, so a result of 0
  // means the shader begins with this uniform, ahead of the code that uses it.
  EXPECT_EQ(pass.vertexShader.rfind("uniform mat4 g_mWVP;\n", 0), 0u) << pass.vertexShader;
  // Uniforms are chosen for each stage on its own: gTint is used by the fragment blocks only and
  // must not show up in the vertex shader.
  EXPECT_EQ(pass.vertexShader.find("gTint"), std::string::npos);
  EXPECT_NE(pass.fragmentShader.find("uniform vec4 gTint;\n"), std::string::npos);
  EXPECT_NE(pass.fragmentShader.find("vec4 Tint(vec4 c)"), std::string::npos);
  // GLSL wants a function declared before it is called, so Helpers+FS must be joined in the order
  // written.
  EXPECT_LT(pass.fragmentShader.find("vec4 Tint"), pass.fragmentShader.find("void main"));
  // Named only in a comment: no uniform for it.
  EXPECT_EQ(pass.fragmentShader.find("uniform float gUnused"), std::string::npos);
  // The vertex and fragment settings are not states, which leaves BlendEnable, SrcBlend,
  // DestBlend, CullMode and AlphaRef, kept in the order of the line. The checks below rely on that
  // order, for instance CullMode at index 3.
  ASSERT_EQ(pass.states.size(), 5u);
  EXPECT_EQ(pass.states[1].state, gfx::RenderState::SrcBlend);
  EXPECT_EQ(pass.states[1].value, uint32_t(gfx::Blend::SrcAlpha));
  EXPECT_EQ(pass.states[3].value, uint32_t(gfx::Cull::None));
  EXPECT_EQ(pass.states[4].value, 0x80u);
  // What Parse builds must also satisfy the syntax check, so the two agree on which uniforms and
  // inputs are allowed.
  EXPECT_TRUE(fxsource::CheckSyntax(d).empty());
}

// The element count moves behind the name in GLSL: vector[8] named gLights becomes vec4
// gLights[8]. A texturecube must become samplerCube, since a sampler2D could not be read with the
// vec3 coordinate used here.
TEST(EffectSource, ArraysAndCubeTexturesGetTheirUniformForms) {
  const gfx::EffectDesc d = ParseOk({{"a.fxt",
                                      "param gLights vector[8]\n"
                                      "param gEnv texturecube\n"
                                      "glsl V\nin vec3 aPosition;\nvoid main() { gl_Position = gLights[1]; }\nend\n"
                                      "glsl F\nvoid main() { oColour = texture(gEnv, vec3(1.0)); }\nend\n"
                                      "technique T\npass P0 vertex=V fragment=F\n"}});
  ASSERT_EQ(d.techniques.size(), 1u);
  EXPECT_NE(d.techniques[0].passes[0].vertexShader.find("uniform vec4 gLights[8];"), std::string::npos);
  EXPECT_NE(d.techniques[0].passes[0].fragmentShader.find("uniform samplerCube gEnv;"), std::string::npos);
}

TEST(EffectSource, FaultsAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    // Line of the first problem, counted from 1. A 0 means that the test only asks for some
    // problem and leaves its file and line unchecked.
    int line;
  };
  const Case cases[] = {
      {"param gA colour\n", 1},
      {"param gA vector[0]\n", 1},
      {"param gA vector = 1 2 3\n", 1},
      {"param gA vector = 1 2 x 4\n", 1},
      {"param gA vector\nparam gA vector\n", 2},
      {"param gA vector filter=linear\n", 1},
      {"param gT texture filter=blurry\n", 1},
      {"glsl V\nvoid main() {}\n", 2},  // no end: reported at the last line
      {"pass P0 vertex=V fragment=V\n", 1},
      {"technique T\n", 0},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V+Missing fragment=V\n", 0},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V fragment=V Shininess=3\n", 5},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V fragment=V CullMode=Sideways\n", 5},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V fragment=V SrcBlend=12\n", 5},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V\n", 5},
      {"glsl V\nvoid main() {}\nend\ntechnique T\npass P0 vertex=V fragment=V\ntechnique T\n", 6},
      {"glsl V\nend\nglsl V\nend\n", 4},
      {"param gA vector annotate ConvertPixelsToTexels=gNowhere\n", 0},
      {"shader V\n", 1},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so that problems[0] cannot be left over from an earlier text.
    std::vector<Problem> problems;
    Parse({{"x.fxt", c.text}}, problems);
    ASSERT_FALSE(problems.empty()) << c.text;
    if (c.line) {
      EXPECT_EQ(problems[0].line, c.line) << c.text << problems[0].text;
      EXPECT_EQ(problems[0].file, "x.fxt");
    }
  }
}

// The descriptions are put together by hand instead of by Parse, so the faulty shaders reach
// CheckSyntax unchanged. Each case breaks one stage and pairs it with a good other stage, so a
// reported problem comes from the fault named in the case.
TEST(EffectSource, SyntaxCheckFindsWhatTheDeviceWouldReject) {
  struct Case {
    const char* what;
    const char* vertex;
    const char* fragment;
  };
  const char* goodVs = "in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
  // oColour is assigned without being declared here; the last case shows that a shader declaring
  // it itself is refused.
  const char* goodFs = "void main() { oColour = vec4(1.0); }\n";
  const Case cases[] = {
      {"no main", "in vec3 aPosition;\nvoid start() {}\n", goodFs},
      {"unbalanced braces", goodVs, "void main() { oColour = vec4(1.0);\n"},
      {"unbalanced brackets", goodVs, "void main() { oColour = vec4(1.0; }\n"},
      {"unknown vertex input", "in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n", goodFs},
      {"uniform that is no parameter", goodVs, "uniform vec4 gStray;\nvoid main() { oColour = gStray; }\n"},
      {"stage sampler beyond 7", goodVs, "uniform sampler2D sStage8;\nvoid main() { oColour = vec4(1.0); }\n"},
      {"parameter of another type", goodVs, "uniform float gTint;\nvoid main() { oColour = vec4(gTint); }\n"},
      {"declares the output", goodVs, "out vec4 oColour;\nvoid main() { oColour = vec4(1.0); }\n"},
  };
  for (const Case& c : cases) {
    gfx::EffectDesc d;
    // The one known parameter is a vector. That makes gStray unknown, and makes a float uniform
    // called gTint a clash of types.
    d.params.push_back({"gTint", gfx::ParamType::Vector, 1, {}, {}, {}});
    d.techniques.push_back({"T", {{"P0", c.vertex, c.fragment, {}}}});
    EXPECT_FALSE(fxsource::CheckSyntax(d).empty()) << c.what;
  }
  // The accepted counterpart: gTint is declared with its right type, sStage3 lies within the stage
  // limit of 7, and the brackets inside the comment must not upset the bracket count.
  gfx::EffectDesc fine;
  fine.params.push_back({"gTint", gfx::ParamType::Vector, 1, {}, {}, {}});
  fine.techniques.push_back(
      {"T", {{"P0", goodVs, "uniform vec4 gTint;\nuniform sampler2D sStage3;\n// } (\nvoid main() { oColour = gTint; }\n", {}}}});
  EXPECT_TRUE(fxsource::CheckSyntax(fine).empty());
}

}  // namespace
