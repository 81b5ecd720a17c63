#pragma once
// What the story asks of the world map and its sites: whether an
// encounter's cell is within reach, the travel upgrades gained, the claimed
// groundsites and moving an encounter onto one. The game installs it over
// the world map and the encounter table (app/game/EncounterLinksProvider);
// without it no cell is within reach, no upgrade is gained, no groundsite is
// claimed and nothing moves.

#include <cstdint>

class StoryWorld {
 public:
  virtual ~StoryWorld() = default;
  static StoryWorld* Get();
  static void Install(StoryWorld* world);  // null removes it

  // The encounter's site stands on an explored cell (CELL_EXPLORED).
  virtual bool EncounterCellExplored(int32_t encounter) const = 0;
  virtual uint32_t TravelUpgradeBits() const = 0;
  virtual void ActivateTravelUpgrade(int upgrade) = 0;
  // Encounters whose site is a claimed groundsite of the kind.
  virtual int ClaimedGroundsiteEncounters(int kind) const = 0;
  // The claimed groundsite of the kind farthest from the second home cell
  // (the first of equal distances), -1 when there is none.
  virtual int32_t FarthestClaimedGroundsite(int kind) const = 0;
  virtual void MoveEncounterToSite(int32_t encounter, int32_t site) = 0;
  // The site's retired flag is set: the groundsite is lost.
  virtual void RetireSite(int32_t site) = 0;
};
