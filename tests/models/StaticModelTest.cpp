// Static models on the null device: OBJ files built into device buffers, the
// finishing steps of the loading pipeline (axis turn, winding, flip, normals
// and tangent frames, bounds, tip) and the draw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "models/StaticLoad.h"
#include "models/StaticModel.h"
#include "models/StaticModelSettings.h"
#include "platform/gfx/Effect.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

namespace {

// Follows a static model from OBJ text to draw calls on a device that counts them. Each test
// writes a small file, loads it with LoadObj, runs a finishing step such as FinishStaticModel,
// BuildNormals or ComputeTip, and reads the buffers back through the helpers here, which return an
// empty vector when there is no mesh. LoadObj already reverses the faces, negates the normals and
// flips v, so the expected values include those changes. The settings that steer the finishing
// steps are static and shared by the tests.
std::vector<D3D_SIMP_VERT> Vertices(CSModel& m) {
  if (!m.HasMesh()) return {};
  auto* v = static_cast<D3D_SIMP_VERT*>(m.mMesh->LockVertices(gfx::LOCK_READONLY));
  std::vector<D3D_SIMP_VERT> out(v, v + m.mMesh->mVertexCount);
  m.mMesh->UnlockVertices();
  return out;
}

// Tests for a mesh before touching mMesh, so it can also be called on a model that failed to load.
std::vector<uint32_t> Indices(CSModel& m) {
  if (!m.HasMesh()) return {};
  auto* i = static_cast<uint32_t*>(m.mMesh->LockIndices(gfx::LOCK_READONLY));
  std::vector<uint32_t> out(i, i + m.mMesh->mIndexCount);
  m.mMesh->UnlockIndices();
  return out;
}

void ExpectVec(const xm::Vector3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

}  // namespace

class StaticModelTest : public ModelsFixture {
 protected:
  // The switches are static, so one left on would change the winding, smoothing or frames that
  // later tests expect.
  void TearDown() override {
    StaticModelSettings::sWindingSwap = false;
    StaticModelSettings::sSeamSmoothing = false;
    StaticModelSettings::sFrameFlip = false;
    ModelsFixture::TearDown();
  }
};

TEST_F(StaticModelTest, ObjCornersBecomeVerticesAndFacesReverse) {
  Write("tri.obj",
        "v 1 2 3\nv 4 5 6\nv 7 8 10\nvt 0.25 0.75\nvn 0 0 1\n"
        "f 1/1/1 2/1/1 3\n");
  CSModel model(0, "tri.obj");
  model.LoadObj("tri.obj");
  ASSERT_TRUE(model.HasMesh());
  EXPECT_EQ(model.mMesh->mVertexStride, 60);
  EXPECT_EQ(model.mMesh->mPrimitiveCount, 1);
  // The file's corners 1, 2, 3 are stored as 0, 2, 1; the normal is negated below to match the
  // turned face.
  EXPECT_EQ(Indices(model), (std::vector<uint32_t>{0, 2, 1}));
  const auto v = Vertices(model);
  ASSERT_EQ(v.size(), 3u);
  ExpectVec(v[0].pos, 1, 2, 3, "position as read");
  ExpectVec(v[0].normal, 0, 0, -1, "normal negated");
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.25f);  // 1 - v
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  // The third corner has neither normal nor texture coordinate.
  ExpectVec(v[2].normal, 0, 0, 0, "no normal");
  EXPECT_EQ(v[2].u, 0.0f);
  // The flip applies to coordinates the file gives: a missing one stays 0 and does not become 1 -
  // 0 = 1.
  EXPECT_EQ(v[2].v, 0.0f);
}

TEST_F(StaticModelTest, ASourceWithoutTrianglesLeavesNoMesh) {
  // A face with two corners makes no triangle, so this file ends up just like one that does not
  // exist.
  Write("empty.obj", "v 1 1 1\nf 1 1\n");
  for (const char* name : {"empty.obj", "missing.obj"}) {
    CSModel model(0, name);
    model.LoadObj(name);
    EXPECT_FALSE(model.HasMesh()) << name;
    // Finishing and drawing must both accept a model without a mesh.
    FinishStaticModel(model, true);
    model.Draw();
    // The bounds stay inside out, the minimum above the maximum, which marks them as empty and
    // lets the first point added replace both.
    ExpectVec(model.mBoundsMin, 1e30f, 1e30f, 1e30f, name);
    ExpectVec(model.mBoundsMax, -1e30f, -1e30f, -1e30f, name);
  }
  // Nothing reached the device: no draw, and no vertex buffer created for an empty model.
  EXPECT_EQ(Counts().drawIndexedPrimitive, 0);
  EXPECT_EQ(Counts().createVertexBuffer, 0);
}

TEST_F(StaticModelTest, FinishingTurnsAxesOrSwapsWinding) {
  Write("tri.obj", "v 1 2 3\nv 4 5 6\nv 7 8 10\nvt 0 0.25\nf 1/1 2/1 3/1\n");
  {
    CSModel model(0, "tri.obj");
    model.LoadObj("tri.obj");
    FinishStaticModel(model, true);
    const auto v = Vertices(model);
    ExpectVec(v[0].pos, 3, 1, 2, "(x, y, z) -> (z, x, y)");
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);  // flipped twice: the reader's 1 - v and FlipV
    EXPECT_EQ(Indices(model), (std::vector<uint32_t>{0, 2, 1}));
    // The corners (1, 2, 3) and (7, 8, 10) turn into (3, 1, 2) and (10, 7, 8), so the bounds must
    // be taken after the turn.
    ExpectVec(model.mBoundsMin, 3, 1, 2, "bounds of the turned model");
    ExpectVec(model.mBoundsMax, 10, 7, 8, "bounds of the turned model");
  }
  StaticModelSettings::sWindingSwap = true;
  {
    CSModel model(0, "tri.obj");
    model.LoadObj("tri.obj");
    FinishStaticModel(model, false);
    ExpectVec(Vertices(model)[0].pos, 1, 2, 3, "no turn with the winding swap");
    // The reader's 0, 2, 1 has its first two entries exchanged, which brings back the file's own
    // winding: 2, 0, 1 is 0, 1, 2 rotated.
    EXPECT_EQ(Indices(model), (std::vector<uint32_t>{2, 0, 1}));
  }
}

TEST_F(StaticModelTest, FaceNormalsAndTangentFrames) {
  // A square in the z = 0 plane with u along +x and v along +y (as read:
  // the file's v is flipped), and a sliver with no texture area.
  Write("square.obj",
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\nv 6 5 5\nv 5 6 5\n"
        "vt 0 1\nvt 1 1\nvt 1 0\nvt 0 0\nvt 0.5 0.5\n"
        "vn 0 0 1\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\nf 5/5 6/5 7/5\n");
  CSModel model(0, "square.obj");
  model.LoadObj("square.obj");
  model.BuildNormals();
  const auto v = Vertices(model);
  // The quad gives four vertices and the sliver three, so 0 to 3 are the square below and 4 to 6
  // the sliver.
  ASSERT_EQ(v.size(), 7u);
  for (int i = 0; i < 4; ++i) {
    // Stored reversed, so the face normal is -z; the file normal is gone.
    ExpectVec(v[size_t(i)].normal, 0, 0, -1, "face normal");
    ExpectVec(v[size_t(i)].tangent, 1, 0, 0, "tangent along u");
    ExpectVec(v[size_t(i)].binormal, 0, 1, 0, "binormal along v");
  }
  for (int i = 4; i < 7; ++i) {
    ExpectVec(v[size_t(i)].tangent, 0, 0, 0, "no texture area, no tangent");
    // With all three texture coordinates equal the UV area is 0; dividing by it would give NaN, so
    // the frame must stay finite while the normal, which comes from positions, is still built.
    EXPECT_FALSE(std::isnan(v[size_t(i)].binormal.x));
    EXPECT_NEAR(std::fabs(v[size_t(i)].normal.z), 1.0f, 1e-5f);
  }
  // The bounds are in place here although FinishStaticModel was not called.
  ExpectVec(model.mBoundsMin, 0, 0, 0, "min");
  ExpectVec(model.mBoundsMax, 6, 6, 5, "max");

  StaticModelSettings::sFrameFlip = true;
  // Building again starts from the positions, so a second run on the same model does not add to
  // the first; the flip negates the tangent and binormal and leaves the normal alone.
  model.BuildNormals();
  const auto flipped = Vertices(model);
  ExpectVec(flipped[0].normal, 0, 0, -1, "the normal stays");
  ExpectVec(flipped[0].tangent, -1, 0, 0, "tangent negated");
  ExpectVec(flipped[0].binormal, 0, -1, 0, "binormal negated");
}

TEST_F(StaticModelTest, SeamSmoothingJoinsVerticesCloserThanTheLimit) {
  // Two triangles facing +z and +x that meet at a corner; the gap between
  // the corner's two copies decides whether they share a normal.
  for (float gap : {0.04f, 0.06f}) {
    const std::string g = std::to_string(gap);
    Write("seam.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nv " + g + " 0 0\nv " + g + " 0 1\nv " + g +
                          " 1 0\nf 1 2 3\nf 4 5 6\n");
    // Set on each pass, before BuildNormals reads it.
    StaticModelSettings::sSeamSmoothing = true;
    CSModel model(0, "seam.obj");
    model.LoadObj("seam.obj");
    model.BuildNormals();
    const auto v = Vertices(model);
    // The limit lies at 0.05. At 0.04 the unit normals along z and x merge into (1, 0, 1) /
    // sqrt(2), about 0.707 on each axis; at 0.06 each corner keeps its own face normal of 1. The
    // checks use fabs because reversed faces change the sign.
    const float expected = gap < 0.05f ? std::sqrt(0.5f) : 1.0f;
    EXPECT_NEAR(std::fabs(v[0].normal.z), expected, 1e-5f) << gap;
    EXPECT_NEAR(std::fabs(v[3].normal.x), expected, 1e-5f) << gap;
    EXPECT_NEAR(std::fabs(v[2].normal.z), 1.0f, 1e-5f) << gap;  // (1, 0, 0) has no twin
  }
}

TEST_F(StaticModelTest, TipIsTakenFromTheTopTenthOfTheXRange) {
  Write("blade.obj",
        "v 0 -5 -5\nv 10 1 2\nv 9.5 3 4\nv 8.9 50 50\n"
        "f 1 2 3\nf 1 3 4\n");
  CSModel model(0, "blade.obj");
  model.LoadObj("blade.obj");
  model.BuildNormals();
  model.ComputeTip();
  // x runs from 0 to 10, so the top tenth starts at 9 and takes in the points at 10 and 9.5 but
  // not the one at 8.9, whose 50s would show at once. The tip takes the largest x and lies halfway
  // between the two points in y and z: (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3.
  ExpectVec(model.mTip, 10, 2, 3, "tip");
}

TEST_F(StaticModelTest, DrawsEveryPassOfTheCurrentTechnique) {
  Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  CSModel model(0, "tri.obj");
  model.LoadObj("tri.obj");
  auto decl = Dev().CreateVertexDecl(kSimpVertElements);
  // The declaration is owned by this test and handed over as a raw pointer, so it is cleared again
  // at the end, before decl is destroyed.
  SetSimpVertexDecl(decl.get());
  Gfx::ResetDrawCounters();

  model.Draw();  // no effect: one fixed-function draw
  EXPECT_EQ(Counts().drawIndexedPrimitive, 1);
  EXPECT_EQ(Gfx::GetDrawCounters().indexed, 1);
  EXPECT_EQ(Counts().drawsRejected, 0);
  EXPECT_EQ(Dev().GetVertexDecl(), decl.get());

  gfx::EffectDesc desc;
  for (const char* name : {"g_mWVP", "g_mWorld", "g_vEye", "gModelCol"}) {
    gfx::EffectParamDesc param;
    param.name = name;
    // Names starting with g_m are declared as matrices; g_vEye and gModelCol become vectors.
    param.type = name[0] == 'g' && name[1] == '_' && name[2] == 'm' ? gfx::ParamType::Matrix : gfx::ParamType::Vector;
    desc.params.push_back(param);
  }
  desc.techniques.push_back({"Two", {{"P0", "", "", {}}, {"P1", "", "", {}}}});
  auto effect = Dev().CreateEffect(desc, nullptr);
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->SetTechnique("Two"));
  Gfx::SetEffect(effect.get());
  Gfx::SetShaderPath(true);
  // Alpha comes first in the colour: 0x80 is 128 of 255, about 0.502, and red is 0xFF, or 1.
  Gfx::SetColour(0x80FF0000u);
  // The camera stands at (3, -4, 5) looking at the origin: that is the eye
  // the effect gets, read back out of the view matrix.
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadMatrix(xm::LookAtLH({3, -4, 5}, {0, 0, 0}, {0, 0, 1}));
  // Leaves view mode, so that later matrix calls do not overwrite the camera.
  Gfx::MatrixMode(Gfx::GFX_WORLD_2);
  // Sends the matrices, eye and colour to the effect; it has to follow the calls that set them and
  // come before the draw.
  SetEffectParameters();
  model.Draw();
  // The device's count was not reset: one fixed-function draw plus one for each of the two passes.
  EXPECT_EQ(Counts().drawIndexedPrimitive, 3);
  float colour[4] = {};
  ASSERT_EQ(effect->GetFloats("gModelCol", colour, 4), 4);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_NEAR(colour[3], 128.0f / 255.0f, 1e-3f);
  float eye[4] = {};
  ASSERT_EQ(effect->GetFloats("g_vEye", eye, 4), 4);
  EXPECT_NEAR(eye[0], 3.0f, 1e-5f);
  EXPECT_NEAR(eye[1], -4.0f, 1e-5f);
  EXPECT_NEAR(eye[2], 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(eye[3], 1.0f);
  EXPECT_EQ(Counts().drawsRejected, 0);
  // The effect is a local too, so the global pointer to it must go before it does.
  Gfx::SetEffect(nullptr);
  SetSimpVertexDecl(nullptr);
}
