#include "models/fbx/FbxReader.h"

#include <cstdlib>

#include "core/data/TextFile.h"
#include "core/data/TextNumbers.h"
#include "core/dev/ProfileTimer.h"
#include "models/StaticModelSettings.h"
#include "models/TextTokenizer.h"
#include "models/fbx/FbxScene.h"
#include "render/gfx/RenderStats.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Model blocks of the file that the game never uses.
const char* const kSkippedModels[] = {"\"Model::Camera", "\"Model::Producer", "\"Model::Lamp", "\"Model::Pole",
                                      "\"Model::FootIK", "\"Model::Gun", nullptr};

const char* const kPlainBlocks[] = {"Objects",          "Properties60", "LayerElementNormal", "LayerElementUV",
                                    "LayerElementColor", "Connections",  "Takes",              nullptr};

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

class FbxParser {
 public:
  FbxParser(FbxScene& scene, TextTokenizer& reader) : mScene(scene), mReader(reader) {}

  void Run() {
    while (!mReader.AtEnd()) {
      mReader.Advance();
      ParseNode(NodeName(mReader.Current()));
    }
  }

 private:
  enum class Channel { Translation, Rotation };

  void ParseBlock() {
    // A block nested past the limit is passed over whole, without recursion.
    if (mDepth >= kMaxFbxBlockDepth) {
      SkipBlock();
      return;
    }
    ++mDepth;
    while (!mReader.AtEnd()) {
      mReader.Advance();
      if (StartsWith(mReader.Current(), "}")) break;
      ParseNode(NodeName(mReader.Current()));
    }
    --mDepth;
  }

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

  void SkipContinuation() {
    while (!mReader.AtEnd() && HasNoColonOrBrace(mReader.Next())) mReader.Advance();
  }

  // What a node that does not apply here leaves behind: nothing of its value.
  void PassOver(FbxValueKind kind) {
    if (kind == FbxValueKind::Continued) SkipContinuation();
    if (kind == FbxValueKind::Block) SkipBlock();
  }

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
    } else if (name == "Vertices" || name == "Normals") {
      if (!mScene.currentModel) return PassOver(kind);
      AppendVec3(value, name == "Vertices" ? mScene.currentModel->vertices : mScene.currentModel->normals);
    } else if (name == "PolygonVertexIndex" || name == "UVIndex" || name == "ColorIndex") {
      FbxModel* model = mScene.currentModel;
      if (!model) return PassOver(kind);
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
    } else if (name == "Take") {
      mInTake = true;
      if (block) ParseBlock();
      mInTake = false;
    } else if (name == "Channel") {
      OnChannel(value, kind);
    } else if (name == "Key") {
      OnKey(kind);
    } else {
      PassOver(kind);
    }
  }

  void OnModelNode(const std::string& value, FbxValueKind kind) {
    if (kind != FbxValueKind::Block) return PassOver(kind);
    if (StartsWithAny(value, kSkippedModels)) return SkipBlock();
    const std::vector<std::string> tokens = LineTokens(value);
    if (tokens.empty()) return SkipBlock();
    if (mInTake) {
      FbxModel& model = mScene.models[tokens[0]];
      if (model.name.empty()) model.name = tokens[0];
      mScene.currentTakeModel = &model;
      ParseBlock();
      if (mScene.currentTakeModel) mScene.currentTakeModel->FillMissingKeys();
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
    ParseBlock();
    mScene.currentModel = nullptr;
  }

  void OnProperty(const std::string& value) {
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

  void OnConnect(const std::string& value) {
    const std::vector<std::string> t = LineTokens(value);
    if (t.size() < 3) return;
    FbxModel* child = mScene.FindModel(t[1]);
    FbxModel* parent = mScene.FindModel(t[2]);
    if (!child || !parent) return;
    // A link that would close a loop of ancestors is dropped.
    for (FbxModel* p = parent; p; p = p->parent)
      if (p == child) return;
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
      mComponent = which[0] - 'X';
    } else {
      return SkipBlock();
    }
    ParseBlock();
  }

  void OnKey(FbxValueKind kind) {
    if (!mScene.currentTakeModel) return PassOver(kind);
    // The keys are the lines after the "Key" line: time, value, interpolation.
    TokenReader tr(std::string(), &mReader);
    for (int32_t i = 0;; ++i) {
      if (!tr.Next()) break;
      if (!tr.Next()) break;
      const float value = tr.AsFloat();
      if (!tr.Next()) break;
      SetKey(i, value);
    }
  }

  void SetKey(int32_t i, float value) {
    FbxModel& m = *mScene.currentTakeModel;
    const bool translation = mChannel == Channel::Translation;
    std::vector<xm::Vector3>& list = translation ? m.translationKeys : m.rotationKeys;
    int32_t* counts = translation ? m.translationKeyCounts : m.rotationKeyCounts;
    if (size_t(i) >= list.size()) list.push_back({0, 0, 0});
    if (counts[mComponent] < i + 1) counts[mComponent] = i + 1;
    float* component = mComponent == 0 ? &list[size_t(i)].x : mComponent == 1 ? &list[size_t(i)].y : &list[size_t(i)].z;
    *component = value;
  }

  // The list handlers read whole groups only, over the continuation lines.
  template <int N, class F> void AppendGroups(const std::string& value, F store) {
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
  int mDepth = 0;
  bool mInTake = false;
  Channel mChannel = Channel::Translation;
  int mComponent = 0;
};

}  // namespace

std::string NodeName(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(0, colon);
}

FbxValueKind SplitValue(const TextTokenizer& reader, std::string& value) {
  value.clear();
  const std::string& line = reader.Current();
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return FbxValueKind::None;
  const size_t start = colon + 2;
  if (line.find('{', colon) != std::string::npos) {
    if (start < line.size()) value = line.substr(start, line.size() - 1 - start);
    value = TrimString(value, " ");
    return FbxValueKind::Block;
  }
  if (start < line.size()) value = line.substr(start);
  return HasNoColonOrBrace(reader.Next()) && !reader.AtEnd() ? FbxValueKind::Continued : FbxValueKind::Leaf;
}

void ReadFbxFile(const std::string& path, FbxScene& scene) {
  RenderStats::Increment(RenderStats::FBX_MODELS);
  ProfileTimer timer;
  timer.Start(path.c_str());
  TextFile file;
  if (!file.Open(path.c_str(), "r")) return;
  TextTokenizer reader(file);
  FbxParser(scene, reader).Run();
  scene.currentModel = nullptr;
  scene.currentCluster = nullptr;
  scene.currentTakeModel = nullptr;
  file.Close();
}

void ReadFbxFile(const std::string& path) {
  if (FbxScene* scene = StaticModelSettings::sCurrentScene) ReadFbxFile(path, *scene);
}
