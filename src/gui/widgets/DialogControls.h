#pragma once
// A dialog of settings controls: static texts, buttons, check boxes, radio
// buttons, sliders and drop-down lists, each with a number the dialog's
// event callback is told on every change. The dialog routes its own mouse
// (in UI pixels) and keys: it is drawn and driven apart from the interface
// tree, by a screen that takes every input while it is up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/text/TextStyle.h"
#include "gui/tree/UIRect.h"
#include "gui/widgets/UIButton.h"

enum DialogEvent : int {
  DIALOG_BUTTON_CLICKED = 1,
  DIALOG_CHECKBOX_CHANGED,
  DIALOG_RADIO_CHANGED,
  DIALOG_SLIDER_CHANGED,
  DIALOG_SELECTION_CHANGED,
};

class UIDialog;

// What every control of a dialog has: its number, enabled state and font.
struct DialogControlState {
  int mId = -1;
  bool mEnabled = true;
  int mFont = 0;  // the dialog's font 0 or 1
};

class UIDialogStatic : public UIRect, public DialogControlState {
 public:
  // Left and top aligned in the dialog's font.
  void Draw(const Vec2& position) override;
  std::string mText;
};

class UIDialogButton : public UIButton, public DialogControlState {
 public:
  explicit UIDialogButton(const std::string& label);
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  void OnHover() override {}
};

class UICheckBox : public UIRect, public DialogControlState {
 public:
  UICheckBox();
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  // Changes the tick; with notify the dialog is told as by a click.
  void SetChecked(bool checked, bool notify = false);
  bool IsChecked() const { return mChecked; }

  std::string mText;

 protected:
  void DrawMark(const Vec2& position, bool round);
  virtual int ChangeEvent() const { return DIALOG_CHECKBOX_CHANGED; }
  bool mChecked = false;
};

// One of a group: checking it unchecks the others of its group.
class UIRadioButton : public UICheckBox {
 public:
  explicit UIRadioButton(int group) : mGroup(group) {}
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  // Checks this one and clears the rest of the group.
  void Check(bool notify = false);

  int mGroup;

 protected:
  int ChangeEvent() const override { return DIALOG_RADIO_CHANGED; }
};

class UISlider : public UIRect, public DialogControlState {
 public:
  UISlider(int minimum, int maximum);
  void Draw(const Vec2& position) override;
  void OnPress(int button) override;
  void OnHeld() override;
  // Held within the range; the dialog hears of a change only with notify.
  void SetValue(int value, bool notify = false);
  int Value() const { return mValue; }

  int mMin, mMax;

 private:
  void ValueFromMouse();
  int mValue;
};

class UIDropDown : public UIRect, public DialogControlState {
 public:
  struct Item {
    std::string text;
    int64_t data = 0;
  };

  UIDropDown();
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  // The open list over everything else; called by the dialog last.
  void DrawList(const Vec2& position);
  // The row of the open list under the point (absolute), or -1.
  int RowAt(const Vec2& point, const Vec2& position) const;

  void AddItem(const std::string& text, int64_t data);
  void RemoveAll();
  bool ContainsText(const std::string& text) const;
  // -1 when no item has it.
  int IndexOfData(int64_t data) const;
  // Selects without telling the dialog; false when out of range.
  bool Select(int index);
  bool SelectData(int64_t data) { return Select(IndexOfData(data)); }
  int Selected() const { return mSelected; }
  const Item* SelectedItem() const;
  const std::vector<Item>& Items() const { return mItems; }

  float mDropHeight = 120;  // the open list's height in pixels, rows beyond it cut

 private:
  std::vector<Item> mItems;
  int mSelected = -1;
};

class UIDialog : public UIRect {
 public:
  using EventFn = std::function<void(int event, int id, UIRect* control)>;

  UIDialog();
  void SetCallback(EventFn callback) { mCallback = std::move(callback); }
  // Tells the callback; nothing while none is set.
  void Notify(int event, int id, UIRect* control);

  // Font 0 the body text, 1 the section headers.
  void SetFont(int index, int font, float size);
  TextStyle Font(int index) const { return mFonts[index == 1 ? 1 : 0]; }
  void SetBackground(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);

  // Adds a child control and keeps it by number.
  template <class T>
  T* Add(T* control, int id, float x, float y, float w, float h) {
    control->mId = id;
    control->SetRect(x, y, w, h);
    AddChild(control);
    return control;
  }
  // The first control with the number, or null.
  UIRect* Control(int id) const;
  template <class T>
  T* Get(int id) const {
    return dynamic_cast<T*>(Control(id));
  }
  // Shows or hides (enables or disables) the control with the number.
  void SetVisible(int id, bool visible);
  void SetEnabled(int id, bool enabled);

  // The mouse, in UI pixels. True when the dialog took the message.
  bool MouseMove(float x, float y);
  bool MouseDown(float x, float y);
  bool MouseUp(float x, float y);
  Vec2 Mouse() const { return mMouse; }

  // The background, the controls, then the open drop-down's list.
  void Render();
  void Draw(const Vec2& position) override;

  // How far the background reaches beyond the dialog's rectangle.
  float mMargin = 0;

  // The one drop-down whose list is open, or null.
  UIDropDown* OpenList() const { return mOpenList; }
  void SetOpenList(UIDropDown* list) { mOpenList = list; }
  // The absolute position of a control of the dialog.
  Vec2 PositionOf(const UIRect* control) const;

 private:
  UIRect* ControlAt(const Vec2& point) const;

  EventFn mCallback;
  TextStyle mFonts[2];
  uint32_t mBackground[4] = {0, 0, 0, 0};
  Vec2 mMouse{-1, -1};
  UIRect* mCapture = nullptr;
  UIDropDown* mOpenList = nullptr;
};

// The dialog a control belongs to, or null.
UIDialog* DialogOf(const UIRect* control);
