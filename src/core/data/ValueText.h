#pragma once
// Conversions between texts and the values of named fields, one pair per
// kind. Reading never fails: text that is not a number reads as 0, except a
// float, which keeps its value when no number is read.

#include <string>

#include "core/memory/PoolAlloc.h"

void TextToValue(const std::string& text, int& value);            // atoi
void TextToValue(const std::string& text, unsigned char& value);  // atoi, low byte
void TextToValue(const std::string& text, bool& value);           // atoi, non-zero is true
void TextToValue(const std::string& text, float& value);          // a stream read
void TextToValue(const std::string& text, std::string& value);
void TextToValue(const std::string& text, PoolString& value);

std::string ValueToText(int value);
std::string ValueToText(unsigned char value);  // decimal of the unsigned byte
std::string ValueToText(bool value);           // "1" or "0"
std::string ValueToText(float value);          // three significant digits, gcvt form
std::string ValueToText(const std::string& value);
std::string ValueToText(const PoolString& value);
