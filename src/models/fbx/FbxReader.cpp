/*
 * Turns an ASCII FBX text file into the models, clusters and parent links of an FbxScene.
 * ReadFbxFile opens the file and runs an FbxParser over it: ParseNode sends a node to its handler
 * by name, and a block leads back through ParseBlock to ParseNode for the lines inside. What a
 * nested line belongs to is held in shared state, namely the scene's current pointers and the
 * parser's flags. Keys are only gathered during the walk and baked after it. A reason in mRefusal
 * ends the walk, and the scene is then emptied.
 */
#include "models/fbx/FbxReader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/data/TextFile.h"
#include "core/data/TextNumbers.h"
#include "core/dev/ProfileTimer.h"
#include "core/files/UnreadableFiles.h"
#include "models/StaticModelSettings.h"
#include "models/TextTokenizer.h"
#include "models/fbx/FbxMesh.h"
#include "models/fbx/FbxScene.h"
#include "models/fbx/FbxTake.h"
#include "render/gfx/RenderStats.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Model blocks of the file that the game never uses.
const char* const kSkippedModels[] = {"\"Model::Camera", "\"Model::Producer", "\"Model::Lamp", "\"Model::Pole",
                                      "\"Model::FootIK", "\"Model::Gun", nullptr};

// "FBXHeaderExtension" holds the format version, "Version5" and its
// "Settings" the frame rate.
const char* const kPlainBlocks[] = {"Objects",     "Properties60", "LayerElementUV",     "LayerElementColor",
                                    "Connections", "Takes",        "FBXHeaderExtension", "Version5",
                                    "Settings",    nullptr};

// A block named here adds no state of its own: ParseNode enters it and handles its children as if
// they stood one level up.
bool IsPlainBlock(const std::string& name) {
  for (const char* const* p = kPlainBlocks; *p; ++p)
    if (name == *p) return true;
  return false;
}

// The tokens of one line's value, without the quotes around them.
std::vector<std::string> LineTokens(const std::string& value) {
  std::vector<std::string> tokens;
  TokenReader tr(value);
  while (tr.NextInLine()) tokens.push_back(tr.Token());
  return tokens;
}

bool IsNumber(const std::string& token) {
  // The first character decides: "-3" and ".5" count as numbers, "L" does not. The cast is needed
  // because isdigit is undefined for negative char values.
  return !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' ||
                            token[0] == '+' || token[0] == '.');
}

// Reads one file into one scene. A handler starts with the reader on the node's own line and may
// stop on any line of that node: continuation lines left unread have no colon, hence no name, and
// ParseNode ignores them.
class FbxParser {
 public:
  FbxParser(FbxScene& scene, TextTokenizer& reader, std::string path)
      : mScene(scene), mReader(reader), mPath(std::move(path)) {}

  // Why the file is not read, or empty when it was.
  std::string Run() {
    bool first = true;
    while (!mReader.AtEnd() && mRefusal.empty()) {
      mReader.Advance();
      if (first && mReader.Current().rfind("Kaydara FBX Binary", 0) == 0)
        return "a binary FBX file; only ASCII FBX 6 files are read";
      first = false;
      ParseNode(NodeName(mReader.Current()));
    }
    // Baking can itself set a refusal, so mRefusal is returned after it.
    if (mRefusal.empty()) BakeOneTake();
    return mRefusal;
  }

 private:
  enum class Channel { Translation, Rotation };

  // Entered with the block's opening line current and left with its closing line current. A
  // refusal ends the loop at every level, so nested calls unwind without reading further.
  void ParseBlock() {
    // A block nested past the limit is passed over whole, without recursion.
    if (mDepth >= kMaxFbxBlockDepth) {
      // With the limit at 64, blocks met at depths 0 to 63 are entered and a 65th nested one is
      // skipped.
      SkipBlock();
      return;
    }
    ++mDepth;
    while (!mReader.AtEnd() && mRefusal.empty()) {
      mReader.Advance();
      if (StartsWith(mReader.Current(), "}")) break;
      ParseNode(NodeName(mReader.Current()));
    }
    --mDepth;
  }

  // The opening line has been read already, hence the count of 1. A line ending in '{' adds one
  // and a line starting with '}' takes one off, so the loop stops on the matching brace; an
  // unclosed block runs to the end of the file.
  void SkipBlock() {
    int depth = 1;
    while (!mReader.AtEnd()) {
      mReader.Advance();
      const std::string& line = mReader.Current();
      if (!line.empty() && line.back() == '{') ++depth;
      if (StartsWith(line, "}")) --depth;
      if (depth <= 0) break;
    }
  }

  // Looks at the next line before moving, so the line of the next node is still unread when the
  // loop stops.
  void SkipContinuation() {
    while (!mReader.AtEnd() && HasNoColonOrBrace(mReader.Next())) mReader.Advance();
  }

  // What a node that does not apply here leaves behind: nothing of its value.
  void PassOver(FbxValueKind kind) {
    if (kind == FbxValueKind::Continued) SkipContinuation();
    if (kind == FbxValueKind::Block) SkipBlock();
  }

  // Names are matched without regard to the enclosing block. A name whose meaning depends on its
  // place is told apart by mInNormalLayer, mInTake and the scene's current pointers, and is passed
  // over when none applies.
  void ParseNode(const std::string& name) {
    if (name.empty()) return;
    std::string value;
    const FbxValueKind kind = SplitValue(mReader, value);
    const bool block = kind == FbxValueKind::Block;
    if (IsPlainBlock(name)) {
      if (block) ParseBlock();
    } else if (name == "Model") {
      OnModelNode(value, kind);
    } else if (name == "Property") {
      OnProperty(value);
      PassOver(kind);
    } else if (name == "FBXVersion") {
      if (std::atoi(value.c_str()) >= 7000)
        mRefusal = "an FBX " + value.substr(0, 1) + ".x file; only ASCII FBX 6 files are read";
    } else if (name == "Properties70") {
      mRefusal = "an FBX 7.x file; only ASCII FBX 6 files are read";
    } else if (name == "FrameRate") {
      const std::vector<std::string> t = LineTokens(value);
      if (!t.empty()) mFrameRateTicks = FbxTicksPerFrame(AtofC(t[0].c_str()));
    } else if (name == "GlobalSettings") {
      if (!block) return PassOver(kind);
      // While this is set, OnProperty sends properties to OnGlobalSetting instead of to a model.
      mInGlobalSettings = true;
      ParseBlock();
      mInGlobalSettings = false;
    } else if (name == "LayerElementNormal") {
      OnNormalLayer(kind);
    } else if (name == "MappingInformationType" || name == "ReferenceInformationType") {
      if (!mInNormalLayer) return PassOver(kind);
      const std::vector<std::string> t = LineTokens(value);
      (name[0] == 'M' ? mNormalLayer.mapping : mNormalLayer.reference) = t.empty() ? std::string() : t[0];
    } else if (name == "NormalsIndex") {
      if (!mInNormalLayer) return PassOver(kind);
      AppendInts(value, mNormalLayer.index);
    } else if (name == "Normals" && mInNormalLayer) {
      // This test has to come before the plain "Normals" below, or a layer's normals would go
      // straight into the model without their mapping being applied.
      AppendVec3(value, mNormalLayer.normals);
    } else if (name == "Vertices" || name == "Normals") {
      if (!mScene.currentModel) return PassOver(kind);
      AppendVec3(value, name == "Vertices" ? mScene.currentModel->vertices : mScene.currentModel->normals);
    } else if (name == "PolygonVertexIndex" || name == "UVIndex" || name == "ColorIndex") {
      FbxModel* model = mScene.currentModel;
      if (!model) return PassOver(kind);
      // The last model that lists polygons, UV indices or colour indices becomes the scene's
      // geometry; vertices alone do not make one.
      mScene.geometry = model;
      AppendInts(value, name == "PolygonVertexIndex" ? model->polygonVertexIndex
                        : name == "UVIndex"          ? model->uvIndex
                                                     : model->colorIndex);
    } else if (name == "UV") {
      if (!mScene.currentModel) return PassOver(kind);
      AppendVec2(value, mScene.currentModel->uv);
    } else if (name == "Colors") {
      if (!mScene.currentModel) return PassOver(kind);
      AppendVec4(value, mScene.currentModel->colors);
    } else if (name == "Deformer") {
      // A deformer that is not taken as a cluster leaves currentCluster null, so index and weight
      // lists in its block are passed over.
      OnDeformer(value);
      if (block) ParseBlock();
      mScene.currentCluster = nullptr;
    } else if (name == "Indexes") {
      if (!mScene.currentCluster) return PassOver(kind);
      AppendInts(value, mScene.currentCluster->indexes);
    } else if (name == "Weights") {
      if (!mScene.currentCluster) return PassOver(kind);
      AppendFloats(value, mScene.currentCluster->weights);
    } else if (name == "Connect") {
      OnConnect(value);
      PassOver(kind);
    } else if (name == "Current") {
      const std::vector<std::string> t = LineTokens(value);
      if (!t.empty()) mCurrentTake = t[0];
    } else if (name == "Take") {
      OnTake(value, kind);
    } else if (name == "LocalTime") {
      if (!mInTake) return PassOver(kind);
      const std::vector<std::string> t = LineTokens(value);
      if (t.size() >= 2 && !mTakes.empty()) {
        FbxTakeTiming& timing = mTakes.back().timing;
        timing.hasSpan = true;
        timing.start = std::strtoll(t[0].c_str(), nullptr, 10);
        timing.stop = std::strtoll(t[1].c_str(), nullptr, 10);
      }
    } else if (name == "Channel") {
      OnChannel(value, kind);
    } else if (name == "Key") {
      OnKey(value, kind);
    } else {
      PassOver(kind);
    }
  }

  // A model's node among the objects carries its mesh and transform, while one inside a take
  // carries its keys. mInTake tells them apart, and both fill the one map entry of that name.
  void OnModelNode(const std::string& value, FbxValueKind kind) {
    if (kind != FbxValueKind::Block) return PassOver(kind);
    // Tested on the raw value, as the prefixes in the list begin with the opening quote that
    // LineTokens would remove.
    if (StartsWithAny(value, kSkippedModels)) return SkipBlock();
    const std::vector<std::string> tokens = LineTokens(value);
    if (tokens.empty()) return SkipBlock();
    if (mInTake) {
      FbxModel& model = mScene.models[tokens[0]];
      if (model.name.empty()) model.name = tokens[0];
      // Pointers to map entries stay valid while more models are added, since std::map does not
      // move its elements; the curves and parent links rely on this.
      mScene.currentTakeModel = &model;
      ParseBlock();
      mScene.currentTakeModel = nullptr;
      return;
    }
    auto [it, inserted] = mScene.models.try_emplace(tokens[0]);
    FbxModel& model = it->second;
    if (inserted || model.name.empty()) {
      model.name = tokens[0];
      model.type = tokens.size() > 1 ? tokens[1] : std::string();
    }
    model.isWeapon = StartsWith(model.name, "Model::Weapon");
    mScene.currentModel = &model;
    // Both are reset for each model, so a layer of one model cannot be expanded into the next.
    mModelNormalLayers = 0;
    mPendingNormals = FbxNormalLayer{};
    ParseBlock();
    // The normal layer is expanded once the whole block is read, as it may
    // name polygons and control points listed after it.
    if (mModelNormalLayers > 0) {
      std::string problem;
      if (!ExpandFbxNormals(mPendingNormals, model.polygonVertexIndex, model.normals, problem))
        model.layerProblem = problem;
    }
    mScene.currentModel = nullptr;
  }

  void OnNormalLayer(FbxValueKind kind) {
    if (kind != FbxValueKind::Block) return PassOver(kind);
    mNormalLayer = FbxNormalLayer{};
    mInNormalLayer = true;
    ParseBlock();
    mInNormalLayer = false;
    // A layer outside a model has no polygons to map onto and is dropped.
    if (!mScene.currentModel) return;
    // The mesh has one set of normals: a second layer is left out.
    if (mModelNormalLayers++ == 0)
      mPendingNormals = std::move(mNormalLayer);
    else
      Note("a second normal layer of " + mScene.currentModel->name + " left out");
  }

  void OnTake(const std::string& value, FbxValueKind kind) {
    if (kind != FbxValueKind::Block) return PassOver(kind);
    const std::vector<std::string> t = LineTokens(value);
    // Added before the block is read, because LocalTime and OnKey write to mTakes.back().
    mTakes.emplace_back();
    mTakes.back().name = t.empty() ? std::string() : t[0];
    mInTake = true;
    ParseBlock();
    mInTake = false;
  }

  // The models keep one take: the one the file names as current when it
  // holds keys, else the first that does; the others are named.
  void BakeOneTake() {
    // Both searches stop at the first hit. If "Idle" is current but has no curves and "Run" has
    // some, the first search finds nothing, the second picks "Run", and a note says so.
    int chosen = -1;
    for (size_t i = 0; i < mTakes.size() && chosen < 0; ++i)
      if (!mCurrentTake.empty() && mTakes[i].name == mCurrentTake && !mTakes[i].curves.empty()) chosen = int(i);
    for (size_t i = 0; i < mTakes.size() && chosen < 0; ++i)
      if (!mTakes[i].curves.empty()) chosen = int(i);
    // A file without keys is not refused: its models keep their static transforms.
    if (chosen < 0) return;
    ParsedTake& take = mTakes[size_t(chosen)];
    if (!mCurrentTake.empty() && take.name != mCurrentTake)
      Note("the current take \"" + mCurrentTake + "\" holds no keys; take \"" + take.name + "\" is read");
    for (const ParsedTake& other : mTakes)
      if (&other != &take && !other.curves.empty())
        Note("take \"" + other.name + "\" left out; the models keep one take (\"" + take.name + "\")");
    FbxTakeTiming timing = take.timing;
    timing.ticksPerFrame = mFrameRateTicks > 0 ? mFrameRateTicks : mTimeModeTicks;
    const std::string why = BakeFbxTake(take.curves, timing);
    if (!why.empty()) mRefusal = why;
  }

  // Said on the standard error, once per file and thing.
  void Note(const std::string& what) { std::fprintf(stderr, "FBX file %s: %s\n", mPath.c_str(), what.c_str()); }

  // The three numbers of a vector property are tokens 3 to 5, so at least six tokens are needed:
  // "Lcl Translation", "Lcl Translation", "A+", 1, 2, 3 gives 1, 2 and 3. With fewer, the model
  // keeps the value it had.
  void OnProperty(const std::string& value) {
    if (mInGlobalSettings) return OnGlobalSetting(LineTokens(value));
    FbxModel* model = mScene.currentModel;
    if (!model) return;
    const std::vector<std::string> t = LineTokens(value);
    if (t.empty()) return;
    auto f = [&](size_t i) { return float(AtofC(t[i].c_str())); };
    if (t[0] == "Lcl Translation" && t.size() >= 6)
      model->translation = {f(3), f(4), f(5)};
    else if (t[0] == "Lcl Rotation" && t.size() >= 6)
      model->rotation = {f(3), f(4), f(5)};
    else if (t[0] == "LimbLength" && t.size() >= 4)
      model->limbLength = f(t.size() >= 5 ? 4 : 3);
  }

  // The scene's frame rate: "TimeMode" names one, or the custom rate.
  void OnGlobalSetting(const std::vector<std::string>& t) {
    if (t.size() < 4) return;
    if (t[0] == "TimeMode") mTimeMode = std::atoi(t[3].c_str());
    if (t[0] == "CustomFrameRate") mCustomRate = AtofC(t[3].c_str());
    // Worked out again after each setting, so TimeMode and CustomFrameRate may come in either
    // order. Mode 14 takes the custom rate, other modes the one from FbxTimeModeRate.
    mTimeModeTicks = FbxTicksPerFrame(mTimeMode == 14 ? mCustomRate : FbxTimeModeRate(mTimeMode));
  }

  // Makes the cluster of a bone current. The bone name is the end of the first token, and
  // GatherSkinWeights later looks for "Model::" plus that name. Clusters of one bone share an
  // entry, so their indexes and weights run on in the same lists.
  void OnDeformer(const std::string& value) {
    mScene.currentCluster = nullptr;
    const std::vector<std::string> t = LineTokens(value);
    if (t.empty() || StartsWith(t[0], "Deformer::")) return;
    const std::string bone = AfterLastSpace(t[0]);
    auto [it, inserted] = mScene.clusters.try_emplace(bone);
    if (inserted) {
      it->second.name = bone;
      it->second.type = t.size() > 1 ? t[1] : std::string();
    }
    mScene.currentCluster = &it->second;
  }

  // Token 1 is the child and token 2 the parent. Both must be in the map already, so a link counts
  // only after its models have been read. When a child is linked twice, the later parent stands.
  void OnConnect(const std::string& value) {
    const std::vector<std::string> t = LineTokens(value);
    if (t.size() < 3) return;
    FbxModel* child = mScene.FindModel(t[1]);
    FbxModel* parent = mScene.FindModel(t[2]);
    if (!child || !parent) return;
    // A link that would close a loop of ancestors is dropped.
    for (FbxModel* p = parent; p; p = p->parent)
      if (p == child) return;
    // Parent chains stay free of loops, which lets the walk above and ComputeDepth end. With A
    // under B, linking B under A finds B among A's ancestors and is not done; a link of a model to
    // itself fails at the first step.
    child->parent = parent;
  }

  void OnChannel(const std::string& value, FbxValueKind kind) {
    if (!mScene.currentTakeModel || kind != FbxValueKind::Block) return PassOver(kind);
    const std::vector<std::string> t = LineTokens(value);
    const std::string which = t.empty() ? std::string() : t[0];
    if (which == "Transform") {
    } else if (which == "T") {
      mChannel = Channel::Translation;
    } else if (which == "R") {
      mChannel = Channel::Rotation;
    } else if (which == "X" || which == "Y" || which == "Z") {
      // 'X', 'Y' and 'Z' give 0, 1 and 2. The axis and the kind set by "T" or "R" stay recorded
      // until OnKey uses them.
      mComponent = which[0] - 'X';
    } else {
      // If another channel were entered, its own X, Y and Z would add their keys to the
      // translation or rotation named last.
      return SkipBlock();
    }
    ParseBlock();
  }

  // The list 0,1.5,C,s,100,2,L gives two keys: time 0 with 1.5 and C, then the s is passed over,
  // then time 100 with 2 and L. A key cut short at the end is dropped.
  void OnKey(const std::string& value, FbxValueKind kind) {
    if (!mScene.currentTakeModel) return PassOver(kind);
    // The keys follow on the "Key" line itself and its continuation lines:
    // time, value, interpolation letter, and after a constant key the
    // letter of its kind. Cubic keys carry tangents, which are not read.
    FbxCurve curve;
    curve.model = mScene.currentTakeModel;
    curve.rotation = mChannel == Channel::Rotation;
    curve.component = mComponent;
    TokenReader tr(value, &mReader);
    bool more = tr.Next();
    while (more) {
      if (!IsNumber(tr.Token())) {  // a letter after a key
        more = tr.Next();
        continue;
      }
      FbxKey key;
      key.time = std::strtoll(tr.Token().c_str(), nullptr, 10);
      if (!tr.Next()) break;
      key.value = tr.AsFloat();
      if (!tr.Next()) break;
      const std::string& letter = tr.Token();
      if (letter != "L" && letter != "C") {
        mRefusal = "keys of interpolation \"" + letter + "\" are not read (only L and C)";
        return SkipContinuation();
      }
      key.interpolation = letter[0];
      curve.keys.push_back(key);
      more = tr.Next();
    }
    // Curves without keys are not stored, so BakeOneTake can take a non-empty curve list to mean
    // that the take holds keys.
    if (!curve.keys.empty() && !mTakes.empty()) mTakes.back().curves.push_back(std::move(curve));
  }

  // The list handlers read whole groups only, over the continuation lines.
  template <int N, class F> void AppendGroups(const std::string& value, F store) {
    // Seven numbers read in threes give two groups, and the seventh is dropped. The reader is
    // passed along so that continuation lines are used up here and need no SkipContinuation.
    TokenReader tr(value, &mReader);
    float group[N];
    for (;;) {
      for (int k = 0; k < N; ++k) {
        if (!tr.Next()) return;
        group[k] = tr.AsFloat();
      }
      store(group);
    }
  }
  void AppendVec3(const std::string& v, std::vector<xm::Vector3>& out) {
    AppendGroups<3>(v, [&](const float* g) { out.push_back({g[0], g[1], g[2]}); });
  }
  void AppendVec2(const std::string& v, std::vector<xm::Vector2>& out) {
    AppendGroups<2>(v, [&](const float* g) { out.push_back({g[0], g[1]}); });
  }
  void AppendVec4(const std::string& v, std::vector<xm::Vector4>& out) {
    AppendGroups<4>(v, [&](const float* g) { out.push_back({g[0], g[1], g[2], g[3]}); });
  }
  void AppendFloats(const std::string& v, std::vector<float>& out) {
    AppendGroups<1>(v, [&](const float* g) { out.push_back(g[0]); });
  }
  void AppendInts(const std::string& v, std::vector<int32_t>& out) {
    TokenReader tr(v, &mReader);
    while (tr.Next()) out.push_back(int32_t(std::atoi(tr.Token().c_str())));
  }

  FbxScene& mScene;
  TextTokenizer& mReader;
  std::string mPath;
  // Empty while the file is acceptable; once set, Run and ParseBlock read no further.
  std::string mRefusal;
  int mDepth = 0;
  bool mInTake = false;
  Channel mChannel = Channel::Translation;
  int mComponent = 0;

  // The takes with their spans and curves, one of them baked at the end of
  // the file (the frame rate may come after the takes).
  struct ParsedTake {
    std::string name;
    FbxTakeTiming timing;
    std::vector<FbxCurve> curves;
  };
  std::string mCurrentTake;
  std::vector<ParsedTake> mTakes;
  int64_t mFrameRateTicks = 0;  // "FrameRate" of the settings
  int64_t mTimeModeTicks = 0;   // "TimeMode" of the global settings
  bool mInGlobalSettings = false;
  int mTimeMode = 0;
  double mCustomRate = 0;

  // The normal layer being read, and the model's first one.
  bool mInNormalLayer = false;
  FbxNormalLayer mNormalLayer;
  FbxNormalLayer mPendingNormals;
  int mModelNormalLayers = 0;
};

}  // namespace

// Only the first colon counts, so a value such as "Model::Arm" does not disturb the name.
// ParseNode compares names whole, so the line has to come without indentation.
std::string NodeName(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(0, colon);
}

FbxValueKind SplitValue(const TextTokenizer& reader, std::string& value) {
  value.clear();
  const std::string& line = reader.Current();
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return FbxValueKind::None;
  // The value begins after the colon and one space. A bare "Key:" puts the start past the end of
  // the line, and the value stays empty.
  const size_t start = colon + 2;
  if (line.find('{', colon) != std::string::npos) {
    // The last character is taken to be the opening brace and is cut off: the line Take: "Run" {
    // leaves "Run" with its quotes once the space is trimmed.
    if (start < line.size()) value = line.substr(start, line.size() - 1 - start);
    value = TrimString(value, " ");
    return FbxValueKind::Block;
  }
  if (start < line.size()) value = line.substr(start);
  // The next line is only looked at, not read, so the handler decides whether to use or skip it.
  return HasNoColonOrBrace(reader.Next()) && !reader.AtEnd() ? FbxValueKind::Continued : FbxValueKind::Leaf;
}

void ReadFbxFile(const std::string& path, FbxScene& scene) {
  RenderStats::Increment(RenderStats::FBX_MODELS);
  ProfileTimer timer;
  timer.Start(path.c_str());
  TextFile file;
  if (!file.Open(path.c_str(), "r")) return;
  TextTokenizer reader(file);
  const std::string refusal = FbxParser(scene, reader, path).Run();
  scene.currentModel = nullptr;
  scene.currentCluster = nullptr;
  scene.currentTakeModel = nullptr;
  file.Close();
  if (!refusal.empty()) {
    // Nothing of a refused file is kept; the reason stays for the loader,
    // and the file is named once.
    scene.Clear();
    // Has to follow Clear, which empties the refusal as well.
    scene.refusal = refusal;
    ReportUnreadableFile(path, refusal);
  }
}

void ReadFbxFile(const std::string& path) {
  if (FbxScene* scene = StaticModelSettings::sCurrentScene) ReadFbxFile(path, *scene);
}
