#pragma once
// The render queue: during the frame drawers queue render items with the
// current world matrix and colour; at the end of a view Render sorts every
// queued draw into its material, draws the materials bucket by bucket and
// changes technique, textures and vertex streams only where they differ.
//
// The queue holds kMaxEntries items per render; an item queued beyond that
// is dropped and counted, never stored.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/xmath/XMath.h"

class CSModel;
class CRenderItem;

struct RenderDrawRecord;

// Five words: two texture ids, flags, the technique, the draw list.
struct RenderMaterial {
  int32_t mColourTexture = -1;
  int32_t mSecondTexture = -1;  // normal or height map
  uint32_t mFlags = 0;
  const char* mTechnique = nullptr;  // compared by pointer
  RenderDrawRecord* mDraws = nullptr;  // newest first
};

enum RenderMaterialFlags : uint32_t {
  MATERIAL_LAST = 1,   // bucket 2
  MATERIAL_FIRST = 2,  // bucket 0, wins over MATERIAL_LAST
};

// 0 with MATERIAL_FIRST, else 2 with MATERIAL_LAST, else 1.
int MaterialBucket(uint32_t flags);
// Colour texture, flags and technique pointer; the second texture does not count.
bool SameMaterial(const RenderMaterial& a, const RenderMaterial& b);

struct RenderDrawRecord {
  CSModel* mModel = nullptr;
  xm::Matrix mWorld;
  uint32_t mColour = 0;
  RenderDrawRecord* mNext = nullptr;
};

struct RenderQueueEntry {
  CRenderItem* mItem = nullptr;
  xm::Matrix mWorld;
  uint32_t mColour = 0;
};

class RenderQueue {
 public:
  static constexpr int kMaxEntries = 2048;
  static constexpr int kRecordsPerBlock = 512;
  static constexpr int kBucketCount = 3;

  RenderQueue();
  ~RenderQueue();
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // The queue the render items take their materials from: the one made
  // last and not yet destroyed (the core's), null when there is none.
  static RenderQueue* Current();

  // Queues the item with the drawing layer's world matrix and colour.
  void Add(CRenderItem* item);
  // Draws every queued item and empties the queue.
  void Render();

  // The material of the template's bucket equal to it, or a copy of the
  // template added to that bucket. Materials live as long as the queue.
  RenderMaterial* FindOrAddMaterial(const RenderMaterial& material);
  void AddDrawRecord(CSModel* model, RenderMaterial* material, const xm::Matrix& world, uint32_t colour);
  // The material's textures to the effect (shader path) or the
  // fixed-function texture, then the effect's changes committed.
  void BindMaterialTextures(const RenderMaterial& material);

  int EntryCount() const { return mEntryCount; }
  const RenderQueueEntry& Entry(int i) const { return mEntries[i]; }
  // Items dropped because the queue was full, since it was made.
  int DroppedCount() const { return mDropped; }
  const std::vector<std::unique_ptr<RenderMaterial>>& Bucket(int bucket) const { return mBuckets[bucket]; }
  int RecordBlockCount() const { return int(mBlocks.size()); }
  int FreeRecordCount() const;

 private:
  RenderDrawRecord* TakeRecord();
  void ReturnRecords(RenderMaterial& material);
  void DrawMaterial(RenderMaterial& material, const char*& lastTechnique, bool& effectRunning,
                    int& passCount, const CSModel*& lastModel);

  std::unique_ptr<RenderQueueEntry[]> mEntries;
  int mEntryCount = 0;
  int mDropped = 0;
  std::vector<std::unique_ptr<RenderMaterial>> mBuckets[kBucketCount];
  std::vector<std::unique_ptr<RenderDrawRecord[]>> mBlocks;
  RenderDrawRecord* mFree = nullptr;
};

// Drawers set a technique around one Render to draw every material with
// it, and clear it (null) afterwards.
void SetForcedTechnique(const char* technique);
const char* GetForcedTechnique();

// Fixed-function path: whether pass j of a material draws (0 draws; 1 culls
// clockwise and draws; 2 culls counter-clockwise and does not draw), with
// the fixed-function set-up for a draw. Always true on the shader path.
bool BeginFixedPass(int pass);

// The technique whose materials the fixed-function path draws in three passes.
extern const char* const kRenderBuildATechnique;
