#pragma once
// The layered pieces of crew portraits: two sets (female and male), each a
// folder of 512 x 512 PNG pieces with a placement list, described by one
// shared table, sorted into 25 layer groups with tints and variants.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "imaging/faces/FaceImage.h"

inline constexpr int kLayerGroups = 25;
inline constexpr int kLayerVariants = 15;

enum LayerGroup : int32_t {
  LG_NULL = 0, LG_BACKGROUND, LG_EYEBALLS, LG_SYNTHEYES, LG_SYNTH_EYESHINE, LG_ONEEYE, LG_BODY, LG_EYES,
  LG_SYNTH, LG_MOUTH, LG_NOSE, LG_NOSE_AFRICAN, LG_SKIN_TEXTURE, LG_BROWS, LG_SKINDETAILS, LG_SYNTH_VEINS,
  LG_ROBO, LG_TATTOO, LG_ROBO_EYES, LG_OUTFIT, LG_TECHSTUFF_UNDER_HAIR, LG_FACIAL_HAIR, LG_HAIR_FEMALE,
  LG_HAIR_MALE, LG_TECHSTUFF_OVER_HAIR
};

// The group's name as the table file writes it; -1 for an unknown name.
const char* LayerGroupName(int32_t group);
int32_t LayerGroupOfText(const std::string& name);
// The first tint ("red", "green", "blue", "yellow") or variant ("0".."9",
// "tech", "#", "double", "left eye", "goggles") occurring in the text; -1.
int32_t MatchTint(const std::string& text);
int32_t MatchVariant(const std::string& text);

struct LayerAsset {
  std::string mName;
  int32_t mX = 0, mY = 0;
  int32_t mGroup = 0;
  std::unique_ptr<FaceImage> mImage;
  int32_t mTint = -1;
  int32_t mVariant = -1;
};

struct LayerDescription {
  int32_t mGroup = -1;
  int32_t mTint = -1;
  int32_t mVariant = 15;
};

class Layers {
 public:
  explicit Layers(std::string folder, std::string letter, int32_t kind);
  virtual ~Layers() = default;
  // Groups pieces that the table does not describe.
  virtual int32_t GroupOfName(const std::string& name) const = 0;

  void LoadList();
  void AddAsset(const std::string& name, int32_t x, int32_t y);
  int32_t PickAsset(int32_t group) const;
  // The piece image, loaded and swapped to red-first order on first use.
  const FaceImage& AssetImage(int32_t group, int32_t index);

  std::string mFolder;
  std::string mLetter;
  std::array<std::array<int32_t, kLayerVariants>, kLayerGroups> mVariantTable;
  std::array<std::vector<LayerAsset>, kLayerGroups> mAssets;
  std::map<std::string, LayerDescription> mDescriptions;
  int32_t mKind;
};

class LayersF : public Layers {
 public:
  explicit LayersF(std::string folder = "Randoms/girls_robo512_png") : Layers(std::move(folder), "F", 1) {}
  int32_t GroupOfName(const std::string& name) const override;
};

class LayersM : public Layers {
 public:
  explicit LayersM(std::string folder = "Randoms/guys_robo512_png") : Layers(std::move(folder), "M", 2) {}
  int32_t GroupOfName(const std::string& name) const override;
};

// Reads the shared table ("Randoms/AssetDesc1.csv") into both sets.
void ReadAssetTable(const char* path, Layers& female, Layers& male);

// The set being loaded or composed; null otherwise.
extern Layers* gCurrentLayers;
