#pragma once
// The registry of developer tweaks and its on-screen editor. Code registers
// its tweaks once, from function-local static records, under dotted names;
// the registry owns the tweak objects, never the data they edit. The editor
// is a UI mode toggled by TWEAK_TOGGLE: a filtered list of every tweak and
// the sliders of the selected one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vec3.h"
#include "core/tweaks/TweakVal.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIMode.h"

class CSControl;

// Whether the name passes the filter: words split at single blanks; "-word"
// excludes names containing word, "-" alone is ignored, any other word must
// occur. Case-sensitive; an empty word passes.
bool TweakFilterMatch(const std::string& filter, const std::string& name);

// The filter box's text; setting it rebuilds the visible list.
class TweakTextControl : public TextControl {
 public:
  std::string GetText() override { return mText; }
  void SetText(const std::string& text) override;
  std::string mText;
};

class Tweaks : public UIMode {
 public:
  using PageCallback = void (*)(int argument);
  static constexpr float kRowHeight = 22.0f * 0.66f;
  static constexpr int kWheelRows = 5;

  static Tweaks& Get();
  ~Tweaks() override;

  // ---- registration; the first registration of a name stays
  static void AddParam(const char* name, float* values, const float minimum[4], const float maximum[4],
                       const char* label0, const char* label1 = nullptr, const char* label2 = nullptr,
                       const char* label3 = nullptr, int count = 4);
  static void AddColour(const char* name, float* rgba);
  static void AddDir(const char* name, float* xyz);
  static void AddToggle(const char* name, TweakToggleRec* record);
  static void AddTrigger(const char* name, TweakKey* key);
  // Takes the tweak; false (and the tweak deleted) when the name is taken.
  bool Add(std::unique_ptr<TweakVal> tweak);
  // Appends the page and calls it at once with 1.
  void AddPage(PageCallback callback);
  void FireTrigger(int identifier, int argument);
  int LastTrigger() const { return mLastTrigger; }
  // Deletes every tweak and slider control, and the pages.
  void Clear();
  // How many times Clear has run (TweakOnce registers again once it moves on).
  static int Generation() { return sGeneration; }

  // ---- the selected tweak's data, with the base defaults when none is selected
  void GetColour(float out[4]);
  void SetColour(const float in[4]);
  void GetDir(float out[3]);
  void SetDir(const float in[3]);
  void GetVec4(float out[4]);
  void SetVec4(const float in[4]);
  void GetRange(float minimum[4], float maximum[4]);
  void GetLabel(std::string& out, int component);

  // ---- key bindings
  bool AnyKeyMatch(int character, int modifier);
  std::string KeyBindingsText(int key);

  // ---- the list
  TweakVal* Find(const std::string& name) const;
  int Count() const { return int(mNames.size()); }
  void FilterList(const std::string& filter);
  const std::vector<TweakVal*>& Visible() const { return mVisible; }
  int ScrollIndex() const { return mScroll; }
  TweakTextControl& FilterControl() { return mFilter; }
  TweakVal* Selected() const { return mSelected; }
  void Select(TweakVal* tweak) { mSelected = tweak; }

  // ---- sliders
  void BuildSliders(const Vec2& position, const Vec2& size);
  void ShowSliders(int kind);
  CSControl* SliderAt(const Vec2& mouse);
  const std::vector<std::unique_ptr<CSControl>>& Sliders() const { return mSliders; }
  CSControl* Dragged() const { return mDragged; }
  int DragButton() const { return mDragButton; }

  // ---- the UI mode
  bool OnClickThrough(int button) override;
  bool OnMouseButton(int button, bool released) override;
  bool OnWheel(int delta) override;
  void Frame() override;
  void DrawPanel(const Vec2& position, const Vec2& size);
  void DrawKeyboard(const Vec2& position);

  // The panel's place for a screen of W x H pixels.
  static Vec2 PanelPosition() ;
  static Vec2 PanelSize() { return Vec2{320, 320}; }

 private:
  Tweaks();
  // The list rows as drawn: calls row(index, position, size) for each
  // visible row; stops when it returns true.
  template <class F> void ForEachRow(F row) const;
  void Layout(const Vec2& position, const Vec2& size);
  void EndDrag(int button);

  std::map<std::string, std::unique_ptr<TweakVal>> mNames;
  TweakTextControl mFilter;
  Vec2 mFilterPos{0, 0}, mFilterSize{0, 0};
  std::vector<TweakVal*> mVisible;
  int mScroll = 0;
  std::vector<std::unique_ptr<CSControl>> mSliders;
  std::vector<PageCallback> mPages;
  Vec2 mListPos{0, 0}, mListSize{0, 0};
  TweakVal* mSelected = nullptr;
  CSControl* mDragged = nullptr;
  int mDragButton = 0;
  int mLastTrigger = 0;
  bool mRebuild = false;
  bool mLaidOut = false;
  int mSliderScreenW = -1, mSliderScreenH = -1;
  TweakToggleRec* mKeyboard = nullptr;
  static inline int sGeneration = 0;
};
