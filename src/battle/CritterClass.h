#pragma once
// The enemy creature tables. Every battle unit has a class row: the kind of
// creature, turret, drone or crew body with its ratings, flags, affinities
// and threat. Enemy units also have a unit row: a named variant of a class
// with a rank and its weapon, shield, ability and item. Both are read by
// column name from the data library's "Units" and "UnitSubClass" tables when
// the game starts and stay unchanged during play.

#include <cstdint>
#include <string>
#include <vector>

// Class flags: bit i is name i of CritterFlagName. The lowest four bits
// double as the motor kind.
enum CritterFlag : uint32_t {
  CF_WALK = 0x1,
  CF_TURRET = 0x2,
  CF_FLY = 0x4,
  CF_HOVER = 0x8,
  CF_LARGE = 0x10,
  CF_AGILE = 0x20,
  CF_HEAVY = 0x40,
  CF_REGEN = 0x80,
  CF_SHIP = 0x100,
  CF_CAST = 0x200,
  CF_MAGIC = 0x400,
  CF_GRUNT = 0x800,
  CF_ELITE = 0x1000,
  CF_LEAD = 0x2000,
  CF_BOSS = 0x4000,
  CF_HUM = 0x8000,
  CF_MEC = 0x10000,
  CF_CRE = 0x20000,
};

// The six ratings (nominally 0 to 9), in column order.
enum CritterRating { CR_SKILL, CR_HEALTH, CR_ARMOR, CR_EVADE, CR_SPEED, CR_MAGIC, CR_COUNT };
// The six damage affinities: 1 vulnerable, 0 neutral, -1 resistant.
enum CritterAffinity { CA_KINETIC, CA_ENERGY, CA_BIO, CA_EMP, CA_TEMPORAL, CA_PSI, CA_COUNT };

extern const char* const kCritterRatingColumns[CR_COUNT];
extern const char* const kCritterAffinityColumns[CA_COUNT];

class CritterUnit;

class CritterClass {
 public:
  // The classes the battle code names by number.
  static constexpr int kFireCreature = 3;  // the base's fire-breathing creature
  static constexpr int kSonicCreature = 4;  // the base's sonic creature
  static constexpr int kDrone = 15;  // the base's drones
  static constexpr int kCrew = 33;  // every crew member in battle
  static constexpr int kCityTurret = 34;
  static constexpr int kFortification = 35;
  static constexpr int kExpectedCount = 39;

  CritterClass() = default;  // an empty row, for slots the table leaves out

  // Builds the class table from "Units": slot = the row's "Index" cell. Rows
  // whose Index lies outside 0 .. rows - 1 or names a slot taken by an
  // earlier row (in the table's order) are reported and left out.
  static void LoadAll();
  static void FreeAll();
  static int Count();
  static CritterClass* Get(int index);  // null outside the table
  // The icon sheet's cell of an icon name (-1 for none), installed by the
  // game before it loads the table; without it every class has no icon.
  using IconLookup = int (*)(const char* name);
  static void SetIconLookup(IconLookup lookup);

  bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
  // Unit row k of this class (its position in mUnits); null outside.
  CritterUnit* UnitAt(int k) const;
  int UnitCount() const { return static_cast<int>(mUnits.size()); }

  std::string mKey;  // the row's key in the table
  std::string mName;
  std::string mCode;
  int32_t mIcon = -1;  // icon cell, -1 when absent
  std::string mDescription;
  int32_t mFaction = -1;  // faction row by key
  uint32_t mFlags = 0;
  float mRating[CR_COUNT] = {};
  float mThreat = 0.0f;
  std::vector<int32_t> mUnits;  // indices of this class's unit rows, in load order
  int32_t mAffinity[CA_COUNT] = {};
};

class CritterUnit {
 public:
  // Deletes the unit rows, then reads "UnitSubClass" in the order of the row
  // keys read as numbers; each row joins the unit list of its class. Names
  // of no class, item, shield or faction are left out of their unit and
  // reported naming the file. The class table must be loaded first.
  static void LoadAll();
  static void FreeAll();
  static int Count();
  static CritterUnit* Get(int index);  // null outside the table

  int32_t mId = 0;  // the row key read as a number
  std::string mName;
  int32_t mCritter = -1;  // class by key, -1 none
  int32_t mRank = 0;      // 2 is the neutral rank
  int32_t mWeapon = -1;   // item by exact name
  int32_t mShield = -1;   // the first shield item whose name starts with the letter given
  int32_t mFaction = -1;  // faction row by one-letter code
  int32_t mAbility = -1;
  int32_t mItem = -1;
  float mThreat = 0.0f;
};

// Class indices by key and by display name (exact); -1 when none.
int CritterClassByKey(const std::string& key);
int CritterClassByName(const std::string& name);

// The shield item a unit row's letter names: the first item with the SHIELD
// flag whose name starts with the text; -1 for an empty text or none.
int ShieldFromLetter(const std::string& letter);
// The letter that names a shield item: the first letter of a SHIELD item's
// name, "@" for other items, "" for an index that is no item.
std::string ShieldLetter(int item);
