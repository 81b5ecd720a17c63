#pragma once
// The skin system of the interface: the list of named panels read from
// "GUIRenderer/Panels.spf" and the 512 x 512 atlas "GUIRenderer/PRect.png"
// their polygon slices are drawn from. An element names a panel; the renderer
// finds it and draws it stretched into the element's rectangle. It is also a
// UI mode (toggled by GUI_EDITOR): the panel editor, in src/gui/panels/editor/.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Geometry.h"
#include "core/math/Vec3.h"
#include "gui/panels/GuiPanel.h"
#include "gui/tree/UIMode.h"

class SArc;
class UIPanel;
namespace gfx {
class Texture;
}

class GUIRenderer : public UIMode {
 public:
  static constexpr int kAtlasSize = 512;
  static constexpr int kPreviewSize = 1024;
  static constexpr int kFileVersion = 2;

  static GUIRenderer& Get();
  ~GUIRenderer() override;

  // Enters the UI mode list with toggle GUI_EDITOR, names the icon sheet's
  // portrait heads (mirrorHead tells which of them are pasted mirrored left
  // to right; the shell gives the story's), then CreateTextures.
  void Init(std::function<bool(int)> mirrorHead = {});
  // Both textures, then LoadAll; the device-created callback calls it again.
  void CreateTextures();
  // The panel list, then the atlas pixels.
  void LoadAll();
  // Releases both textures and deletes every panel.
  void Release();

  // The first panel with exactly this name (case-sensitive), else -1.
  int FindPanel(const char* name) const;
  int PanelCount() const { return int(mPanels.size()); }
  GuiPanel* Panel(int index) const { return mPanels[size_t(index)].get(); }
  GuiPanel* AddPanel();

  // The panel drawn into the rectangle corner .. corner + size, shaded and
  // stretched by the element (which may be null).
  void DrawPanel(int index, UIPanel* element, const Vec2& corner, const Vec2& size);
  // Custom mode: only the panel's polygon slices, in one quad batch, drawn
  // into the rectangle with whatever technique and textures the caller set.
  void DrawPanelCustom(int index, UIPanel* element, const Vec2& corner, const Vec2& size);
  void DrawSliceInRect(const GuiPanel& panel, const PanelSlice& slice, const Vec2& corner1, const Vec2& corner2,
                       uint32_t style);
  void DrawSlice(const Vec2& base, const PanelSlice& slice);
  void UpdateBounds();
  // Not hidden, nor any of its groups.
  bool IsShown(const GuiPanel& panel) const;
  bool IsActive() const { return mActive; }

  // ---- the panel list file
  // Loads the list, the editor's own save in the working folder before the
  // packaged one; a file that does not open, is short, claims more than it
  // holds or links its groups in a cycle leaves the list as it was, and a
  // file refused so is reported once as unreadable.
  bool Load();
  bool Load(const char* path);
  // Writes a temporary file beside the list, flushed, then renamed over it:
  // a save that fails leaves the previous file whole and says why.
  bool Save();
  bool Save(const char* path);
  // Both directions; false (and the list untouched) when a load is refused.
  bool Serialise(SArc& arc);

  // ---- rebuilds (mode 0 the editor's preview, 1 the atlas slices)
  void Rebuild(int mode);

  // The editor's settings the rebuild reads.
  int mUpscale = 3;
  int mAlignOffsets[4] = {0, 0, 2, 2};
  bool mTargetView = true;
  bool mRenderedView = true;
  bool mZoom = false;
  int mZoomFactor = 4;
  Vec2 mZoomPan{0, 0};

  // ---- the panel editor: the UI mode's slots (nothing while inactive)
  bool OnClickThrough(int button) override;
  bool OnKeyUp(int key) override;
  bool OnChar(int character) override;
  // The zoom factor steps, never below 2.
  bool OnWheel(int delta) override;
  void OnUIEvent(const UIEvent& event, int button) override;
  // The menu of command links; draws the panel tree beside it.
  std::string DebugText() override;
  void Frame() override;

  // The mouse in panel space (zoomed when the zoom is on).
  Vec2i MousePanelPoint() const;
  // The point nearest the mouse within 64 pixels over the shown panels, else (-1, -1).
  void NearestPoint(int& panel, int& point) const;
  // The edge (point to the next) nearest the mouse within 64 pixels; false when none.
  bool NearestEdge(int& panel, int& point) const;
  // The editor's key triggers.
  void AddPointAtMouse();
  void RemovePointAtMouse();
  // The panel tree's text (the links of GUI_PANEL), as drawn beside the menu.
  std::string PanelTreeText() const;
  // Whether giving panel the parent would close a loop of groups.
  bool WouldCycle(const GuiPanel* panel, const GuiPanel* parent) const;

  bool mOutlines = true;
  bool mPacked = false;
  bool mDecompress = false;
  bool mTyping = false;
  bool mEditingName = false;
  int mBackground = 0;
  // Why the last save failed, empty after a sound one.
  std::string mSaveError;

  const CImageRGBA& AtlasImage() const { return mAtlasImage; }
  gfx::Texture* AtlasTexture() const { return mAtlas.get(); }

  int mSelectedPanel = -1;
  int mSelectedPoint = -1;
  int mEditState = 0;

 private:
  // The panels after the version word; null once they replace the list,
  // else why the list is refused (and the list as it was).
  const char* LoadPanels(SArc& arc, int32_t version);
  // A whole file's list, named as unreadable when refused.
  bool LoadList(SArc& arc, const char* path);
  GuiPanel* SoloPanel() const { return mSoloPanel; }
  bool IsDrawn(const GuiPanel& panel) const;
  // Makes one panel the solo panel drawn into corner..corner+size (false for
  // an index out of range); EndSolo clears it again.
  bool BeginSolo(int index, UIPanel* element, const Vec2& corner, const Vec2& size);
  void EndSolo();
  void BeginSlicePass();
  void EndSlicePass();
  void DrawPanelSlices(const GuiPanel& panel);
  void ObscurePass();
  void PlainPass();
  void LivePass();
  // The face of the open page's selection inside every portrait panel.
  void PortraitPass();
  Vec2 ToScreen(float x, float y) const;
  void SliceQuad(const PanelSlice& slice, const Vec2& p0, const Vec2& p1, UIPanel* element, const Vec2& t0,
                 const Vec2& d);

  std::unique_ptr<gfx::Texture> mPreview;
  std::unique_ptr<gfx::Texture> mAtlas;
  CImageRGBA mAtlasImage;  // the atlas as last loaded or built, rows from the top
  std::vector<std::unique_ptr<GuiPanel>> mPanels;

  bool mSolo = false;
  GuiPanel* mSoloPanel = nullptr;
  Vec2 mTarget1{0, 0}, mTarget2{0, 0};
  uint32_t mTargetStyle = 0;
  UIPanel* mTargetElement = nullptr;
  Vec2 mOrigin{0, 0};

  GUIRenderer();
};

// Inline symbol n at a pixel position, font 0 at 32 pixels.
void DrawSymbolAt(int n, const Vec2& position);
// "Heads/" + portrait name + ".png" for the 56 portraits; empty past them.
std::string PortraitImageName(int index);
// Copies an RGBA image (rows from the top) into a texture with its mip
// chain; the image's pixels are used as scratch.
void UploadImage(CImageRGBA& image, gfx::Texture* texture);
