#pragma once
// Developer tools for face pictures, not started by the game: a batch
// converter from large face PNGs to 128 x 128 PNGs with bled edges. The
// folders lie below the per-user folder ("FaceGen/Male128/" in,
// "FaceGen/MaleSml/" out).

#include <functional>
#include <string>

using FileVisitor = std::function<void(const std::string& folder, const std::string& name)>;

// Calls the visitor for every file of the folder matching "*" or "*.ext"
// (case-insensitive suffix), in name order; -1 when nothing matches, else 0.
int ForEachFile(const std::string& folder, const std::string& pattern, const FileVisitor& visit);

// One picture: transparent pixels become 0x00888888, red and blue swap, rows
// flip, two bleeds, halvings down to 128 wide, written to outFolder + name.
bool ShrinkFace(const std::string& folder, const std::string& name, const std::string& outFolder);
// Every PNG of "FaceGen/Male128/" into "FaceGen/MaleSml/".
int ShrinkFaceFolder();
