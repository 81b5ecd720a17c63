#pragma once
// A crew member's sixteen stats: five plain values (Var), three attributes
// (Attr, four values) and eight skills (Skill, eight values). Which value is
// "the" value of a stat is its CurrentIndex.

#include <cstdint>

class SArc;

enum StatId : int {
  ST_HEALTH, ST_MAXHP, ST_VISION, ST_ORGANIC, ST_STEALTH, ST_STR, ST_DEX, ST_INT,
  ST_LIGHT, ST_HEAVY, ST_ENERGY, ST_PSI, ST_MEDICAL, ST_ENGINEERING, ST_RESEARCH, ST_SCAVENGING,
  ST_COUNT
};

class Var;
class Attr;
class Skill;

class AttrBase {
 public:
  explicit AttrBase(int count);
  virtual ~AttrBase();
  AttrBase(const AttrBase&) = delete;
  AttrBase& operator=(const AttrBase&) = delete;

  virtual int CurrentIndex() const = 0;
  virtual int BonusIndex() const { return 0; }
  virtual Var* AsVar() { return nullptr; }
  virtual Attr* AsAttr() { return nullptr; }
  virtual Skill* AsSkill() { return nullptr; }

  float& operator[](int i) { return mValues[i]; }
  float operator[](int i) const { return mValues[i]; }
  float& Current() { return mValues[CurrentIndex()]; }
  float Current() const { return mValues[CurrentIndex()]; }

  int32_t mCount;
  float* mValues;
};

// [0] the value.
class Var : public AttrBase {
 public:
  Var() : AttrBase(1) {}
  int CurrentIndex() const override { return 0; }
  Var* AsVar() override { return this; }
};

// [0] code bonus, [1] generated base, [2] capped base, [3] current.
class Attr : public AttrBase {
 public:
  Attr() : AttrBase(4) {}
  int CurrentIndex() const override { return 3; }
  Attr* AsAttr() override { return this; }
};

// [0] code bonus, [1] aptitude, [2] attribute factor, [3] raw skill,
// [4] potential from attributes, [5] talent, [6] current, [7] maximum.
class Skill : public AttrBase {
 public:
  Skill() : AttrBase(8) {}
  int CurrentIndex() const override { return 6; }
  int BonusIndex() const override { return 4; }
  Skill* AsSkill() override { return this; }
};

struct StatRow {
  const char* mName;
  const char* mShortName;
  float mAptitude;
  int32_t mSynthBase;
  float mSynthFactor;
  int32_t mRoboValue;
};
extern const StatRow StatTable[ST_COUNT];

class StatBlock {
 public:
  StatBlock();
  ~StatBlock();
  StatBlock(const StatBlock&) = delete;
  StatBlock& operator=(const StatBlock&) = delete;

  AttrBase& operator[](int n) { return *mStats[n]; }
  const AttrBase& operator[](int n) const { return *mStats[n]; }
  float Value(int n) const { return mStats[n]->Current(); }

  void CopyValues(const StatBlock& source);
  // False when a loaded block's counts differ from the kinds' (the load fails).
  bool Serialise(SArc& arc);

  AttrBase* mStats[ST_COUNT] = {};
};

const char* StatShortName(int n);  // null for n outside 0..15
int FindStatByShortName(const char* text);  // -1 when none
