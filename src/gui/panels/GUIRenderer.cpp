/*
 * Sets up the shared panel renderer and keeps its list of panels, with the lookups, visibility
 * tests and bounds that work on it. Init leads to CreateTextures and that to LoadAll, so a
 * recreated device reloads list and atlas together. Panels refer to their groups by parent
 * pointer, and the visibility and bounds code walks these chains upwards. UploadImage carries
 * finished pixels into a texture and its smaller levels.
 */
#include "gui/panels/GUIRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "events/EventCodes.h"
#include "gui/text/TextDraw.h"
#include "gui/text/Tag.h"
#include "platform/gfx/Device.h"
#include "platform/os/OsPath.h"
#include "render/gfx/D3DDevice.h"
#include "render/textures/TextureDecode.h"

// Indexed by PanelType, so the order must follow that enum.
const char* const kPanelTypeNames[PANEL_TYPE_COUNT] = {"Poly", "Text", "Multi", "Portrait", "Icon"};

GUIRenderer& GUIRenderer::Get() {
  static GUIRenderer renderer;
  return renderer;
}

void PanelEditorTweaks(int argument);

// The editor's key triggers join the tweak registry with the renderer.
GUIRenderer::GUIRenderer() { Tweaks::Get().AddPage(PanelEditorTweaks); }

// Defined here because the header only declares gfx::Texture, and the unique_ptr members need the
// complete type to delete it.
GUIRenderer::~GUIRenderer() = default;

void GUIRenderer::Init(std::function<bool(int)> mirrorHead) {
  UIMode::Register(this, GUI_EDITOR);
  // The icon sheet pastes in the portrait heads by these names.
  IconSheetSources sources;
  sources.portraitImageName = &PortraitImageName;
  sources.mirrorHead = std::move(mirrorHead);
  SetIconSheetSources(std::move(sources));
  CreateTextures();
}

void GUIRenderer::CreateTextures() {
  // Without a device the textures stay null, yet the list and the atlas image are still loaded.
  if (D3DDevice) {
    mPreview = D3DDevice->CreateTexture(kPreviewSize, kPreviewSize, 0);
    mAtlas = D3DDevice->CreateTexture(kAtlasSize, kAtlasSize, 0);
  }
  LoadAll();
}

void GUIRenderer::LoadAll() {
  Load();
  // The atlas the editor last built in the working folder goes with the list
  // it saved there.
  CImageRGBA atlas;
  static constexpr const char* kAtlasFile = "GUIRenderer/PRect.png";
  FILE* built = std::fopen(os::ResolvePath(kAtlasFile).c_str(), "rb");
  const int read = built ? atlas.LoadPngStream(built) : atlas.LoadPng(kAtlasFile);
  if (read && atlas.mWidth == kAtlasSize && atlas.mHeight == kAtlasSize) {
    // The copy has to come first: UploadImage swaps channels and overwrites the pixels it is
    // given.
    CopyImage(mAtlasImage, atlas);
    UploadImage(atlas, mAtlas.get());
  }
  // The editor's Outlines view goes off and its Decompress view on.
  mOutlines = false;
  mDecompress = true;
}

// Clearing the list deletes the panels, so pointers obtained from Panel or AddPanel are dead
// afterwards.
void GUIRenderer::Release() {
  mPreview.reset();
  mAtlas.reset();
  mPanels.clear();
}

// Comparing the length first keeps a name from matching one that merely begins with it.
int GUIRenderer::FindPanel(const char* name) const {
  if (!name) return -1;
  const size_t length = std::strlen(name);
  for (size_t i = 0; i < mPanels.size(); ++i)
    if (mPanels[i]->name.size() == length && std::memcmp(mPanels[i]->name.data(), name, length) == 0)
      return int(i);
  return -1;
}

// Each panel has its own allocation, so the returned pointer and the parent links survive growth
// of the list.
GuiPanel* GUIRenderer::AddPanel() {
  mPanels.push_back(std::make_unique<GuiPanel>());
  return mPanels.back().get();
}

bool GUIRenderer::IsShown(const GuiPanel& panel) const {
  // The loader refuses parent cycles, so the walk ends; the count guards
  // lists built by hand.
  size_t steps = 0;
  for (const GuiPanel* p = &panel; p && steps <= mPanels.size(); p = p->parent, ++steps)
    if (p->flags & PANEL_HIDDEN) return false;
  return true;
}

// Solo drawing ignores the hidden flags: the chosen panel is drawn even if it or its group is
// hidden.
bool GUIRenderer::IsDrawn(const GuiPanel& panel) const {
  if (mSolo) return &panel == mSoloPanel;
  return IsShown(panel);
}

// Each point widens the box of its own panel and of every group above it, so a group's box covers
// its members. All boxes are cleared in a loop of their own, since clearing during the walk would
// wipe what earlier panels had added to a group.
void GUIRenderer::UpdateBounds() {
  for (auto& p : mPanels) std::memset(p->bounds, 0, sizeof p->bounds);
  for (auto& p : mPanels) {
    for (const PanelPoint& point : p->points) {
      size_t steps = 0;
      for (GuiPanel* q = p.get(); q && steps <= mPanels.size(); q = q->parent, ++steps) {
        int32_t* b = q->bounds;
        // Zero in both x bounds marks an empty box. The first point is then copied, not merged:
        // (300, 200) gives 300, 200, 300, 200 instead of a box reaching back to the origin.
        if (b[0] == 0 && b[2] == 0) {
          b[0] = b[2] = point.x;
          b[1] = b[3] = point.y;
        } else {
          b[0] = std::min(b[0], point.x);
          b[1] = std::min(b[1], point.y);
          b[2] = std::max(b[2], point.x);
          b[3] = std::max(b[3], point.y);
        }
      }
    }
  }
}

bool GUIRenderer::OnWheel(int delta) {
  if (!mActive) return false;
  // From 3, a delta of -4 stops at 2.
  mZoomFactor = std::max(2, mZoomFactor + delta);
  return true;
}

void DrawSymbolAt(int n, const Vec2& position) { DrawTextAt(MakeSymbolTag(n), position, TextStyle(0, 32.0f)); }

std::string PortraitImageName(int index) {
  static const char* const kNames[56] = {
      "AI-s",     "AI",      "AI-a",     "AICorrupt-s", "AICorrupt", "AICorrupt-a", "Doc-s",   "Doc",
      "Doc-a",    "Doc-W",   "Doc-R-s",  "Doc-R",       "Doc-R-a",   "Mil-s",       "Mil",     "Mil-a",
      "Mil-R-s",  "Mil-R",   "Mil-R-a",  "Prod-s",      "Prod",      "Prod-a",      "Prod-W",  "Prod-R-s",
      "Prod-R",   "Prod-R-a", "Res-s",   "Res",         "Res-a",     "Res-R-s",     "Res-R",   "Res-R-a",
      "Scav-s",   "Scav",    "Scav-a",   "Scav-W",      "Scav-R-s",  "Scav-R",      "Scav-R-a", "volgar0",
      "volgar1",  "volgar2", "mechan0",  "mechan1",     "mechan2",   "domin0",      "domin1",  "domin2",
      "order0",   "order1",  "order2",   "Arcane0",     "Arcane1",   "Arcane2",     "Skull",   "Skull"};
  if (index < 0 || index >= 56) return {};
  return std::string("Heads/") + kNames[index] + ".png";
}

void UploadImage(CImageRGBA& image, gfx::Texture* texture) {
  if (!image.HasPixels()) return;
  const int64_t count = int64_t(image.mWidth) * image.mHeight;
  // Red and blue are swapped before the null check, so the caller's image comes back changed even
  // without a texture.
  for (int64_t i = 0; i < count; ++i) std::swap(image.mPixels[i * 4], image.mPixels[i * 4 + 2]);
  if (!texture) return;
  int w = image.mWidth, h = image.mHeight;
  for (int level = 0; level < texture->Levels(); ++level) {
    if (level > 0) {
      // Each level in place from the one before: the sum of each 2 x 2 block >> 2.
      const int pw = w;
      w = std::max(1, w / 2), h = std::max(1, h / 2);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int dy = 0; dy < 2; ++dy)
              for (int dx = 0; dx < 2; ++dx) sum += image.mPixels[((2 * y + dy) * int64_t(pw) + 2 * x + dx) * 4 + c];
            // Working in place holds because a target pixel never lies beyond its sources: pixel 1
            // is written from 2 and 3 and the two below them. The shift rounds down, so a sum of 7
            // gives 1.
            image.mPixels[(int64_t(y) * w + x) * 4 + c] = uint8_t(sum >> 2);
          }
    }
    // An image that does not match the texture's size stops here at level 0, with nothing copied.
    if (texture->LevelWidth(level) != w || texture->LevelHeight(level) != h) break;
    gfx::LockedRect rect = texture->Lock(level);
    // One memcpy for the level is right only when rows have no padding, as with 2048 bytes for 512
    // pixels.
    if (rect.bits && rect.pitch == w * 4) std::memcpy(rect.bits, image.mPixels, size_t(w) * size_t(h) * 4);
    texture->Unlock(level);
  }
}
