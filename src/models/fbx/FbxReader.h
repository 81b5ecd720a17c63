#pragma once
// The reader of ASCII FBX files whose objects carry their settings in
// "Properties60" blocks: one node per line ("name: value", "name: value {"
// opening a block that a line starting with '}' ends), a leaf's
// comma-separated value running on over the lines that hold neither ':' nor
// '}'. It keeps the models with their transforms, layers and keys, the
// skin clusters and the parent links; everything else is skipped by
// structure.
//
// Normal layers become one normal per polygon vertex whatever their mapping
// and reference (FbxMesh.h); keys are placed by their times, one per frame
// (FbxTake.h); of several takes the models keep the one the file names as
// current when it holds keys, else the first that does, and the others are
// named on the standard error.
// A binary file, an FBX 7 file and keys that cannot be baked (cubic ones, a
// take past kMaxFbxTakeFrames) refuse the whole file: the scene is left
// empty with the reason in FbxScene::refusal, and the file is reported once
// as unreadable (core/files/UnreadableFiles.h).
//
// Lines are read whole, blocks nest at most kMaxBlockDepth deep (deeper ones
// are skipped), and a connection that would make a model its own ancestor
// is ignored, so no file can overflow the stack or loop the depth count.

#include <string>

class FbxScene;
class TextTokenizer;

inline constexpr int kMaxFbxBlockDepth = 64;

// Parses the file into the current scene (StaticModelSettings), or into the
// given one. A file that does not open leaves the scene as it was.
void ReadFbxFile(const std::string& path);
void ReadFbxFile(const std::string& path, FbxScene& scene);

// The text before the first ':'; empty when the line has none.
std::string NodeName(const std::string& line);

enum class FbxValueKind : int { Leaf = 0, Continued = 1, Block = 2, None = 3 };
// The value of the reader's current line and its kind.
FbxValueKind SplitValue(const TextTokenizer& reader, std::string& value);
