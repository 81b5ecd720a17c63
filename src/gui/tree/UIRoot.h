#pragma once
// The owner of the interface's root element. The shell makes it in its fifth
// start-up stage and deletes it (and with it the whole tree) at shut-down.

class UIRect;

// The frame steps of the layers above the framework at fixed places of the
// interface pass, each passed over while null; the shell installs them at
// start-up (app/shell/LayerLinks.cpp).
struct UIRootLinks {
  void (*beforeDraw)() = nullptr;  // the crew's face tiles, then the page header
  void (*afterDraw)() = nullptr;   // the combo lists' count
  void (*overlay)() = nullptr;     // the tutorial's overlay
};

class UIRoot {
 public:
  // Publishes itself, makes the bare root element and connects the text
  // engine's links to the input routing.
  UIRoot();
  ~UIRoot();
  UIRoot(const UIRoot&) = delete;
  UIRoot& operator=(const UIRoot&) = delete;

  static UIRoot* Get();
  static void SetLinks(const UIRootLinks& links);
  UIRect* Root() const { return mRoot; }

  // The frame's interface pass: draws the tree, then the held element's step
  // and the active UI modes' frame calls.
  void Update();
  // The frame-move step of the current mouse event (see UIRouting.h).
  static void UpdateMouseEvent();

 private:
  UIRect* mRoot = nullptr;
};

// Draws the element and its subtree with the parent's absolute origin.
void DrawTree(UIRect* element, float originX, float originY);
