/*
 * Converts field values to and from text by overload, with number parsing and printing kept
 * independent of the user's locale.
 */
#include "core/data/ValueText.h"

#include <locale>
#include <sstream>

#include "core/data/TextNumbers.h"

void TextToValue(const std::string& text, int& value) { value = AtoiC(text.c_str()); }

void TextToValue(const std::string& text, unsigned char& value) {
  // Keeps the low eight bits: "-1" gives 255 and "256" gives 0.
  value = static_cast<unsigned char>(AtoiC(text.c_str()) & 0xFF);
}

void TextToValue(const std::string& text, bool& value) { value = AtoiC(text.c_str()) != 0; }

void TextToValue(const std::string& text, float& value) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  float read = 0;
  // A failed extraction can still store a number, such as 0, in its target, so it reads into a
  // local and value stays untouched.
  if (stream >> read) value = read;
}

void TextToValue(const std::string& text, std::string& value) { value = text; }
void TextToValue(const std::string& text, PoolString& value) { value.assign(text.data(), text.size()); }

std::string ValueToText(int value) { return std::to_string(value); }
std::string ValueToText(unsigned char value) { return std::to_string(static_cast<unsigned>(value)); }
std::string ValueToText(bool value) { return value ? "1" : "0"; }
std::string ValueToText(float value) { return GcvtText(value, 3); }
std::string ValueToText(const std::string& value) { return value; }
std::string ValueToText(const PoolString& value) { return std::string(value.data(), value.size()); }
