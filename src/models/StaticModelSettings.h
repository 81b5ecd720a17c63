#pragma once
// Process-wide inputs of the static model builders: the FBX scene current
// while a model set loads (none otherwise), and the model table's three
// per-load switches, all off by default.

class FbxScene;

namespace StaticModelSettings {

// The scene whose sub-models CSModel::Load takes; null while none is current.
extern FbxScene* sCurrentScene;
// Triangles get their first two indices swapped instead of the axis turn.
extern bool sWindingSwap;
// Vertices closer than 0.05 share their normal and tangent frame.
extern bool sSeamSmoothing;
// Tangent and binormal of every vertex negated.
extern bool sFrameFlip;

inline bool IsSceneCurrent() { return sCurrentScene != nullptr; }

}  // namespace StaticModelSettings
