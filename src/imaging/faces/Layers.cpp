/*
 * Turns placement lists into portrait pieces sorted by layer group, draws random pieces and loads
 * their images on demand. ReadAssetTable has to run before LoadList, because AddAsset looks at the
 * descriptions as each piece arrives: with a filled table it drops pieces the table lacks, with an
 * empty one it falls back on GroupOfName. PickAsset then gives an index into a group, which
 * AssetImage turns into a trimmed picture.
 */
#include "imaging/faces/Layers.h"

#include <algorithm>
#include <cstdio>

#include "core/files/LineReader.h"
#include "core/math/Random.h"

Layers* gCurrentLayers = nullptr;

namespace {

// The position in this array is the group number, so the order must match the LayerGroup enum and
// the numbers used below.
const char* const kGroupNames[kLayerGroups] = {
    "NULL",  "BACKGROUND", "EYEBALLS",     "SYNTHEYES", "SYNTH_EYESHINE", "ONEEYE",      "BODY",
    "EYES",  "SYNTH",      "MOUTH",        "NOSE",      "NOSE_AFRICAN",   "SKIN_TEXTURE", "BROWS",
    "SKINDETAILS", "SYNTH_VEINS", "ROBO",  "TATTOO",    "ROBO_EYES",      "OUTFIT",      "TECHSTUFF_UNDER_HAIR",
    "FACIAL_HAIR", "HAIR_FEMALE", "HAIR_MALE", "TECHSTUFF_OVER_HAIR"};
const char* const kTints[] = {"red", "green", "blue", "yellow"};
// MatchVariant returns the first entry found in the text, so order decides: "left eye 10" gives 0,
// not 1 or 13.
const char* const kVariants[kLayerVariants] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                               "8", "9", "tech", "#", "double", "left eye", "goggles"};

bool Is(const std::string& s, const char* t) { return s == t; }
bool Starts(const std::string& s, const char* t) { return s.rfind(t, 0) == 0; }
bool HasText(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

std::string StripQuotes(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

const char* LayerGroupName(int32_t group) {
  return group >= 0 && group < kLayerGroups ? kGroupNames[group] : "";
}

int32_t LayerGroupOfText(const std::string& name) {
  for (int32_t g = 0; g < kLayerGroups; ++g)
    if (name == kGroupNames[g]) return g;
  return -1;
}

int32_t MatchTint(const std::string& text) {
  for (int32_t i = 0; i < 4; ++i)
    if (HasText(text, kTints[i])) return i;
  return -1;
}

int32_t MatchVariant(const std::string& text) {
  for (int32_t i = 0; i < kLayerVariants; ++i)
    if (HasText(text, kVariants[i])) return i;
  return -1;
}

Layers::Layers(std::string folder, std::string letter, int32_t kind)
    : mFolder(std::move(folder)), mLetter(std::move(letter)), mKind(kind) {
  // -1 marks a variant for which the group has no piece.
  for (auto& row : mVariantTable) row.fill(-1);
}

void Layers::LoadList() {
  gCurrentLayers = this;
  ReadDataLines((mFolder + "/list.txt").c_str(), [this](const std::string& line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Splits at quotes and drops empty parts: "hair 1"={pos={12,34}} becomes the name hair 1 and
    // the rest from the equals sign on. Spaces inside the name survive.
    while (start <= line.size()) {
      const size_t quote = line.find('"', start);
      const std::string piece = line.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
      if (!piece.empty()) pieces.push_back(piece);
      if (quote == std::string::npos) break;
      start = quote + 1;
    }
    if (pieces.size() != 2) return;
    std::string place = pieces[1];
    place.erase(std::remove_if(place.begin(), place.end(), [](char c) { return c == ' ' || c == '\t'; }),
                place.end());
    int x = 0, y = 0;
    // A line whose position does not read places the piece at the corner.
    long px = 0, py = 0;
    // A half-read position counts as unread: "={pos={12}" yields one number, and both coordinates
    // become 0.
    if (std::sscanf(place.c_str(), "={pos={%ld,%ld}", &px, &py) != 2) px = py = 0;
    // Far enough for any piece to leave the portrait, near enough that
    // position plus size cannot overflow.
    x = int(std::clamp(px, -65536L, 65536L));
    y = int(std::clamp(py, -65536L, 65536L));
    AddAsset(pieces[0], x, y);
  });
  gCurrentLayers = nullptr;
}

void Layers::AddAsset(const std::string& name, int32_t x, int32_t y) {
  if (name.empty() || name[0] == '#') return;
  int32_t group, tint = -1, variant = -1;
  if (!mDescriptions.empty()) {
    auto it = mDescriptions.find(name);
    // A table line with an unknown group name holds group -1, and its piece is dropped here like
    // one that is not listed.
    if (it == mDescriptions.end() || it->second.mGroup < 0 || it->second.mGroup >= kLayerGroups) return;
    group = it->second.mGroup;
    tint = it->second.mTint;
    variant = it->second.mVariant;
  } else {
    group = GroupOfName(name);
    if (group == 19 || group == 20 || group == 24) tint = MatchTint(name);
    if (group == 20 || group == 24) {
      variant = MatchVariant(name);
      // 15 is one past the last variant, so the range test below keeps such a piece out of the
      // variant table.
      if (variant < 0) variant = 15;
    }
  }
  if (group < 0 || group >= kLayerGroups) return;
  auto& assets = mAssets[size_t(group)];
  // The size before the push is the index the new piece will get, so this must come first. A later
  // piece of the same variant replaces the earlier entry.
  if (variant >= 0 && variant < kLayerVariants) mVariantTable[size_t(group)][size_t(variant)] = int32_t(assets.size());
  LayerAsset asset;
  asset.mName = name;
  asset.mX = x;
  asset.mY = y;
  asset.mGroup = group;
  asset.mTint = tint;
  asset.mVariant = variant;
  assets.push_back(std::move(asset));
}

int32_t Layers::PickAsset(int32_t group) const {
  if (group < 0 || group >= kLayerGroups) return -1;
  const int32_t n = int32_t(mAssets[size_t(group)].size());
  // The argument is the percentage of draws that give no piece: 0 gives one whenever the group has
  // any, 98 in about two of a hundred. The first number is drawn even for an empty group, the
  // second when a piece is due, so changes here shift the random stream for later draws.
  auto chance = [n](int32_t below) {
    const int32_t r = RandGameInt(100);
    if (r < below || n == 0) return -1;
    return RandGameInt(n);
  };
  switch (group) {
    case 1: case 2: case 7: case 9: case 10: case 11: case 13: case 19: case 22:
      return chance(0);
    case 6:
      // The body is the first piece of its group and uses no random number.
      return n ? 0 : -1;
    case 5:
      return chance(98);
    case 12: case 21:
      return chance(10);
    case 14:
      return chance(60);
    case 20: case 24:
      return chance(75);
    case 23:
      return chance(3);
    default:
      return -1;
  }
}

// The indices are not checked, so a -1 from PickAsset must be caught by the caller. The asset owns
// the image, and a file that failed to load is not tried again.
const FaceImage& Layers::AssetImage(int32_t group, int32_t index) {
  LayerAsset& asset = mAssets[size_t(group)][size_t(index)];
  if (!asset.mImage) {
    asset.mImage = std::make_unique<FaceImage>();
    asset.mImage->LoadPng((mFolder + "/" + asset.mName + ".png").c_str());
    asset.mImage->SwapRedBlue();
    // The position must be set before trimming, which moves it along with the cut: a piece at x =
    // 100 with ten clear columns on its left ends up at 110.
    asset.mImage->mX = asset.mX;
    asset.mImage->mY = asset.mY;
    // Pieces are mostly transparent; only their visible box takes part.
    asset.mImage->TrimTransparent();
  }
  return *asset.mImage;
}

// The first matching rule wins, so narrow tests stand before wide ones: "cyber eye left" must
// precede the prefix "cyber", and the prefix "eye" the search for "eyes" anywhere.
int32_t LayersF::GroupOfName(const std::string& n) const {
  if (Is(n, "body")) return 6;
  if (Starts(n, "hair")) return 22;
  if (Starts(n, "Background")) return 0;
  if (Starts(n, "Layer")) return 1;
  if (Starts(n, "eye")) return 7;
  if (Is(n, "cyber eye left")) return 5;
  if (Starts(n, "cyber")) return 2;
  if (Starts(n, "tech screen") || Starts(n, "left eye") || Starts(n, "double eyes") || Starts(n, "goggles"))
    return 20;
  if (Starts(n, "outfit")) return 19;
  if (Starts(n, "brows") || Starts(n, "brwi")) return 13;
  if (Starts(n, "nose")) return HasText(n, "african") ? 11 : 10;
  if (Starts(n, "mouth")) return 9;
  if (HasText(n, "eyes")) return 2;
  if (Is(n, "red") || Is(n, "yellow") || Is(n, "green") || Is(n, "blue")) return 20;
  // These prefixes end in group 0 like the default, but stop a name such as "dark mole" from
  // reaching group 14.
  for (const char* p : {"#", "PREVIEW", "colours", "COLOURS", "dark", "mid", "light"})
    if (Starts(n, p)) return 0;
  if (HasText(n, "mole") || HasText(n, "freckle")) return 14;
  return 0;
}

// The order matters here too: "Layer 55" is the body and must be tested before the general
// "Layer", and "eyes 1" before any "eyes".
int32_t LayersM::GroupOfName(const std::string& n) const {
  if (Starts(n, "nose")) return HasText(n, "african") ? 11 : 10;
  if (Is(n, "cyber eye left")) return 5;
  if (Is(n, "red") || Is(n, "yellow") || Is(n, "green") || Is(n, "blue copy")) return 24;
  if (Starts(n, "goggles") || Starts(n, "left eye") || Starts(n, "tech screen")) return 24;
  if (Starts(n, "hair")) return 23;
  if (HasText(n, "beard") || HasText(n, "stub")) return 21;
  if (Starts(n, "biker") || Starts(n, "moustache")) return 21;
  if (Starts(n, "outfit")) return 19;
  if (HasText(n, "mole") || HasText(n, "freckle")) return 14;
  if (Starts(n, "brows") || Starts(n, "brwi")) return 13;
  if (Is(n, "older tired") || Is(n, "rough") || Is(n, "middle age")) return 12;
  if (Starts(n, "mouth")) return 9;
  for (const char* p : {"very thin", "african big", "half smile ", "asian #1", "slim"})
    if (Is(n, p)) return 9;
  for (const char* p : {"funky", "tired", "middleage", "half asian", "asian", "eyes 2", "eyes 1"})
    if (Is(n, p)) return 7;
  if (Starts(n, "Layer 55")) return 6;
  if (Starts(n, "cyber")) return 2;
  if (HasText(n, "eyes")) return 2;
  if (Starts(n, "Layer")) return 1;
  return 0;
}

void ReadAssetTable(const char* path, Layers& female, Layers& male) {
  ReadDataLines(path, [&](const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Commas split even inside quotes, so a field must not contain one.
    for (;;) {
      const size_t comma = line.find(',', start);
      fields.push_back(StripQuotes(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (fields.size() < 3) return;
    Layers* set = fields[1] == "F" ? &female : fields[1] == "M" ? &male : nullptr;
    if (!set) return;
    LayerDescription d;
    d.mGroup = LayerGroupOfText(fields[2]);
    d.mTint = fields.size() > 3 ? MatchTint(fields[3]) : -1;
    d.mVariant = 15;
    if (fields.size() > 4) {
      const int32_t v = MatchVariant(fields[4]);
      d.mVariant = v < 0 ? 15 : v;
    }
    // As emplace keeps an existing entry, later lines of the same name change nothing.
    set->mDescriptions.emplace(fields[0], d);  // the first line of a name counts
  });
}
