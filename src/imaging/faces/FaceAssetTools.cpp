/*
 * Turns a folder of face pictures into small 128 x 128 PNGs. The batch entry gathers and sorts the
 * matching names first and then runs the single-picture conversion on each, so files written
 * meanwhile do not alter the walk, and a picture that fails does not stop the next. A conversion
 * bleeds the edges at full size, before the halvings mix edge pixels with the background.
 */
#include "imaging/faces/FaceAssetTools.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <vector>

#include "core/files/FileServices.h"
#include "imaging/PngFile.h"
#include "imaging/faces/FaceImage.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A leading star means a suffix test without case: "*.png" leaves ".png", so "Face.PNG" matches.
// Without the star the whole name must be equal.
bool Matches(const std::string& name, const std::string& pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (pattern.size() < 2 || pattern[0] != '*') return Lower(name) == Lower(pattern);
  const std::string suffix = Lower(pattern.substr(1));
  const std::string lower = Lower(name);
  return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One halving: alpha averaged, colour averaged over the visible pixels of
// the block (the top-left pixel's colour when none is visible).
void HalveVisible(FaceImage& image) {
  const int32_t w = image.mWidth / 2, h = image.mHeight / 2;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t block[4] = {image.At(2 * x, 2 * y), image.At(2 * x + 1, 2 * y), image.At(2 * x, 2 * y + 1),
                                 image.At(2 * x + 1, 2 * y + 1)};
      uint32_t alpha = 0, sums[3] = {0, 0, 0}, visible = 0;
      for (uint32_t p : block) {
        alpha += p >> 24;
        if (p >> 24) {
          ++visible;
          for (int k = 0; k < 3; ++k) sums[k] += (p >> (8 * k)) & 0xFF;
        }
      }
      // Alpha is divided by all four pixels, colour by the visible ones: alphas 255, 255, 0, 0
      // give 127, with the colour of the first two undiluted.
      uint32_t out = (alpha >> 2) << 24;
      for (int k = 0; k < 3; ++k) out |= (visible ? sums[k] / visible : (block[0] >> (8 * k)) & 0xFF) << (8 * k);
      image.mPixels[y * w + x] = out;  // rows read later lie at or after this one
    }
  image.mWidth = w;
  image.mHeight = h;
  image.mCount = w * h;
}

}  // namespace

int ForEachFile(const std::string& folder, const std::string& pattern, const FileVisitor& visit) {
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && Matches(entry.path().filename().string(), pattern))
      names.push_back(entry.path().filename().string());
  // An unreadable folder also ends here, as the error overload yields an empty walk.
  if (names.empty()) return -1;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) visit(folder, name);
  return 0;
}

bool ShrinkFace(const std::string& folder, const std::string& name, const std::string& outFolder) {
  FaceImage image;
  image.LoadPngStream(std::fopen((folder + name).c_str(), "rb"));
  if (!image.HasPixels()) return false;
  for (int32_t i = 0; i < image.mCount; ++i)
    if ((image.mPixels[i] >> 24) == 0) image.mPixels[i] = 0x00888888u;
  image.SwapRedBlue();
  image.FlipVertical();
  // Each pass gives clear pixels beside visible ones a colour and an alpha, so two passes widen
  // the picture by two pixels.
  image.Bleed();
  image.Bleed();
  while (image.mWidth > 128 && image.mHeight > 1) HalveVisible(image);
  // A picture that does not halve to 128 wide is written from what is there.
  FaceImage out;
  if (!out.Resize(128, 128)) return false;
  // CopyRect skips what lies outside the source, so a smaller picture keeps this transparent black
  // around it.
  out.Clear();
  out.CopyRect(image, 128, 128, 0, 0, 0, 0);
  return SavePng((outFolder + name).c_str(), out.mPixels, 128, 128);
}

int ShrinkFaceFolder() {
  const std::string in = UserDataPath("FaceGen/Male128/x");
  const std::string out = UserDataPath("FaceGen/MaleSml/x");
  // Dropping the final x leaves the closing slash, which ShrinkFace needs because it joins folder
  // and name directly.
  const std::string inFolder = in.substr(0, in.size() - 1), outFolder = out.substr(0, out.size() - 1);
  return ForEachFile(inFolder, "*.png", [&](const std::string& folder, const std::string& name) {
    ShrinkFace(folder, name, outFolder);
  });
}
