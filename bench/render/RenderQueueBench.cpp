// Render-queue submission and its bucket sort of 2,000 items (queued with
// their matrices and colours, prepared into their materials' draw lists,
// walked bucket by bucket and drawn on the null device) against the plain
// way of making the same draws: a stable sort of the same records by bucket
// and material, then one walk that binds each material's texture, sets each
// record's matrix and colour, sets the streams when the model changes and
// draws. The "ratio" counter is the plain side's time over the queue's: 1
// means the queue costs no more than sorting and drawing the records
// directly. Both sides' draw counts are reported, and must agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "models/StaticModel.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kItems = 2000;
constexpr int kMaterials = 48;
constexpr int kModels = 12;

// A fixed sequence, so both sides see the same scene every run.
uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

struct Scene {
  Scene() : device(std::make_unique<gfx::NullDevice>(640, 480)) {
    D3DDevice = device.get();
    Gfx::Reset();
    Gfx::SetInFrame(true);
    Gfx::SetShaderPath(false);
    decl = device->CreateVertexDecl(kSimpVertElements);
    SetSimpVertexDecl(decl.get());
    for (int i = 0; i < kModels; ++i) models.push_back(MakeModel(i));
    for (int i = 0; i < kMaterials; ++i) {
      RenderMaterial m;
      m.mColourTexture = i;
      m.mFlags = uint32_t(i % 3);  // all three buckets
      m.mTechnique = "RenderActor";
      materials.push_back(queue.FindOrAddMaterial(m));
    }
    uint32_t seed = 12345;
    for (int i = 0; i < kItems; ++i) {
      auto item = std::make_unique<CRenderSimple>();
      item->mModel = models[Next(seed) % kModels].get();
      item->mMaterial = materials[Next(seed) % kMaterials];
      items.push_back(std::move(item));
      worlds.push_back(xm::Translation(float(Next(seed) % 100), float(Next(seed) % 100), 0));
      colours.push_back(0xFF000000u | Next(seed));
    }
  }
  ~Scene() {
    SetSimpVertexDecl(nullptr);
    Gfx::SetShaderPath(true);
    Gfx::SetInFrame(false);
    items.clear();
    models.clear();
    D3DDevice = nullptr;
  }
  static std::unique_ptr<CSModel> MakeModel(int id) {
    auto model = std::make_unique<CSModel>(id, "bench");
    auto mesh = std::make_unique<MeshBuffer>();
    mesh->mVertexCount = 3;
    mesh->mVertexStride = 60;
    mesh->mIndexCount = 3;
    mesh->mPrimitiveCount = 1;
    mesh->Create("bench");
    std::memset(mesh->LockVertices(gfx::LOCK_NONE), 0, 180);
    mesh->UnlockVertices();
    const uint32_t idx[3] = {0, 1, 2};
    std::memcpy(mesh->LockIndices(gfx::LOCK_NONE), idx, sizeof idx);
    mesh->UnlockIndices();
    model->mMesh = std::move(mesh);
    return model;
  }

  std::unique_ptr<gfx::NullDevice> device;
  std::unique_ptr<gfx::VertexDecl> decl;
  RenderQueue queue;
  std::vector<std::unique_ptr<CSModel>> models;
  std::vector<RenderMaterial*> materials;
  std::vector<std::unique_ptr<CRenderSimple>> items;
  std::vector<xm::Matrix> worlds;
  std::vector<uint32_t> colours;
};

void QueueFrame(Scene& s) {
  for (int i = 0; i < kItems; ++i) {
    Gfx::LoadMatrix(s.worlds[size_t(i)]);
    Gfx::SetColour(s.colours[size_t(i)]);
    s.queue.Add(s.items[size_t(i)].get());
  }
  s.queue.Render();
}

struct PlainRecord {
  int bucket;
  const RenderMaterial* material;
  const CSModel* model;
  xm::Matrix world;
  uint32_t colour;
};

void PlainFrame(Scene& s, std::vector<PlainRecord>& records) {
  records.clear();
  for (int i = 0; i < kItems; ++i) {
    const CRenderSimple& item = *s.items[size_t(i)];
    records.push_back({MaterialBucket(item.mMaterial->mFlags), item.mMaterial, item.mModel, s.worlds[size_t(i)],
                       s.colours[size_t(i)]});
  }
  std::stable_sort(records.begin(), records.end(), [](const PlainRecord& a, const PlainRecord& b) {
    if (a.bucket != b.bucket) return a.bucket < b.bucket;
    return a.material->mColourTexture < b.material->mColourTexture;
  });
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Disable(Gfx::GFX_ALPHA_TEST);
  Gfx::PushMatrix();
  if (const gfx::VertexDecl* decl = GetSimpVertexDecl()) D3DDevice->SetVertexDecl(decl);
  const RenderMaterial* lastMaterial = nullptr;
  const CSModel* lastModel = nullptr;
  for (const PlainRecord& r : records) {
    if (r.material != lastMaterial) {
      Gfx::SetFixedFunctionTexture(nullptr);  // the bench's materials name no loaded texture
      lastMaterial = r.material;
    }
    const MeshBuffer& mesh = *r.model->mMesh;
    Gfx::LoadMatrix(r.world);
    Gfx::SetColour(r.colour);
    if (r.model != lastModel) {
      D3DDevice->SetStreamSource(mesh.mVertexBuffer.get(), 0, mesh.mVertexStride);
      D3DDevice->SetIndices(mesh.mIndexBuffer.get());
      lastModel = r.model;
    }
    Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mesh.mVertexCount, 0, mesh.mPrimitiveCount);
  }
  Gfx::PopMatrix();
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  benchmark::ClobberMemory();
}

// Draws one frame of a side makes on the device.
template <class Frame>
int DrawsOf(Scene& s, Frame frame) {
  const int before = s.device->Counters().drawIndexedPrimitive;
  frame();
  return s.device->Counters().drawIndexedPrimitive - before;
}

void BM_RenderQueueAgainstPlainSort(benchmark::State& state) {
  Scene scene;
  std::vector<PlainRecord> records;
  records.reserve(kItems);
  const int queueDraws = DrawsOf(scene, [&] { QueueFrame(scene); });
  const int plainDraws = DrawsOf(scene, [&] { PlainFrame(scene, records); });
  if (queueDraws != plainDraws || queueDraws != kItems) {
    state.SkipWithError("the two sides make different draws");
    return;
  }
  const auto times = benchsupport::TimePair(state, [&] { QueueFrame(scene); }, [&] { PlainFrame(scene, records); });
  const int64_t frames = times.iterations;
  const double q = times.first, p = times.second;
  state.counters["queue_ns_per_item"] = q * 1e9 / (double(frames) * kItems);
  state.counters["plain_ns_per_item"] = p * 1e9 / (double(frames) * kItems);
  state.counters["ratio"] = q > 0 ? p / q : 0;
  state.counters["draws_per_frame"] = queueDraws;
  state.SetItemsProcessed(frames * kItems);
}
BENCHMARK(BM_RenderQueueAgainstPlainSort)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
