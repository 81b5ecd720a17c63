// A frame of 200 animated actors on the null device: each advances its clip,
// samples 21 bones from their keys, builds its palette, hands it to the
// effect and draws its 1,200-vertex skinned mesh; against drawing the same
// vertices 200 times with a world matrix and no posing. The "ratio" counter
// is the unskinned time over the skinned time: the share of a skinned
// actor's cost that is the draw itself.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "models/anim/AnimTrack.h"
#include "models/fbx/FbxScene.h"
#include "models/rig/BuildSettings.h"
#include "models/rig/Rig.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/MeshBuffer.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kActors = 200;
constexpr int kBones = 21;
constexpr int kFrames = 48;
constexpr int kVertices = 1200;

Rig MakeRig() {
  Rig rig;
  // Sized once up front: the loop stores pointers to elements as parents, and growing the vector
  // later would leave them dangling.
  rig.bones.resize(kBones);
  rig.palette.resize(kBones);
  for (int i = 0; i < kBones; ++i) {
    Bone& b = rig.bones[size_t(i)];
    b.depth = i < 3 ? i : 2 + i % 5;
    // Bones 0, 1 and 2 form a chain; the rest hang from bones 1 to 3, so bone 3 gets parent 1,
    // bone 4 parent 2 and bone 5 parent 3. A parent always has a lower index than its child.
    b.parent = i == 0 ? nullptr : &rig.bones[size_t(i < 3 ? i - 1 : 1 + i % 3)];
    b.restTranslation = {0.1f * float(i % 3), 0.2f, 0.05f * float(i)};
    for (int f = 0; f < kFrames; ++f) {
      b.translationKeys.push_back({0, 0, 0.01f * float(f % 6)});
      // The first angle runs from -20 to 19 degrees and is shifted by the bone number: frame 10 of
      // bone 2 gives 72 % 40 - 20 = 12. Neighbouring keys therefore differ.
      b.rotationKeys.push_back(QuatFromEulerDegrees({float((f * 7 + i) % 40) - 20, 0, float(i)}));
    }
  }
  return rig;
}

struct Scene {
  Scene() : device(std::make_unique<gfx::NullDevice>(640, 480)) {
    // A plain pointer to the device this scene owns, so the destructor has to clear it.
    D3DDevice = device.get();
    Gfx::Reset();
    Gfx::SetInFrame(true);
    gfx::EffectDesc desc;
    auto param = [&](const char* name, gfx::ParamType type, int count) {
      gfx::EffectParamDesc p;
      p.name = name;
      p.type = type;
      p.count = count;
      desc.params.push_back(p);
    };
    param("CurNumBones", gfx::ParamType::Int, 1);
    param("g_mViewProj", gfx::ParamType::Matrix, 1);
    param("g_mWVP", gfx::ParamType::Matrix, 1);
    param("g_mWorld", gfx::ParamType::Matrix, 1);
    // Room for 48 matrices, which must not fall below kBones.
    param("amPalette", gfx::ParamType::Matrix, 48);
    param("gModelCol", gfx::ParamType::Vector, 1);
    for (const char* t : {"NoSkin", "Skinning20", "RenderActor"}) desc.techniques.push_back({t, {{"P0", "", "", {}}}});
    effect = device->CreateEffect(desc, nullptr);
    Gfx::SetEffect(effect.get());
    Gfx::SetShaderPath(true);

    std::vector<SkinVertex> v(kVertices);
    std::vector<uint32_t> idx;
    for (int i = 0; i < kVertices; ++i) {
      // Clears the fields that the lines below do not set.
      std::memset(&v[size_t(i)], 0, sizeof(SkinVertex));
      // Lays the vertices out as a 10 by 10 by 12 grid: vertex 237 lands at (7, 3, 2).
      v[size_t(i)].pos = {float(i % 10), float(i / 10 % 10), float(i / 100)};
      // Two neighbouring bone numbers, wrapping at the last: vertex 20 gets 20.1 and 0.1. The
      // added 0.1 keeps the whole part right despite small rounding errors. The matching shares,
      // 0.75 and 0.25, add up to 1.
      v[size_t(i)].tex1[0] = float(i % kBones) + 0.1f;
      v[size_t(i)].tex1[1] = float((i + 1) % kBones) + 0.1f;
      v[size_t(i)].tex2[0] = 0.75f;
      v[size_t(i)].tex2[1] = 0.25f;
      // Each vertex but the last two starts a triangle with the next two, making 1,198 triangles;
      // the test keeps indices below kVertices.
      if (i + 2 < kVertices) idx.insert(idx.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
    }
    UploadSkinMesh(mesh, v, idx, "bench");
    const Rig rig = MakeRig();
    rigs.assign(kActors, rig);
    tracks.resize(kActors);
    for (int a = 0; a < kActors; ++a) {
      // The last two values repeat every 6 and 10 actors, so the pair repeats only every 30, and
      // the actors are not all in the same state. Actor 17 gets 5 and 1.07.
      tracks[size_t(a)].current = {12, 18, float(a % 6), 1.0f + 0.01f * float(a % 10)};
      worlds.push_back(xm::Translation(float(a % 20), float(a / 20), 0));
    }
  }
  // Unhooks the effect from Gfx before freeing it, and releases mesh and effect while the device
  // still exists; the device member is destroyed only after this body.
  ~Scene() {
    Gfx::SetEffect(nullptr);
    Gfx::SetInFrame(false);
    mesh.Release();
    effect.reset();
    D3DDevice = nullptr;
  }

  std::unique_ptr<gfx::NullDevice> device;
  std::unique_ptr<gfx::Effect> effect;
  RiggedMesh mesh;
  std::vector<Rig> rigs;
  std::vector<AnimTrack> tracks;
  std::vector<xm::Matrix> worlds;
};

// Each actor is posed immediately before its own draw, after its clip has advanced. The tracks
// keep their state between calls, so successive frames continue the animation by a fixed step.
void SkinnedFrame(Scene& s) {
  for (int a = 0; a < kActors; ++a) {
    Gfx::LoadMatrix(s.worlds[size_t(a)]);
    AnimTrack& track = s.tracks[size_t(a)];
    track.Update(1.0f / 60);
    track.ApplyToRig(s.rigs[size_t(a)]);
    s.mesh.Draw();
  }
}

// Uses the same world matrices and the same mesh draw as SkinnedFrame, so the difference between
// the two is the posing and effect set-up. The world matrix is passed as g_mWVP as it stands, with
// no view or projection multiplied in.
void UnskinnedFrame(Scene& s) {
  for (int a = 0; a < kActors; ++a) {
    Gfx::LoadMatrix(s.worlds[size_t(a)]);
    const xm::Matrix& world = Gfx::GetWorldMatrix();
    s.effect->SetTechnique("RenderActor");
    s.effect->SetMatrix("g_mWVP", &world.m[0][0]);
    s.mesh.Draw();
  }
}

void BM_SkinnedActorsAgainstUnskinned(benchmark::State& state) {
  Scene scene;
  const auto times = benchsupport::TimePair(state, [&] { SkinnedFrame(scene); }, [&] { UnskinnedFrame(scene); });
  const double skinned = times.first, plain = times.second;
  // Turns total seconds into nanoseconds per actor: 0.5 s over 100 iterations is 0.5 * 1e9 /
  // 20,000 = 25,000 ns.
  const double per = 1e9 / (double(times.iterations) * kActors);
  state.counters["skinned_ns_per_actor"] = skinned * per;
  state.counters["unskinned_ns_per_actor"] = plain * per;
  state.counters["ratio"] = skinned > 0 ? plain / skinned : 0;
  state.SetItemsProcessed(times.iterations * kActors);
}
BENCHMARK(BM_SkinnedActorsAgainstUnskinned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
