/*
 * Holds the list of techniques and parameters that the renderer expects an effect to offer, and
 * compares an effect description against it. The two constant tables are the single source: the
 * accessors expose them as spans and CheckContract walks them in order. Each mismatch becomes one
 * readable line in the returned list, so an empty list means the description satisfies the
 * contract. The check runs from the tables towards the description, so additional techniques or
 * parameters in an effect are not reported.
 */
#include "render/engine/EffectContract.h"

#include <algorithm>
#include <array>

namespace fxcontract {

namespace {

using gfx::ParamType;

// Each name once, though several subsystems share many of them.
constexpr std::array kTechniques{
    // renderer
    "ColColTex", "SimpleColTex", "RenderWorldDirectCT", "RenderStar", "RenderBeam", "RenderPostExtractBlur",
    "RenderPostGaussianVBlur", "RenderPostGaussianHBlur", "RenderPostCombineBlur",
    // interface and text
    "UIFlat", "UITexMaskedFlat", "UITexMasked", "UITexMaskedDesat", "ImgGUI", "ImgGUIDesat", "RenderGUI",
    "UISignedEdge", "UISignedEdgeOutline", "OutlineGUI", "IconGUI", "FadeUI", "UIView",
    // models
    "RenderActor", "RenderBuildA", "RenderSurf", "RenderBuild", "Skinning20", "Skinning20Out", "NoSkin",
    // world map
    "RenderWorld", "RenderWorldCloudLayer", "RenderWorldDirect", "RenderWorldDirectCol", "RenderWorldDirectOrbit",
    "RenderWorldHalo", "RenderWorldIco", "RenderWorldFlat", "RenderTex",
    // battle map, terrain, scenery (the water technique is named by the environment presets)
    "RenderRock", "RenderBuildMap", "RenderOutsideMap", "RenderOutsideHorizon", "RenderCliff", "RenderLeaves",
    "RenderLeavesBatch", "RenderCactusBatch", "RenderFoliage", "RenderWater",
    // battle
    "RenderCliffBatch", "RenderCloud", "RenderStructure", "RenderStructureAerial", "RenderStructureAlpha",
    "RenderPlain", "RenderBuildBox", "RenderActor2", "Skinning20Wobble", "Skinning20Death", "Skinning20DeathIn",
    // particles and weapon effects
    "Smoky", "Smoky3", "RenderParticle", "RenderPtcl", "RenderPtclGlow", "RenderCliffRef",
    // cutscenes
    "DustTex", "RenderStructureDust", "RenderStructureDominion",
};

// Each row gives a name, the expected type and an element count. A count of 1 is matched exactly,
// while a larger one is a minimum, as CheckContract applies it. The bone palette and free light
// rows take their counts from shared constants, so changing one of those changes what an effect
// must declare. Names should stay unique, since a repeated row would report the same problem
// twice.
constexpr RequiredParam kParams[] = {
    {"g_mWVP", ParamType::Matrix, 1},
    {"g_mWorld", ParamType::Matrix, 1},
    {"g_mViewProj", ParamType::Matrix, 1},
    {"amPalette", ParamType::Matrix, kPaletteBones},
    {"CurNumBones", ParamType::Int, 1},

    {"g_txScene", ParamType::Texture, 1},
    {"g_txScene2", ParamType::Texture, 1},
    {"g_txScene3", ParamType::Texture, 1},
    {"g_txSceneNM", ParamType::Texture, 1},
    {"g_txScene_B", ParamType::Texture, 1},
    {"g_txSceneNM_B", ParamType::Texture, 1},
    {"g_txSceneNM_C", ParamType::Texture, 1},
    {"g_txScene_O", ParamType::Texture, 1},
    {"g_txScene_RCol", ParamType::Texture, 1},
    {"g_txScene_RNorm", ParamType::Texture, 1},
    {"g_txLandTex", ParamType::Texture, 1},
    {"g_txGore", ParamType::Texture, 1},
    {"ReflectionTexture", ParamType::Texture, 1},

    {"g_vEye", ParamType::Vector, 1},
    {"lhtDir", ParamType::Vector, 1},
    {"gLgtWS", ParamType::Vector, 1},
    {"gModelCol", ParamType::Vector, 1},
    {"gPostBlur", ParamType::Vector, 1},
    {"gSignedEdgeAA", ParamType::Vector, 1},
    {"gSoftMaskX", ParamType::Vector, 1},
    {"gSoftMaskY", ParamType::Vector, 1},
    {"gMapMaskX", ParamType::Vector, 1},
    {"gMapMaskY", ParamType::Vector, 1},
    {"gDesatTint", ParamType::Vector, 1},
    {"bDesatTint", ParamType::Vector, 1},
    {"gDeathFade", ParamType::Vector, 1},
    {"gOutlineCol", ParamType::Vector, 1},
    {"gWindowLightCol", ParamType::Vector, 1},
    {"g_IcoBody", ParamType::Vector, 1},
    {"g_IcoLine", ParamType::Vector, 1},
    {"g_IcoClip", ParamType::Vector, 1},
    {"g_SourceCol", ParamType::Vector, 1},
    {"g_UVOfs", ParamType::Vector, 1},
    {"g_UVOfsFull", ParamType::Vector, 1},
    {"g_vCloudOffset", ParamType::Vector, 1},
    {"g_LayerParams", ParamType::Vector, 1},
    {"g_LayerTex", ParamType::Vector, 1},
    {"g_Spin", ParamType::Vector, 1},
    {"g_Spin2", ParamType::Vector, 1},
    {"CloudBCol", ParamType::Vector, 1},
    {"CloudBDir", ParamType::Vector, 1},
    {"CloudFogCol", ParamType::Vector, 1},
    {"CloudHCol", ParamType::Vector, 1},
    {"CloudHDir", ParamType::Vector, 1},
    {"CloudHiOfs", ParamType::Vector, 1},
    {"CloudHilight", ParamType::Vector, 1},
    {"CloudScroll", ParamType::Vector, 1},

    {"gFreeLightCol", ParamType::Vector, kFreeLights},
    {"gFreeLightPos", ParamType::Vector, kFreeLights},

    {"gUIFader", ParamType::Float, 1},
    {"gDesat", ParamType::Float, 1},

    {"bDesat", ParamType::Bool, 1},
    {"bFracture", ParamType::Bool, 1},
    {"bShiny", ParamType::Bool, 1},
    {"bSolo", ParamType::Bool, 1},

    // lighting columns of the environment presets ("lhtDir" is above)
    {"gSpecColCharLgt", ParamType::Vector, 1},
    {"gSpecColCharSky", ParamType::Vector, 1},
    {"gSpecColCharRim", ParamType::Vector, 1},
    {"gSpecColLandLgt", ParamType::Vector, 1},
    {"gSpecColLandSky", ParamType::Vector, 1},
    {"gDifCol", ParamType::Vector, 1},
    {"gTDifCol", ParamType::Vector, 1},
    {"gTAltCol", ParamType::Vector, 1},
    {"gSkyAmbi", ParamType::Vector, 1},
    {"gRevAmbi", ParamType::Vector, 1},
    {"gFogCol", ParamType::Vector, 1},
    {"gWaterA", ParamType::Vector, 1},
    {"gWaterB", ParamType::Vector, 1},
    {"gWaterC", ParamType::Vector, 1},
    {"gWaterD", ParamType::Vector, 1},
    {"fog", ParamType::Vector, 1},
};

// Gives the word used in type mismatch messages. The switch has no default label, so compilers
// that warn about unhandled enumerators can point out a type added later.
const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Vector: return "vector";
    case ParamType::Matrix: return "matrix";
    case ParamType::Texture: return "texture";
  }
  // Reached only by a value that matches none of the cases; it keeps the message printable.
  return "?";
}

}  // namespace

// The span refers to a constant table with static storage, so it stays valid for the whole run and
// the caller frees nothing.
std::span<const char* const> RequiredTechniques() { return kTechniques; }
std::span<const RequiredParam> RequiredParams() { return kParams; }

// Gathers all the problems instead of stopping at the first, so one run shows everything an effect
// lacks. Nothing is logged or thrown for a mismatch; what to do about it is left to the caller.
std::vector<std::string> CheckContract(const gfx::EffectDesc& desc) {
  std::vector<std::string> out;
  for (const char* name : kTechniques) {
    // Takes the first entry of that name; a later duplicate in the description is not looked at.
    auto it = std::find_if(desc.techniques.begin(), desc.techniques.end(),
                           [&](const gfx::EffectTechniqueDesc& t) { return t.name == name; });
    // The end test must come first, because the pass check dereferences the iterator. A technique
    // that exists but has no passes is reported separately.
    if (it == desc.techniques.end())
      out.push_back(std::string("technique \"") + name + "\" is missing");
    else if (it->passes.empty())
      out.push_back(std::string("technique \"") + name + "\" has no pass");
  }
  for (const RequiredParam& want : kParams) {
    auto it = std::find_if(desc.params.begin(), desc.params.end(),
                           [&](const gfx::EffectParamDesc& p) { return p.name == want.name; });
    // The tests run from missing to wrong type to wrong count, and each parameter yields at most
    // one line. A parameter with both a wrong type and a wrong count therefore shows only the
    // type, and the count problem appears once that is corrected.
    if (it == desc.params.end()) {
      out.push_back(std::string("parameter \"") + want.name + "\" is missing");
    } else if (it->type != want.type) {
      // Names the type found first and the wanted one second: a float "fog" reads: parameter "fog"
      // is a float, not a vector.
      out.push_back(std::string("parameter \"") + want.name + "\" is a " + TypeName(it->type) + ", not a " +
                    TypeName(want.type));
    } else if (want.count == 1 ? it->count != 1 : it->count < want.count) {
      // A single value declared as an array of 4 is reported as having 4 elements, wanted 1. Were
      // the wanted count 8, then 10 elements would pass and 6 would be reported with "at least 8".
      out.push_back(std::string("parameter \"") + want.name + "\" has " + std::to_string(it->count) +
                    " elements, wanted " + (want.count == 1 ? "1" : "at least " + std::to_string(want.count)));
    }
  }
  // Technique problems come before parameter problems, each group in table order, so the same
  // description gives the same list.
  return out;
}

}  // namespace fxcontract
