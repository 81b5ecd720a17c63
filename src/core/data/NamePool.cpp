/*
 * Keeps one process-wide table from 32-bit text hashes to texts, which the constructor registers
 * and Get hands out.
 */
#include "core/data/NamePool.h"

#include <cstdio>
#include <cstdlib>

namespace {
NamePool* gNamePool = nullptr;
}

NamePool::NamePool() {
  gNamePool = this;
  Intern("");
}

NamePool::~NamePool() {
  // The check keeps a pool made later registered when an older one is destroyed.
  if (gNamePool == this) gNamePool = nullptr;
}

NamePool& NamePool::Get() {
  if (!gNamePool) {
    std::fprintf(stderr, "NamePool used before it was made\n");
    std::abort();
  }
  return *gNamePool;
}

bool NamePool::Exists() { return gNamePool != nullptr; }

uint32_t NamePool::Hash(std::string_view text) {
  uint32_t h = 0;
  for (char ch : text) {
    // Bytes from 128 on count as negative, as the tables were keyed with them.
    const int32_t c = static_cast<signed char>(ch);
    // For "ab", 97 comes first, then 98 + 97 * 65599 = 6363201.
    h = static_cast<uint32_t>(c) + h * 65599u;
  }
  return h;
}

uint32_t NamePool::Intern(std::string_view text) {
  const uint32_t id = Hash(text);
  mNames.try_emplace(id, text);
  return id;
}

const std::string& NamePool::Name(uint32_t id) { return mNames[id]; }
