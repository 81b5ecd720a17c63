#pragma once
// What a scavenging expedition finds in a bunker: stocks of the scavengeable
// resources, research data, blueprints and intelligence. The loot factory
// makes a bunker's loot from its encounter; the pieces are spread over the
// rooms, collected, merged and finally given to the player.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int kLootResourceRows = 10;

struct LootResourceRow {
  const char* name;
  int32_t unitValue;
  int32_t minIndex;  // -1: any encounter
  float multiplier;
  int32_t faction;  // -1: none favoured
  int32_t siteA, siteB;
  const char* rooms[3];
};

// The ten rows; the multipliers read 1 until LootKinds::Get first runs.
extern LootResourceRow LootResourceTable[kLootResourceRows];

class RLoot;
using LootList = std::vector<std::unique_ptr<RLoot>>;

class RLoot {
 public:
  virtual ~RLoot() = default;
  virtual void Describe(std::string& text) const = 0;
  virtual float Value() const = 0;
  virtual int32_t ResourceRow() const { return -1; }
  virtual int32_t Icon() const { return 879; }
  // 0 resources, 1 research data and blueprints, 2 intel.
  virtual int32_t Group() const = 0;
  virtual void Apply() {}
  virtual int32_t PieceCount(int32_t max) const { (void)max; return 1; }
  virtual std::unique_ptr<RLoot> MakePiece(int32_t count) const = 0;
  // Absorbs a like piece (which the caller then drops); true when it did.
  virtual bool Merge(const RLoot& other) { (void)other; return false; }
  virtual float Amount() const { return 1.0f; }
  virtual int32_t TechIndex() const { return -1; }
  virtual bool IsResearch() const { return false; }
  virtual int32_t IconCount() const { return 1; }
  virtual void Scale(float factor) { (void)factor; }
  // The tech index whose name labels the room that holds the piece.
  virtual int32_t RoomTech() const = 0;

  // The factory: stocks, research items and maybe a scan for a bunker of
  // this encounter, faction and site type worth about value.
  static void Create(LootList& out, int32_t encounter, int32_t faction, int32_t siteType, float value);
};

class RLootStock : public RLoot {
 public:
  RLootStock(int32_t tech, int32_t amount) : mTech(tech), mAmount(amount) {}
  void Describe(std::string& text) const override;
  float Value() const override;
  int32_t ResourceRow() const override;
  int32_t Icon() const override;
  int32_t Group() const override { return 0; }
  void Apply() override;
  int32_t PieceCount(int32_t max) const override { return mAmount < max ? mAmount : max; }
  std::unique_ptr<RLoot> MakePiece(int32_t count) const override;
  bool Merge(const RLoot& other) override;
  float Amount() const override { return static_cast<float>(mAmount); }
  int32_t TechIndex() const override { return mTech; }
  int32_t IconCount() const override;
  void Scale(float factor) override;
  int32_t RoomTech() const override;

  int32_t mTech;
  int32_t mAmount;
};

class RLootRes : public RLoot {
 public:
  RLootRes(int32_t tech, int32_t tier, int32_t level, int32_t points)
      : mTech(tech), mTier(tier), mLevel(level), mPoints(points) {}
  void Describe(std::string& text) const override;
  float Value() const override { return static_cast<float>(mPoints); }
  int32_t Icon() const override { return 104; }
  int32_t Group() const override { return 1; }
  void Apply() override;
  std::unique_ptr<RLoot> MakePiece(int32_t) const override { return std::make_unique<RLootRes>(*this); }
  bool Merge(const RLoot& other) override;
  bool IsResearch() const override { return true; }
  int32_t RoomTech() const override;

  int32_t mTech, mTier, mLevel, mPoints;
};

class RLootBlueprint : public RLoot {
 public:
  RLootBlueprint(int32_t tech, int32_t tier) : mTech(tech), mTier(tier) {}
  void Describe(std::string& text) const override;
  float Value() const override;
  int32_t Icon() const override { return 46; }
  int32_t Group() const override { return 1; }
  void Apply() override;
  std::unique_ptr<RLoot> MakePiece(int32_t) const override { return std::make_unique<RLootBlueprint>(*this); }
  int32_t RoomTech() const override;

  int32_t mTech, mTier;
};

class RLootScan : public RLoot {
 public:
  explicit RLootScan(int32_t kind) : mKind(kind) {}
  void Describe(std::string& text) const override;
  float Value() const override { return 200.0f; }
  int32_t Icon() const override { return 940; }
  int32_t Group() const override { return 2; }
  void Apply() override;
  std::unique_ptr<RLoot> MakePiece(int32_t) const override { return std::make_unique<RLootScan>(*this); }
  int32_t RoomTech() const override;

  int32_t mKind;
};

class LootKinds {
 public:
  // The singleton; its first use writes the table's multipliers.
  static LootKinds& Get();
  void Reset() {}
  // The loot of encounter i; report, when given, gets its value line.
  void Generate(int32_t encounter, LootList& out, std::string* report = nullptr);
  // The value budget of encounter i out of n (n of 1 or less gives 250).
  static float BunkerValue(int32_t encounter, int32_t count);

  // The squad's research find bonus, read by research finds.
  float mResearchFindBonus = 0.0f;
};

// The rows a bunker of this encounter, faction and site type may hold, in
// table order, with their weights.
std::vector<std::pair<int32_t, int32_t>> LootCandidates(int32_t encounter, int32_t faction, int32_t siteType);
int32_t LootResourceRowOf(int32_t tech);
// The row of the resource of that name, -1 none.
int32_t LootResourceRowNamed(const std::string& name);
int32_t LootUnitValue(int32_t tech);
// The value one unit of the resource of that name is worth as loot; 0 for
// a name no row has.
int32_t LootUnitValueNamed(const std::string& name);
// The row's minimum encounter index; 0 (any encounter) for a tech without a row.
int32_t LootMinIndex(int32_t tech);
std::string LootTierName(int32_t tech, int32_t tier);
void GrantFindInsight(int32_t tech, int32_t tier);
int32_t ModuleOfTech(int32_t tech);
// Index drawn from the gameplay stream with probability proportional to the
// weights; 0 for an empty list.
int32_t WeightedPick(const std::vector<std::pair<int32_t, int32_t>>& items);
// One loot text line: "\t\t<r>" label ":  \b" colour value "<#>".
std::string LootLine(const std::string& label, const std::string& value);
// Offers a piece to a list: the first piece that absorbs it keeps it,
// otherwise it is appended.
void OfferLoot(LootList& list, std::unique_ptr<RLoot> piece);
