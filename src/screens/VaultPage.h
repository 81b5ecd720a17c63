#pragma once
// The vault page (page 14, "Vault"): the collected story fragments. On the
// left the "Fragments" list by book or by recency; in the centre the
// "Collection" map with a button for every fragment at its faction's place;
// on the right the selected fragment's full text ("Details"), and below the
// map its summary ("Fragment Summary"). Selecting a fragment anywhere
// selects it everywhere; the selection is the story database's most recent
// fragment, which collecting fragments moves too.

#include <string>

#include "gui/pages/QuadLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIPanel.h"
#include "screens/TextSources.h"

struct Fragment;
class VaultReport;

class UIVault : public UILayoutFullscreenQuad {
 public:
  static constexpr int kSlot = 14;

  UIVault();
  ~UIVault() override;
  // The vault page, null while none exists.
  static UIVault* Get();

  // Player flag bit 2.
  bool IsAvailable() override;
  bool WideRight() override { return true; }
  // The header shows the research department (region 5).
  int SelectionKind() override { return 5; }
  void Draw(const Vec2& position) override;
  void DrawOver() override;

  UIRect* mCollection = nullptr;
  UISimpleScroll* mFragmentList = nullptr;
  UISimpleScroll* mTextList = nullptr;
  VaultReport* mReport = nullptr;
  // Where the collection rectangle was last drawn, on screen.
  Vec2 mCollectionOrigin{0, 0};
};

// One fragment's button on the collection map (command TAP_VAULT with the
// fragment's index, tooltip key 33).
class UIVaultButton : public UIPanel {
 public:
  explicit UIVaultButton(int fragment);
  void Draw(const Vec2& position) override;
  int FragmentIndex() const { return mEvent.argument; }
};

// A row of the fragment list; its key is a fragment index.
class UIListVault : public UIRect {
 public:
  explicit UIListVault(int fragment);
  void Draw(const Vec2& position) override;
  void OnPress(int button) override;
  Command GetEvent() override;
  bool IsSelectedRow() const;
  std::string RowLabel() const;

  int mKey;
};

// The summary under the map, in the "INFO" area.
class VaultReport : public UIRect {
 public:
  void Draw(const Vec2& position) override;
};

// The selected fragment's text: heading, rule, grouping and body.
class VaultSrc : public TextSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override;
  std::string Text() override;
  int Width() override;
};

// The fragment list, grouped by the chosen order ("Recent" or "Book").
class VaultMiniSrc : public ScrollSrc {
 public:
  VaultMiniSrc();
  void MakeRows(InterfaceScrollList& list) override;
  void Refresh() override;
};

VaultSrc& GetVaultSrc();
VaultMiniSrc& GetVaultMiniSrc();

// The selected fragment, -1 for none.
int SelectedVaultFragment();
// A collected fragment becomes the selected one, loses its new mark and
// changes the player (fragment 2 raises tutorial trigger 7); -1 or a
// fragment not collected selects none. Either way the detail text scrolls
// back to its top and the pages refresh.
void SelectVaultFragment(int index);

// Where a fragment's map button goes inside the collection rectangle (its
// size w x h): hidden for the Ancients while player flag bit 20 is set and
// for the Arcane while it is clear; else a square of side 0.1 c (c the
// smaller side) centred on its map place, 1.5 times larger for the Terra
// books after the first.
struct VaultButtonPlace {
  bool shown = false;
  float x = 0, y = 0, size = 0;
  float hitInset = 0;
};
VaultButtonPlace PlaceVaultButton(const Fragment& fragment, float w, float h, bool arcaneVault);
