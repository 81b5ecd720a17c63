// The looks. Five are the battle looks of the generated maps (Jungle,
// JungleSea, Desert, Mountain, Lava); the others are the scenes of the open
// field, the cutscenes and the sky modes, each a variation of one of them.

#include "terraingen/Presets.h"

namespace terraingen {

namespace {

using C = std::array<float, 4>;

// Indices into PresetValues::colours, from 0 to 28 for Fog. The enum is unscoped so that the names
// index directly. Each Land group must stay three in a row, because Tints reaches the second and
// third by adding 1 and 2.
enum : int {
  SpecCharLgt, SpecCharSky, SpecCharRim, SpecLandLgt, SpecLandSky, DifCol, TDifCol, TAltCol, SkyAmbi, RevAmbi,
  FogCol, LhtDir, WaterA, WaterB, WaterC, WaterD, CloudCol, RainCol, LightningCol,
  LandA0, LandA1, LandA2, LandB0, LandB1, LandB2, LandC0, LandC1, LandC2, Fog
};

// Fills every slot except the nine Land tints, which the looks built on it supply through three
// Tints calls. A change here reaches each look that does not set the same slot again.
PresetValues Base(const std::string& name) {
  PresetValues p;
  p.name = name;
  auto& c = p.colours;
  c[SpecCharLgt] = {0.2f, 0.2f, 0.19f, 0.3f};
  c[SpecCharSky] = {0.1f, 0.11f, 0.13f, 0.3f};
  c[SpecCharRim] = {0.15f, 0.16f, 0.2f, 1};
  c[SpecLandLgt] = {0.1f, 0.1f, 0.09f, 0.3f};
  c[SpecLandSky] = {0.07f, 0.08f, 0.09f, 0.3f};
  c[DifCol] = {0.86f, 0.82f, 0.72f, 1};
  c[TDifCol] = {0.8f, 0.78f, 0.7f, 1};
  c[TAltCol] = {0.5f, 0.5f, 0.46f, 1};
  c[SkyAmbi] = {0.36f, 0.4f, 0.46f, 1};
  c[RevAmbi] = {0.12f, 0.11f, 0.1f, 1};
  c[FogCol] = {0.62f, 0.68f, 0.72f, 1};
  // A direction rather than a colour, with a length close to 1 (0.2025 + 0.09 + 0.7056 = 0.998),
  // so a replacement should be of about unit length too.
  c[LhtDir] = {0.45f, 0.3f, -0.84f, 0};
  c[WaterA] = {0.16f, 0.34f, 0.36f, 0.55f};
  c[WaterB] = {0.04f, 0.14f, 0.22f, 0.88f};
  c[WaterC] = {0.02f, 0.03f, 0.04f, 0};
  c[WaterD] = {0.7f, 0.7f, 0.65f, 0};
  c[CloudCol] = {0.9f, 0.9f, 0.92f, 1};
  c[RainCol] = {0.7f, 0.75f, 0.8f, 0.5f};
  c[LightningCol] = {0.8f, 0.85f, 1.0f, 1};
  // Unlike the colour slots, this one holds values far above 1.
  c[Fog] = {320, 60, 1.4f, 0};
  p.sceneTextures = {"Tex/LandDetail.BMP", "", "", ""};
  // Looks that differ assign the whole array, so they have to repeat the 1 in second place: Desert
  // sets the third entry as well, Lava the first.
  p.switches = {0, 1, 0, 0};
  p.names = {"RenderWater", "Clouds/Cirrus.BMP", "Models/Tree.png"};
  return p;
}

// Writes three neighbouring slots. LandB0 is 22, so it fills 22, 23 and 24. `first` has to be the
// start of a group: LandC1 would run on into Fog.
void Tints(PresetValues& p, int first, C a, C b, C c) {
  p.colours[size_t(first)] = a;
  p.colours[size_t(first + 1)] = b;
  p.colours[size_t(first + 2)] = c;
}

// Sun, water and fog distances stay as Base has them. JungleSea, Debug, JungleOrig, JungleTest,
// JungleToxic and Poison are built from this look, so an edit here shows in them wherever they set
// nothing of their own.
PresetValues Jungle(const std::string& name) {
  PresetValues p = Base(name);
  Tints(p, LandA0, {0.2f, 0.34f, 0.11f, 1}, {0.3f, 0.43f, 0.15f, 1}, {0.42f, 0.38f, 0.2f, 1});
  Tints(p, LandB0, {0.36f, 0.29f, 0.17f, 1}, {0.27f, 0.25f, 0.14f, 1}, {0.46f, 0.4f, 0.27f, 1});
  Tints(p, LandC0, {0.4f, 0.37f, 0.31f, 1}, {0.3f, 0.29f, 0.26f, 1}, {0.33f, 0.4f, 0.22f, 1});
  p.colours[FogCol] = {0.56f, 0.66f, 0.6f, 1};
  p.colours[SkyAmbi] = {0.34f, 0.4f, 0.38f, 1};
  p.colours[TAltCol] = {0.3f, 0.36f, 0.22f, 1};
  return p;
}

// Replaces only the LandA tints; LandB, LandC and TAltCol come from Jungle.
PresetValues JungleSea(const std::string& name) {
  PresetValues p = Jungle(name);
  Tints(p, LandA0, {0.16f, 0.3f, 0.12f, 1}, {0.24f, 0.38f, 0.17f, 1}, {0.34f, 0.33f, 0.2f, 1});
  p.colours[FogCol] = {0.5f, 0.56f, 0.62f, 1};
  p.colours[DifCol] = {0.7f, 0.72f, 0.72f, 1};
  // Jungle has overwritten this slot, so Base's numbers are written again here. They do not follow
  // a later change in Base.
  p.colours[SkyAmbi] = {0.36f, 0.4f, 0.46f, 1};
  p.colours[WaterA] = {0.14f, 0.3f, 0.4f, 0.6f};
  p.colours[WaterB] = {0.03f, 0.1f, 0.24f, 0.9f};
  p.colours[Fog] = {260, 40, 1.2f, 0};
  return p;
}

// SkyDawn and Warm start from this look and keep its land tints, water, switches and fog
// distances.
PresetValues Desert(const std::string& name) {
  PresetValues p = Base(name);
  Tints(p, LandA0, {0.76f, 0.61f, 0.4f, 1}, {0.84f, 0.7f, 0.48f, 1}, {0.64f, 0.5f, 0.33f, 1});
  Tints(p, LandB0, {0.62f, 0.47f, 0.3f, 1}, {0.7f, 0.56f, 0.37f, 1}, {0.52f, 0.4f, 0.27f, 1});
  Tints(p, LandC0, {0.6f, 0.42f, 0.3f, 1}, {0.48f, 0.34f, 0.25f, 1}, {0.7f, 0.55f, 0.4f, 1});
  p.colours[FogCol] = {0.86f, 0.77f, 0.63f, 1};
  p.colours[DifCol] = {0.98f, 0.9f, 0.74f, 1};
  p.colours[SkyAmbi] = {0.42f, 0.4f, 0.38f, 1};
  p.colours[TAltCol] = {0.7f, 0.56f, 0.38f, 1};
  p.colours[WaterA] = {0.25f, 0.42f, 0.38f, 0.5f};
  p.switches = {0, 1, 1, 0};
  p.colours[Fog] = {380, 70, 1.6f, 0};
  return p;
}

// Leaves the sun colour, the water and the Fog slot at Base's values. The three City looks and
// Orbit start from it, and each replaces the sun colour through Tinted.
PresetValues Mountain(const std::string& name) {
  PresetValues p = Base(name);
  Tints(p, LandA0, {0.34f, 0.4f, 0.28f, 1}, {0.44f, 0.47f, 0.36f, 1}, {0.56f, 0.56f, 0.52f, 1});
  Tints(p, LandB0, {0.42f, 0.4f, 0.36f, 1}, {0.34f, 0.33f, 0.31f, 1}, {0.52f, 0.5f, 0.46f, 1});
  Tints(p, LandC0, {0.48f, 0.48f, 0.5f, 1}, {0.37f, 0.37f, 0.4f, 1}, {0.78f, 0.8f, 0.84f, 1});
  p.colours[FogCol] = {0.7f, 0.75f, 0.82f, 1};
  p.colours[SkyAmbi] = {0.4f, 0.44f, 0.52f, 1};
  p.colours[TAltCol] = {0.5f, 0.52f, 0.55f, 1};
  return p;
}

// Sets more of Base's slots than the other looks do, RevAmbi and WaterC among them, and is the
// only one to change names.
PresetValues Lava(const std::string& name) {
  PresetValues p = Base(name);
  Tints(p, LandA0, {0.2f, 0.18f, 0.17f, 1}, {0.29f, 0.25f, 0.21f, 1}, {0.13f, 0.12f, 0.12f, 1});
  Tints(p, LandB0, {0.34f, 0.17f, 0.09f, 1}, {0.24f, 0.15f, 0.11f, 1}, {0.45f, 0.24f, 0.1f, 1});
  Tints(p, LandC0, {0.19f, 0.17f, 0.17f, 1}, {0.12f, 0.11f, 0.11f, 1}, {0.32f, 0.22f, 0.17f, 1});
  p.colours[FogCol] = {0.36f, 0.23f, 0.18f, 1};
  p.colours[DifCol] = {0.9f, 0.62f, 0.45f, 1};
  p.colours[SkyAmbi] = {0.3f, 0.2f, 0.18f, 1};
  p.colours[RevAmbi] = {0.35f, 0.12f, 0.05f, 1};
  p.colours[TAltCol] = {0.22f, 0.16f, 0.14f, 1};
  // The fourth component is 1 here and in WaterB, where Base has 0.55 and 0.88.
  p.colours[WaterA] = {0.85f, 0.25f, 0.03f, 1};
  p.colours[WaterB] = {1.0f, 0.72f, 0.2f, 1};
  p.colours[WaterC] = {0.1f, 0.02f, 0.0f, 0};
  p.colours[Fog] = {240, 30, 1.2f, 0};
  p.switches = {1, 1, 0, 0};
  // Replaces only the first name; the cloud and tree files remain Base's.
  p.names[0] = "RenderLava";
  return p;
}

// Takes the look by value, so the caller's own copy is untouched. Only the name and three colours
// change. TDifCol and TAltCol are not among them, so they keep the parent's values even when the
// sun changes.
PresetValues Tinted(PresetValues p, const std::string& name, C fog, C sun, C sky) {
  p.name = name;
  p.colours[FogCol] = fog;
  p.colours[DifCol] = sun;
  p.colours[SkyAmbi] = sky;
  return p;
}

}  // namespace

// The list is in alphabetical order by name, and each name occurs once. Each entry is a full set
// of values, so nothing links it to its parent afterwards.
std::vector<PresetValues> AllPresets() {
  std::vector<PresetValues> out;
  out.push_back(Tinted(Mountain("CityDay"), "CityDay", {0.7f, 0.76f, 0.84f, 1}, {0.92f, 0.9f, 0.84f, 1},
                       {0.42f, 0.46f, 0.54f, 1}));
  // The same numbers as CityDay under another name. They are written out twice, so a change to one
  // does not carry over to the other.
  out.push_back(Tinted(Mountain("CityDynamic"), "CityDynamic", {0.7f, 0.76f, 0.84f, 1}, {0.92f, 0.9f, 0.84f, 1},
                       {0.42f, 0.46f, 0.54f, 1}));
  out.push_back(Tinted(Mountain("CityNight"), "CityNight", {0.1f, 0.12f, 0.2f, 1}, {0.3f, 0.34f, 0.5f, 1},
                       {0.16f, 0.18f, 0.28f, 1}));
  // Debug, Jungle, JungleOrig and JungleTest differ in name only.
  out.push_back(Jungle("Debug"));
  out.push_back(Desert("Desert"));
  out.push_back(Jungle("Jungle"));
  out.push_back(Jungle("JungleOrig"));
  out.push_back(JungleSea("JungleSea"));
  out.push_back(Jungle("JungleTest"));
  PresetValues toxic = Tinted(Jungle("JungleToxic"), "JungleToxic", {0.55f, 0.62f, 0.3f, 1},
                              {0.8f, 0.85f, 0.6f, 1}, {0.34f, 0.4f, 0.26f, 1});
  // Tinted does not touch the water, so these two slots are set by hand, and before push_back,
  // which stores a copy.
  toxic.colours[WaterA] = {0.4f, 0.5f, 0.1f, 0.6f};
  toxic.colours[WaterB] = {0.2f, 0.3f, 0.05f, 0.9f};
  out.push_back(toxic);
  out.push_back(Lava("Lava"));
  out.push_back(Mountain("Mountain"));
  out.push_back(Tinted(Mountain("Orbit"), "Orbit", {0.08f, 0.09f, 0.14f, 1}, {0.95f, 0.95f, 1.0f, 1},
                       {0.12f, 0.13f, 0.18f, 1}));
  // Water and fog distances stay as they are in Jungle, which has them from Base.
  PresetValues poison = Tinted(Jungle("Poison"), "Poison", {0.42f, 0.34f, 0.5f, 1}, {0.76f, 0.7f, 0.82f, 1},
                               {0.32f, 0.26f, 0.4f, 1});
  out.push_back(poison);
  out.push_back(Tinted(Desert("SkyDawn"), "SkyDawn", {0.86f, 0.62f, 0.56f, 1}, {1.0f, 0.74f, 0.56f, 1},
                       {0.4f, 0.34f, 0.42f, 1}));
  out.push_back(Tinted(Desert("Warm"), "Warm", {0.82f, 0.66f, 0.48f, 1}, {1.0f, 0.84f, 0.62f, 1},
                       {0.42f, 0.36f, 0.32f, 1}));
  return out;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name matches an entry of AllPresets exactly; a renamed look has to be changed in
// both places.
const std::vector<std::string>& PaintedPresets() {
  static const std::vector<std::string> names = {"Desert", "Jungle", "JungleSea", "Lava", "Mountain"};
  return names;
}

}  // namespace terraingen
