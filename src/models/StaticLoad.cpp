/*
 * Looks a model up in the registry, then in the cache when that option is on, and only builds and
 * finishes it when both miss. Either hit returns as it stands, so no mesh is turned or flipped
 * twice.
 */
#include "models/StaticLoad.h"

#include "core/data/DebugOpts.h"
#include "models/ModelCache.h"
#include "models/StaticModel.h"
#include "models/StaticModelSettings.h"
#include "render/engine/Graphics.h"

const xm::Matrix& ObjAxisTurn() {
  // Rows (0,1,0,0), (0,0,1,0), (1,0,0,0): (x, y, z) becomes (z, x, y).
  static const xm::Matrix turn = [] {
    xm::Matrix m{};
    m(0, 1) = 1;
    m(1, 2) = 1;
    m(2, 0) = 1;
    // Keeps w at 1, so the division by w in TransformPositions changes nothing.
    m(3, 3) = 1;
    return m;
  }();
  return turn;
}

void FinishStaticModel(CSModel& model, bool flipV) {
  if (StaticModelSettings::sWindingSwap)
    model.SwapWinding();
  else if (!StaticModelSettings::IsSceneCurrent())
    model.TransformPositions(ObjAxisTurn());
  if (flipV) model.FlipV();
  // Needs the final positions, winding and v; ComputeTip then needs its bounds.
  model.BuildNormals();
  model.ComputeTip();
}

CSModel* LoadStaticModel(const std::string& name, bool flipV) {
  if (name.empty() || !gGraphics) return nullptr;
  if (CSModel* model = gGraphics->FindModel(name.c_str())) return model;
  const bool caching = IsDebugOpt(DBG_CACHE_MODELS);
  if (caching)
    if (CSModel* cached = QuickLoadModel(name)) return cached;
  CSModel* model = gGraphics->GetModel(gGraphics->GetModelId(name.c_str(), false));
  if (!model) return nullptr;
  FinishStaticModel(*model, flipV);
  if (caching) WriteModelCache(name, *model);
  return model;
}
