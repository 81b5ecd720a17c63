#pragma once
// One developer tweak: a name over a piece of live data that the registering
// code owns (up to four floats with a range, a colour, a direction, an on/off
// record) or a key trigger. The tweak editor draws each in its list row and
// edits the selected one through the virtual accessors below.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

// Which slider set edits a tweak (a bit each).
enum TweakEditorKind : int { TWEAK_EDIT_NONE = 0, TWEAK_EDIT_COLOUR = 1, TWEAK_EDIT_DIR = 2, TWEAK_EDIT_PARAM = 4 };

class TweakVal {
 public:
  explicit TweakVal(std::string name) : mName(std::move(name)) {}
  virtual ~TweakVal() = default;
  TweakVal(const TweakVal&) = delete;
  TweakVal& operator=(const TweakVal&) = delete;

  virtual void* Target() = 0;
  virtual void DrawEditor(const Vec2& position, const Vec2& size);
  virtual void GetColour(float out[4]);
  virtual void SetColour(const float in[4]) { (void)in; }
  virtual void GetDir(float out[3]);
  virtual void SetDir(const float in[3]) { (void)in; }
  virtual void GetVec4(float out[4]);
  virtual void SetVec4(const float in[4]) { (void)in; }
  virtual void GetRange(float minimum[4], float maximum[4]) { (void)minimum, (void)maximum; }
  virtual void GetLabel(std::string& out, int component) { (void)component, out.clear(); }
  // An identifier of 0 or more when bound to the key and modifier, else -1.
  virtual int KeyMatch(int key, int modifier) { (void)key, (void)modifier; return -1; }
  virtual void DrawInline(const Vec2& position, const Vec2& size) { (void)position, (void)size; }
  virtual int EditorKind() { return TWEAK_EDIT_NONE; }
  virtual void Activate(int button) { (void)button; }
  virtual bool IsKey(int key) { (void)key; return false; }

  const std::string& Name() const { return mName; }

 private:
  std::string mName;
};

class TweakParam : public TweakVal {
 public:
  // count of the floats at data (1 to 4); the other components read 0.
  TweakParam(std::string name, float* data, const float minimum[4], const float maximum[4],
             const char* const labels[4], int count);
  void* Target() override { return mData; }
  void GetVec4(float out[4]) override;
  void SetVec4(const float in[4]) override;
  void GetRange(float minimum[4], float maximum[4]) override;
  void GetLabel(std::string& out, int component) override;
  void DrawInline(const Vec2& position, const Vec2& size) override;
  int EditorKind() override { return TWEAK_EDIT_PARAM; }

 private:
  float* mData;
  float mMin[4];
  float mMax[4];
  std::string mLabels[4];
  int mCount;
};

class TweakCVec4 : public TweakVal {
 public:
  TweakCVec4(std::string name, float* rgba) : TweakVal(std::move(name)), mData(rgba) {}
  void* Target() override { return mData; }
  void DrawEditor(const Vec2& position, const Vec2& size) override;
  void GetColour(float out[4]) override;
  void SetColour(const float in[4]) override;
  void DrawInline(const Vec2& position, const Vec2& size) override;
  int EditorKind() override { return TWEAK_EDIT_COLOUR; }

 private:
  float* mData;
};

class TweakDir : public TweakVal {
 public:
  TweakDir(std::string name, float* xyz) : TweakVal(std::move(name)), mData(xyz) {}
  void* Target() override { return mData; }
  void GetDir(float out[3]) override;
  void SetDir(const float in[3]) override;
  int EditorKind() override { return TWEAK_EDIT_DIR; }

 private:
  float* mData;
};

// The guard of code that registers tweaks from function-local statics. Every
// game object's teardown empties the registry (Tweaks::Clear) while those
// statics live on, so Due is true on the first call and again on the first
// call after each Clear: the registry of the next game object holds them too.
class TweakOnce {
 public:
  bool Due();

 private:
  int mGeneration = -1;
};

// The record a toggle edits, owned by the registering code (usually a
// function-local static); constructing it registers it, and reading it
// registers it again after the registry was cleared.
struct TweakToggleRec {
  int32_t key = -1;  // a character code such as 88 for X; -1 for none
  int32_t on = 0;
  TweakToggleRec(const char* name, int32_t key, int32_t on);
  bool IsOn() {
    Renew();
    return on != 0;
  }
  // Registers the record when the registry does not hold it since its last Clear.
  void Renew();

 private:
  std::string mName;
  TweakOnce mOnce;
};

class TweakToggle : public TweakVal {
 public:
  TweakToggle(std::string name, TweakToggleRec* record) : TweakVal(std::move(name)), mRecord(record) {}
  void* Target() override { return mRecord; }
  int KeyMatch(int key, int modifier) override;
  void Activate(int button) override;
  void DrawInline(const Vec2& position, const Vec2& size) override;

 private:
  TweakToggleRec* mRecord;
};

// A key trigger, owned by the registering code; constructing it registers it.
struct TweakKey {
  int32_t key = 0;       // an upper-case character code
  int32_t modifier = 0;  // 1 when Ctrl is part of the binding
  int32_t identifier = 0;
  // Key text: "" key 0; one character that character; two or more the
  // second character with Ctrl ("!q" is Ctrl+Q). Letters become upper case.
  TweakKey(const char* name, const char* keyText);
  // Registers the trigger when the registry does not hold it since its last
  // Clear; the pages that own triggers call it on every call. The identifier
  // stays.
  void Renew();

 private:
  std::string mName;
  TweakOnce mOnce;
};

class TweakTrigger : public TweakVal {
 public:
  TweakTrigger(std::string name, TweakKey* key) : TweakVal(std::move(name)), mKey(key) {}
  void* Target() override { return mKey; }
  int KeyMatch(int key, int modifier) override;
  void Activate(int button) override;
  bool IsKey(int key) override { return key == mKey->key; }
  void DrawInline(const Vec2& position, const Vec2& size) override;

 private:
  TweakKey* mKey;
};
