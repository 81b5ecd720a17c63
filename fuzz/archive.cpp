// The archive loading an object graph from arbitrary bytes: a load either
// fails or gives a graph whose pointers all name loaded nodes, and a graph
// that loads saves and loads again to the same values.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTempFile.h"
#include "core/files/SArc.h"

namespace {

struct Node {
  int32_t value = 0;
  std::string name;
  bool flag = false;
  double weight = 0;
  long count = 0;
  std::array<float, 3> pos{};
  std::vector<int32_t> items;
  Node* next = nullptr;
  Node* back = nullptr;
};

using Graph = std::vector<std::unique_ptr<Node>>;

void Fields(SArc& ar, Node& n) {
  ar.SerialiseInt(n.value);
  ar.SerialiseString(n.name);
  ar.SerialiseBool(n.flag);
  ar.SerialiseDouble(n.weight);
  ar.SerialiseLong(n.count);
  ar.SerialiseVec3(n.pos);
  int32_t k = static_cast<int32_t>(n.items.size());
  if (!ar.SerialiseCount(k, 4096, 4)) return;
  if (ar.IsLoading()) n.items.resize(static_cast<size_t>(k));
  ar.Bytes(n.items.data(), 4, n.items.size());
  ar.SerialisePointer(n.back);
  if (ar.IsLoading()) ar.SerialisePointer(n.back, true);
  ar.SerialisePointer(n.next);
}

bool Load(SArc& ar, Graph& graph) {
  int32_t n = 0;
  if (!ar.SerialiseCount(n, 10000, 4 + 4 + 1 + 8 + 4 + 12 + 4 + 4 + 4)) return false;
  for (int32_t i = 0; i < n && !ar.Failed(); ++i) {
    graph.push_back(std::make_unique<Node>());
    ar.SerialiseIdentity(graph.back().get());
    Fields(ar, *graph.back());
  }
  ar.mFixup = true;
  for (auto& node : graph) ar.SerialisePointer(node->next);
  return !ar.Failed();
}

void Save(SArc& ar, Graph& graph) {
  int32_t n = static_cast<int32_t>(graph.size());
  ar.SerialiseCount(n);
  for (auto& node : graph) {
    ar.SerialiseIdentity(node.get());
    Fields(ar, *node);
  }
}

int IndexOf(const Graph& graph, const Node* p) {
  if (!p) return -1;
  for (size_t i = 0; i < graph.size(); ++i)
    if (graph[i].get() == p) return static_cast<int>(i);
  return -2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  Graph graph;
  SArc in(true, bytes.data(), bytes.size());
  const bool loaded = Load(in, graph);
  // Every pointer was resolved: null or a node of this load, never a raw identifier.
  for (auto& node : graph) {
    FUZZ_CHECK(IndexOf(graph, node->next) >= -1);
    FUZZ_CHECK(IndexOf(graph, node->back) >= -1);
    FUZZ_CHECK(node->name.size() <= SArc::kMaxStringLength);
  }
  if (!loaded) return 0;
  FUZZ_CHECK(in.Cursor() <= size);

  // Identities in the input may repeat or be missing; after one save they are
  // the archive's own, so the second load must give back the same graph.
  std::vector<uint8_t> saved(size * 2 + 64);
  SArc out(false, saved.data(), saved.size());
  Save(out, graph);
  FUZZ_CHECK(!out.Failed());
  saved.resize(out.Cursor());
  Graph again;
  SArc in2(true, saved.data(), saved.size());
  FUZZ_CHECK(Load(in2, again));
  FUZZ_CHECK(in2.Cursor() == saved.size());
  FUZZ_CHECK(again.size() == graph.size());
  for (size_t i = 0; i < graph.size(); ++i) {
    const Node &a = *graph[i], &b = *again[i];
    FUZZ_CHECK(a.value == b.value && a.name == b.name && a.flag == b.flag && a.count == b.count);
    FUZZ_CHECK(memcmp(&a.weight, &b.weight, sizeof a.weight) == 0);
    FUZZ_CHECK(memcmp(a.pos.data(), b.pos.data(), sizeof a.pos) == 0);
    FUZZ_CHECK(a.items == b.items);
    FUZZ_CHECK(IndexOf(graph, a.next) == IndexOf(again, b.next));
    FUZZ_CHECK(IndexOf(graph, a.back) == IndexOf(again, b.back));
  }
  return 0;
}
