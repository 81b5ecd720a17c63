/*
 * Builds a face by stacking layer pieces in a fixed group order. ComposePortrait seeds the game's
 * random stream, settles one asset index per group, then draws batches into scratch, tints each
 * batch there and lays it on the portrait. The finished stack goes through the face warp and lands
 * on top of the unbent group 1. SetPortraitLayers must have supplied the set for the seed's
 * parity, or the composer returns without drawing.
 */
#include "imaging/faces/ComposePortrait.h"

#include "core/math/Random.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/Layers.h"

namespace {

Layers* gFemale = nullptr;
Layers* gMale = nullptr;

constexpr uint32_t kSkin[4] = {0xFFFFFFFF, 0xFFEAD7CB, 0xFFD0B69F, 0xFFB5A496};
constexpr uint32_t kHair[8] = {0xFFFFFFFF, 0xFFF0D0B2, 0xFFD0A277, 0xFFBC7148,
                               0xFF9D8D83, 0xFF6D5749, 0xFF575250, 0xFF414649};
constexpr uint32_t kMachine[6][3] = {
    {0x00FF0000, 0x0000FF00, 0x000000FF}, {0x00FF8800, 0x00B36436, 0x00F9E699},
    {0x0000FF00, 0x0088B847, 0x00F9E699}, {0x00FF0000, 0x00931C2D, 0x00FFAAFF},
    {0x00FF8800, 0x00B1B03E, 0x00F8F77D}, {0x000000FF, 0x006FD4C9, 0x00A7F9E9}};

// An index outside the group's list draws nothing, which is how -1 stands for a part left out.
void CompositeAsset(FaceImage& target, Layers& set, int32_t group, int32_t index) {
  if (index < 0 || index >= int32_t(set.mAssets[size_t(group)].size())) return;
  target.Composite(set.AssetImage(group, index));
}

}  // namespace

void SetPortraitLayers(Layers* female, Layers* male) {
  gFemale = female;
  gMale = male;
}

void CompositeGroups(FaceImage& target, Layers& set, const int32_t* choices, int32_t first, int32_t end) {
  for (int32_t g = first; g < end; ++g)
    if (choices[g] >= 0) CompositeAsset(target, set, g, choices[g]);
}

// Bit i asks for variant i, and the variant table turns that into an asset index: mask 0x5 draws
// variant 0, then variant 2 over it.
void CompositeMasked(FaceImage& target, Layers& set, int32_t group, uint32_t mask) {
  const int32_t n = int32_t(set.mAssets[size_t(group)].size());
  for (int32_t i = 0; i < n && i < kLayerVariants; ++i)
    if (mask & (1u << i)) CompositeAsset(target, set, group, set.mVariantTable[size_t(group)][size_t(i)]);
}

// Swaps the choice for the first asset of the same variant in the outfit's tint. Without such an
// asset the choice stays as it was, and a part already switched off (-1) stays off.
void MatchToOutfit(const Layers& set, int32_t outfit, int32_t group, int32_t& choice) {
  if (choice < 0 || outfit < 0) return;
  const auto& outfits = set.mAssets[LG_OUTFIT];
  const auto& assets = set.mAssets[size_t(group)];
  if (outfit >= int32_t(outfits.size()) || choice >= int32_t(assets.size())) return;
  const int32_t tint = outfits[size_t(outfit)].mTint, variant = assets[size_t(choice)].mVariant;
  for (size_t i = 0; i < assets.size(); ++i)
    if (assets[i].mTint == tint && assets[i].mVariant == variant) {
      choice = int32_t(i);
      return;
    }
}

void MachineColours(int32_t variant, uint32_t stops[3]) {
  const int32_t row = variant >= 0 && variant < 6 ? variant : 0;
  for (int k = 0; k < 3; ++k) stops[k] = kMachine[row][k];
}

void ComposePortrait(const CrewFace& crew, int32_t seed, FaceImage& portrait, FaceImage& scratch, FaceImage& palette) {
  SeedGameRand(seed + 323);
  const int32_t parity = seed % 2;
  uint32_t flags = uint32_t(crew.mCyberFlags) | 0x800 | 0x1000 | 0x2000;
  // The draw stands left of the flag test, so both draws are used up whatever the flags say and
  // the later ones do not shift. With 0x2 set the hair bit 0x800 survives one time in three; with
  // 0x20 set it is lost one time in three.
  if (RandGameInt(3) != 0 && (flags & 0x2)) flags &= ~0x800u;
  if (RandGameInt(3) == 0 && (flags & 0x20)) flags &= ~0x800u;
  if (flags & 0x18) flags &= ~0x1000u;
  if (flags & 0x40) flags &= ~0x2000u;

  // A negative odd seed leaves -1, hence the test against zero rather than for 1.
  Layers* set = parity != 0 ? gFemale : gMale;
  if (!set || !portrait.Resize(512, 512) || !scratch.Resize(512, 512)) return;
  // Stays set for the whole composition; the last line clears it, so a new early return below here
  // would have to clear it too.
  gCurrentLayers = set;
  portrait.Clear();
  portrait.mX = portrait.mY = 0;
  scratch.mX = scratch.mY = 0;

  int32_t skin = RandGameInt(6);
  int32_t hair = RandGameInt(8);
  int32_t choice[kLayerGroups] = {-1};
  choice[0] = -1;
  for (int32_t g = 1; g < kLayerGroups; ++g) choice[g] = set->PickAsset(g);
  // Skins 3 and up push the hair towards the end of kHair, skins 4 and 5 twice, without leaving
  // the table: hair 5 gains 0 to 2 and so ends at 7 at most. Hair 7 has no room and makes no draw.
  if (skin >= 3 && 8 - hair >= 2) hair += RandGameInt(8 - hair);
  if (skin >= 4 && 8 - hair >= 2) hair += RandGameInt(8 - hair);
  if (RandGameInt(100) < (skin >= 3 ? 90 : 10))
    choice[LG_NOSE] = -1;
  else
    choice[LG_NOSE_AFRICAN] = -1;

  // Gives the group's first asset, or -1 when the group is empty.
  auto has = [set](int32_t g) { return !set->mAssets[size_t(g)].empty() ? 0 : -1; };
  if (crew.mSynthEyes) {
    choice[LG_EYEBALLS] = choice[LG_ONEEYE] = -1;
    choice[LG_SYNTHEYES] = has(LG_SYNTHEYES);
    choice[LG_SYNTH_EYESHINE] = has(LG_SYNTH_EYESHINE);
  }
  if (crew.mVeins > 0.1f) choice[LG_SYNTH_VEINS] = has(LG_SYNTH_VEINS);
  choice[LG_ROBO_EYES] = (flags & 0x40) ? has(LG_ROBO_EYES) : -1;
  if (!(flags & 0x800)) choice[LG_HAIR_FEMALE] = choice[LG_HAIR_MALE] = -1;
  if (!(flags & 0x1000)) choice[LG_FACIAL_HAIR] = -1;
  if (!(flags & 0x2000) || (flags & 0x40)) choice[LG_TECHSTUFF_UNDER_HAIR] = choice[LG_TECHSTUFF_OVER_HAIR] = -1;
  for (int32_t g : {LG_TECHSTUFF_OVER_HAIR, LG_TECHSTUFF_UNDER_HAIR, LG_SYNTHEYES, LG_ROBO_EYES})
    MatchToOutfit(*set, choice[LG_OUTFIT], g, choice[g]);

  CompositeGroups(portrait, *set, choice, 2, 6);

  switch (skin) {
    case 3: palette.MakeTwoStopPalette(0xFFD0B69F, 0xFFFFFFFF); break;
    case 4: palette.MakeTwoStopPalette(0xFFB5A496, 0xFFFFFFFF); break;
    case 5: palette.MakeThreeStopPalette(0xFF27201C, 0xFF824F40, 0xFFDDD0CF); break;
    default: palette.MakeShadePalette(kSkin[skin]); break;
  }
  if (crew.mSynthFraction > 0.01f) palette.BlendSynthPalette(crew.mSynthFraction, crew.mSynthHue);

  scratch.Clear();
  // The masked synthetic pieces go between groups 7 and 9, and all of them share one multiply, so
  // they take the same skin tint as their neighbours.
  CompositeGroups(scratch, *set, choice, 6, 8);
  if (crew.mSynthMask) CompositeMasked(scratch, *set, LG_SYNTH, uint32_t(crew.mSynthMask));
  CompositeGroups(scratch, *set, choice, 9, 15);
  scratch.MultiplyByPalette(palette);
  portrait.Composite(scratch);

  scratch.Clear();
  CompositeGroups(scratch, *set, choice, 15, 16);
  scratch.ScaleAlpha(crew.mVeins);
  portrait.Composite(scratch);

  if (flags) {
    const auto& backgrounds = set->mAssets[LG_BACKGROUND];
    const int32_t variant =
        choice[LG_BACKGROUND] >= 0 && choice[LG_BACKGROUND] < int32_t(backgrounds.size())
            ? backgrounds[size_t(choice[LG_BACKGROUND])].mVariant
            : -1;
    uint32_t stops[3];
    MachineColours(variant, stops);
    palette.MakeRoboPalette(stops[0], stops[1], stops[2]);
    scratch.Clear();
    // The default bits 0x800, 0x1000 and 0x2000 that are still set count here too, asking for
    // variants 11 to 13.
    CompositeMasked(scratch, *set, LG_ROBO, flags);
    scratch.GradientMap(palette);
    portrait.Composite(scratch);
  }

  if (crew.mTattoo >= 0 && crew.mTattoo < kLayerVariants) {
    const int32_t tattoo = set->mVariantTable[LG_TATTOO][size_t(crew.mTattoo)];
    if (tattoo >= 0) portrait.Multiply(set->AssetImage(LG_TATTOO, tattoo));
  }

  CompositeGroups(portrait, *set, choice, 18, 21);

  // This global covers the hair batch only. Left on, it would still be set when the next portrait
  // makes its skin palette.
  gShadePaletteMode = true;
  palette.MakeShadePalette(kHair[hair]);
  scratch.Clear();
  CompositeGroups(scratch, *set, choice, 21, 24);
  scratch.MultiplyByPalette(palette);
  portrait.Composite(scratch);
  gShadePaletteMode = false;

  CompositeGroups(portrait, *set, choice, 24, 25);

  FaceWarp* warp = FaceWarp::Get();
  FaceImage warped;
  if (warp) {
    if (!gFaceUnrandom) warp->Randomise(parity);
    warp->Apply(warped, portrait);
  } else {
    warped.CopyFrom(portrait);
  }
  // The portrait still holds the unbent face. Group 1 goes over it and the bent copy over both, so
  // group 1 itself is never warped.
  CompositeGroups(portrait, *set, choice, 1, 2);
  portrait.Composite(warped);
  gCurrentLayers = nullptr;
}
