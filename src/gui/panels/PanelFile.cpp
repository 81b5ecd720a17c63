// The panel list file "GUIRenderer/Panels.spf", moved through the archive in
// both directions. A load goes into a fresh list that replaces the old one
// only when the whole file read soundly.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "core/files/UnreadableFiles.h"
#include "gui/panels/GUIRenderer.h"
#include "platform/os/OsPath.h"

namespace {

constexpr const char* kPanelFile = "GUIRenderer/Panels.spf";

// Bigger than any skin an editor could make on its 1024 x 1024 canvas, small
// enough that nothing a file claims can exhaust memory.
constexpr int32_t kMaxPanels = 16384;
constexpr int32_t kMaxPoints = 65536;
constexpr int32_t kMaxSlices = 65536;
constexpr int32_t kMaxCoordinate = 1 << 20;

// Smallest record a panel can take: counts, three integers, origin and size,
// type and flags, and an empty text.
constexpr size_t kMinPanelBytes = 4 + 4 + 12 + 16 + 8 + 4;

int gPanelFileVersion = GUIRenderer::kFileVersion;

bool Sane(int32_t v, int32_t limit = kMaxCoordinate) { return v >= -limit && v <= limit; }

void SerialisePanelSlice(SArc& arc, PanelSlice& s) {
  arc.SerialiseInt(s.minX);
  arc.SerialiseInt(s.minY);
  arc.SerialiseInt(s.maxX);
  arc.SerialiseInt(s.maxY);
  arc.SerialiseInt(s.kind);
  arc.SerialiseInt(s.atlasX);
  arc.SerialiseInt(s.atlasY);
  arc.SerialiseInt(s.atlasWidth);
  arc.SerialiseInt(s.atlasHeight);
}

void SerialiseSliceList(SArc& arc, GuiPanel& p) {
  int32_t count = int32_t(p.slices.size());
  if (arc.IsLoading()) p.slices.clear();
  if (!arc.SerialiseCount(count, kMaxSlices, 36)) return;
  for (int32_t i = 0; i < count && !arc.Failed(); ++i) {
    if (arc.IsLoading()) p.slices.push_back(std::make_unique<PanelSlice>());
    SerialisePanelSlice(arc, *p.slices[size_t(i)]);
  }
}

void SerialisePanel(SArc& arc, GuiPanel& p) {
  int32_t points = int32_t(p.points.size());
  if (!arc.SerialiseCount(points, kMaxPoints, sizeof(PanelPoint))) return;
  if (arc.IsLoading()) p.points.assign(size_t(points), PanelPoint{});
  for (PanelPoint& point : p.points) arc.Bytes(&point, sizeof point, 1);
  SerialiseSliceList(arc, p);
  arc.SerialiseInt(p.styleNumber);
  arc.SerialiseInt(p.font);
  arc.SerialiseInt(p.colour);
  arc.Bytes(p.imageOrigin, 4, 2);
  arc.Bytes(p.imageSize, 4, 2);
  arc.SerialiseUInt(p.type);
  arc.SerialiseUInt(p.flags);
  arc.SerialiseString(p.text);
  if (gPanelFileVersion < 2) return;
  arc.SerialiseString(p.name);
  if (arc.IsSaving()) p.parentIndex = p.parent ? p.parent->fileIndex : -1;
  arc.SerialiseInt(p.parentIndex);
}

// Why a loaded list cannot be used, or null when it can.
const char* Refusal(const std::vector<std::unique_ptr<GuiPanel>>& panels) {
  const size_t n = panels.size();
  for (const auto& p : panels) {
    for (const PanelPoint& q : p->points)
      if (!Sane(q.x) || !Sane(q.y) || q.corner < CORNER_SHARP || q.corner > CORNER_ROUND_SML)
        return "a point lies off the canvas";
    for (const auto& s : p->slices)
      if (!Sane(s->minX) || !Sane(s->minY) || !Sane(s->maxX) || !Sane(s->maxY) || !Sane(s->atlasX) ||
          !Sane(s->atlasY) || !Sane(s->atlasWidth) || !Sane(s->atlasHeight))
        return "a slice lies off the atlas";
    // A live panel's image is the span between two of its points.
    if (!Sane(p->imageOrigin[0]) || !Sane(p->imageOrigin[1]) || !Sane(p->imageSize[0], 2 * kMaxCoordinate) ||
        !Sane(p->imageSize[1], 2 * kMaxCoordinate))
      return "an image lies off the canvas";
  }
  // Walking up from any panel must end within n steps.
  for (const auto& p : panels) {
    size_t steps = 0;
    for (const GuiPanel* q = p.get(); q; q = q->parent)
      if (++steps > n) return "its groups form a cycle";
  }
  return nullptr;
}

}  // namespace

bool GUIRenderer::Serialise(SArc& arc) {
  int32_t version = kFileVersion;
  arc.SerialiseInt(version);
  if (arc.IsSaving()) {
    gPanelFileVersion = kFileVersion;
    for (size_t i = 0; i < mPanels.size(); ++i) mPanels[i]->fileIndex = int32_t(i);
    int32_t count = int32_t(mPanels.size());
    arc.SerialiseInt(count);
    for (auto& p : mPanels) SerialisePanel(arc, *p);
    UpdateBounds();
    return !arc.Failed();
  }
  return LoadPanels(arc, version) == nullptr;
}

const char* GUIRenderer::LoadPanels(SArc& arc, int32_t version) {
  if (arc.Failed()) return "it is shorter than it claims";
  gPanelFileVersion = version;
  const size_t minBytes = kMinPanelBytes + (version >= 2 ? 8 : 0);
  int32_t count = 0;
  std::vector<std::unique_ptr<GuiPanel>> panels;
  if (arc.SerialiseCount(count, kMaxPanels, minBytes)) {
    for (int32_t i = 0; i < count && !arc.Failed(); ++i) {
      panels.push_back(std::make_unique<GuiPanel>());
      SerialisePanel(arc, *panels.back());
    }
  }
  const char* why = arc.Failed() ? "it is shorter than it claims" : nullptr;
  if (!why && version >= 2)
    for (auto& p : panels)
      p->parent = p->parentIndex >= 0 && p->parentIndex < count ? panels[size_t(p->parentIndex)].get() : nullptr;
  if (!why) why = Refusal(panels);
  if (why) return why;
  mPanels = std::move(panels);
  UpdateBounds();
  return nullptr;
}

bool GUIRenderer::LoadList(SArc& arc, const char* path) {
  int32_t version = kFileVersion;
  arc.SerialiseInt(version);
  const char* why = LoadPanels(arc, version);
  if (why) ReportUnreadableFile(path, std::string("the panel list is refused: ") + why);
  return !why;
}

bool GUIRenderer::Load() { return Load(kPanelFile); }

bool GUIRenderer::Load(const char* path) {
  // The editor writes the list into the working folder; the game reads that
  // copy back before the packaged one.
  bool loaded = false;
  if (FILE* saved = std::fopen(os::ResolvePath(path).c_str(), "rb")) {
    size_t size = 0;
    std::unique_ptr<char[]> bytes = ReadOpenFileWhole(saved, &size);
    std::fclose(saved);
    if (!bytes) {
      ReportUnreadableFile(path, "it cannot be read whole");
      return false;
    }
    SArc arc(true, bytes.get(), size);
    loaded = LoadList(arc, path);
  } else {
    SArc arc(true, path, kArcPakFile);
    if (!arc.Stream()) return false;
    loaded = LoadList(arc, path);
  }
  if (!loaded) return false;
  mSelectedPanel = -1;
  mSelectedPoint = -1;
  return true;
}

bool GUIRenderer::Save() { return Save(kPanelFile); }

bool GUIRenderer::Save(const char* path) {
  mSaveError.clear();
  errno = 0;
  const std::string target = os::ResolvePath(path), temporary = target + ".tmp";
  CreatePathFolders(target);
  bool ok = false;
  {
    SArc arc(false, temporary.c_str(), kArcPakFile);
    if (arc.Stream()) {
      ok = Serialise(arc) && !arc.Failed();
      if (ok) ok = os::SyncFile(arc.Stream());
      ok = arc.Close() && ok;
    }
  }
  if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    std::remove(temporary.c_str());
    mSaveError = std::string("cannot write ") + target + ": " + std::strerror(error ? error : EIO);
    std::printf("GUIRenderer: the panel list is not saved, the old file stays: %s\n", mSaveError.c_str());
    std::fflush(stdout);
  }
  return ok;
}
