// The package layer and the archive against plain stdio in the same run.
//  - An entry opened, read and closed from a package against the same bytes
//    read from a loose file: in one read, and in 1 KB pieces. The package
//    keeps its file open from one entry to the next, so the plain side
//    keeps its file open too and starts each pass with a seek to its start:
//    neither side makes a system open or close per pass.
//  - An archive round trip (save, then load with identities and pointer
//    fix-up) of an object graph against the same bytes written and read with
//    stdio by hand, field by field, and as one block.
// After the runs, one line per pair gives the plain time over ours (1 means
// as fast as plain; above 1 faster).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files/PakFile.h"
#include "core/files/SArc.h"
#include "support/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder with a package and loose copies of its entries.
struct Scratch {
  fs::path dir;
  fs::path old;
  Scratch() {
    char pattern[] = "/tmp/ormhold-bench-XXXXXX";
    dir = mkdtemp(pattern);
    old = fs::current_path();
    fs::current_path(dir);
    PakWriter writer("main.pak");
    std::string filler(300, 'f');
    for (int i = 0; i < 2000; ++i) writer.AddBytes("words/filler" + std::to_string(i) + ".txt", filler.data(), filler.size());
    for (int64_t size : {4 << 10, 256 << 10}) {
      std::string bytes(static_cast<size_t>(size), '\0');
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
      const std::string name = "data/entry" + std::to_string(size) + ".bin";
      writer.AddBytes(name, bytes.data(), bytes.size());
      FILE* f = fopen(("plain" + std::to_string(size) + ".bin").c_str(), "wb");
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    writer.Finish();
    PakManager::Get().LoadDirectories();
    // The game's working folder is not touched from one read to the next;
    // with a fresh folder every override lookup would list it again.
    const timespec past[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    utimensat(AT_FDCWD, ".", past, 0);
  }
  ~Scratch() {
    fs::current_path(old);
    PakManager::Get().LoadDirectories();
    fs::remove_all(dir);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// The loose copy, held open for the whole run as the package file is.
FILE* HeldPlainFile(int64_t size) {
  static std::map<int64_t, FILE*> held;
  FILE*& f = held[size];
  if (!f) f = fopen(("plain" + std::to_string(size) + ".bin").c_str(), "rb");
  return f;
}

void PlainRead(benchmark::State& state) {
  TheScratch();
  FILE* f = HeldPlainFile(state.range(0));
  std::vector<char> buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    fseek(f, 0, SEEK_SET);
    benchmark::DoNotOptimize(fread(buffer.data(), 1, buffer.size(), f));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void PakRead(benchmark::State& state) {
  TheScratch();
  const std::string name = "Data/Entry" + std::to_string(state.range(0)) + ".bin";
  std::vector<char> buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    FILE* f = PakFOpen(name.c_str(), "rb");
    benchmark::DoNotOptimize(PakFRead(buffer.data(), 1, buffer.size(), f));
    PakFClose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Streaming an entry in small pieces, as the table and image readers do.
constexpr size_t kPiece = 1024;

void PlainStream(benchmark::State& state) {
  TheScratch();
  FILE* f = HeldPlainFile(state.range(0));
  char piece[kPiece];
  for (auto _ : state) {
    fseek(f, 0, SEEK_SET);
    size_t total = 0, n;
    while ((n = fread(piece, 1, sizeof piece, f)) > 0) total += n;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void PakStream(benchmark::State& state) {
  TheScratch();
  const std::string name = "data/entry" + std::to_string(state.range(0)) + ".bin";
  char piece[kPiece];
  for (auto _ : state) {
    FILE* f = PakFOpen(name.c_str(), "rb");
    size_t total = 0, n;
    while ((n = PakFRead(piece, 1, sizeof piece, f)) > 0) total += n;
    benchmark::DoNotOptimize(total);
    PakFClose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(PlainRead)->Name("Read/Plain")->Arg(4 << 10)->Arg(256 << 10);
BENCHMARK(PakRead)->Name("Read/Pak")->Arg(4 << 10)->Arg(256 << 10);
BENCHMARK(PlainStream)->Name("Stream/Plain")->Arg(256 << 10);
BENCHMARK(PakStream)->Name("Stream/Pak")->Arg(256 << 10);

// ---- The object graph --------------------------------------------------------

struct Node {
  int32_t kind = 0;
  float health = 0;
  std::array<float, 3> pos{};
  std::string name;
  bool alive = false;
  Node* target = nullptr;
};

constexpr int kNodes = 20000;

std::vector<std::unique_ptr<Node>> MakeGraph() {
  std::vector<std::unique_ptr<Node>> nodes;
  for (int i = 0; i < kNodes; ++i) {
    auto n = std::make_unique<Node>();
    n->kind = i % 17;
    n->health = static_cast<float>(i) * 0.5f;
    n->pos = {static_cast<float>(i), 1.0f, -2.0f};
    n->name = "unit" + std::to_string(i);
    n->alive = i % 3 != 0;
    nodes.push_back(std::move(n));
  }
  for (int i = 0; i < kNodes; ++i) nodes[i]->target = nodes[(i * 7919) % kNodes].get();
  return nodes;
}

void SerialiseNode(SArc& ar, Node& n) {
  ar.SerialiseIdentity(&n);
  ar.SerialiseInt(n.kind);
  ar.SerialiseFloat(n.health);
  ar.SerialiseVec3(n.pos);
  ar.SerialiseString(n.name);
  ar.SerialiseBool(n.alive);
  ar.SerialisePointer(n.target);
}

void ArchiveRoundTrip(benchmark::State& state) {
  TheScratch();
  auto graph = MakeGraph();
  for (auto _ : state) {
    fs::create_directories("mods");
    {
      SArc ar(false, "mods/graph.arc", kArcPakFile);
      int32_t n = kNodes;
      ar.SerialiseCount(n);
      for (auto& node : graph) SerialiseNode(ar, *node);
      ar.Close();
    }
    SArc ar(true, "graph.arc", kArcPakFile);
    int32_t n = 0;
    ar.SerialiseCount(n, 1 << 20, 25);
    std::vector<std::unique_ptr<Node>> loaded;
    loaded.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      loaded.push_back(std::make_unique<Node>());
      SerialiseNode(ar, *loaded.back());
    }
    ar.mFixup = true;
    for (auto& node : loaded) ar.SerialisePointer(node->target);
    if (ar.Failed() || loaded[1]->target != loaded[7919 % kNodes].get()) state.SkipWithError("bad load");
    benchmark::DoNotOptimize(loaded.data());
  }
}

// The same bytes by hand with stdio: identities are the node's index plus the
// archive's first identifier, resolved through the index on load. The graph
// does not change, so the pointer-to-identity table is made once.
std::unordered_map<const Node*, uint32_t> GraphIds(const std::vector<std::unique_ptr<Node>>& graph) {
  std::unordered_map<const Node*, uint32_t> ids;
  ids.reserve(graph.size());
  for (size_t i = 0; i < graph.size(); ++i) ids[graph[i].get()] = SArc::kFirstId + static_cast<uint32_t>(i);
  return ids;
}

void HandRoundTrip(benchmark::State& state) {
  TheScratch();
  auto graph = MakeGraph();
  const std::unordered_map<const Node*, uint32_t> ids = GraphIds(graph);
  for (auto _ : state) {
    {
      fs::create_directories("mods");
      FILE* f = fopen("mods/graph.raw", "wb");
      int32_t n = kNodes;
      fwrite(&n, 4, 1, f);
      for (auto& node : graph) {
        const uint32_t id = ids.at(node.get()), target = ids.at(node->target);
        const uint32_t length = static_cast<uint32_t>(node->name.size());
        const uint8_t alive = node->alive;
        fwrite(&id, 4, 1, f);
        fwrite(&node->kind, 4, 1, f);
        fwrite(&node->health, 4, 1, f);
        fwrite(node->pos.data(), 4, 3, f);
        fwrite(&length, 4, 1, f);
        fwrite(node->name.data(), 1, length, f);
        fwrite(&alive, 1, 1, f);
        fwrite(&target, 4, 1, f);
      }
      fclose(f);
    }
    FILE* f = fopen("mods/graph.raw", "rb");
    int32_t n = 0;
    if (fread(&n, 4, 1, f) != 1) n = 0;
    std::vector<std::unique_ptr<Node>> loaded;
    std::vector<uint32_t> targets(static_cast<size_t>(n));
    loaded.reserve(static_cast<size_t>(n));
    bool ok = true;
    for (int32_t i = 0; i < n; ++i) {
      loaded.push_back(std::make_unique<Node>());
      Node& node = *loaded.back();
      uint32_t id = 0, length = 0;
      uint8_t alive = 0;
      char name[5120];
      ok &= fread(&id, 4, 1, f) == 1 && fread(&node.kind, 4, 1, f) == 1 && fread(&node.health, 4, 1, f) == 1 &&
            fread(node.pos.data(), 4, 3, f) == 3 && fread(&length, 4, 1, f) == 1 && length < sizeof name &&
            fread(name, 1, length, f) == length && fread(&alive, 1, 1, f) == 1 &&
            fread(&targets[static_cast<size_t>(i)], 4, 1, f) == 1;
      node.name.assign(name, length);
      node.alive = alive != 0;
    }
    fclose(f);
    for (int32_t i = 0; i < n; ++i) loaded[i]->target = loaded[targets[i] - SArc::kFirstId].get();
    if (!ok || loaded[1]->target != loaded[7919 % kNodes].get()) state.SkipWithError("bad load");
    benchmark::DoNotOptimize(loaded.data());
  }
}

// The same bytes again, assembled in memory and written with one fwrite,
// then read back with one fread and taken apart from memory.
void HandBlockRoundTrip(benchmark::State& state) {
  TheScratch();
  auto graph = MakeGraph();
  const std::unordered_map<const Node*, uint32_t> ids = GraphIds(graph);
  std::vector<char> out, in;
  auto put = [&out](const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    out.insert(out.end(), c, c + n);
  };
  for (auto _ : state) {
    out.clear();
    const int32_t count = kNodes;
    put(&count, 4);
    for (auto& node : graph) {
      const uint32_t id = ids.at(node.get()), target = ids.at(node->target);
      const uint32_t length = static_cast<uint32_t>(node->name.size());
      const uint8_t alive = node->alive;
      put(&id, 4);
      put(&node->kind, 4);
      put(&node->health, 4);
      put(node->pos.data(), 12);
      put(&length, 4);
      put(node->name.data(), length);
      put(&alive, 1);
      put(&target, 4);
    }
    fs::create_directories("mods");
    FILE* f = fopen("mods/graph.blk", "wb");
    fwrite(out.data(), 1, out.size(), f);
    fclose(f);

    f = fopen("mods/graph.blk", "rb");
    fseek(f, 0, SEEK_END);
    in.resize(static_cast<size_t>(ftell(f)));
    fseek(f, 0, SEEK_SET);
    bool ok = fread(in.data(), 1, in.size(), f) == in.size();
    fclose(f);
    size_t at = 0;
    auto get = [&](void* p, size_t n) {
      if (at + n > in.size()) return false;
      std::memcpy(p, in.data() + at, n);
      at += n;
      return true;
    };
    int32_t n = 0;
    ok = ok && get(&n, 4) && n >= 0 && n <= kNodes;
    if (!ok) n = 0;
    std::vector<std::unique_ptr<Node>> loaded;
    std::vector<uint32_t> targets(static_cast<size_t>(n));
    loaded.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; ok && i < n; ++i) {
      loaded.push_back(std::make_unique<Node>());
      Node& node = *loaded.back();
      uint32_t id = 0, length = 0;
      uint8_t alive = 0;
      ok = get(&id, 4) && get(&node.kind, 4) && get(&node.health, 4) && get(node.pos.data(), 12) &&
           get(&length, 4) && at + length <= in.size();
      if (!ok) break;
      node.name.assign(in.data() + at, length);
      at += length;
      ok = get(&alive, 1) && get(&targets[static_cast<size_t>(i)], 4);
      node.alive = alive != 0;
    }
    for (int32_t i = 0; ok && i < n; ++i) loaded[i]->target = loaded[targets[i] - SArc::kFirstId].get();
    if (!ok || int32_t(loaded.size()) != kNodes || loaded[1]->target != loaded[7919 % kNodes].get())
      state.SkipWithError("bad load");
    benchmark::DoNotOptimize(loaded.data());
  }
}

BENCHMARK(ArchiveRoundTrip)->Name("Graph/Archive")->Unit(benchmark::kMillisecond);
BENCHMARK(HandRoundTrip)->Name("Graph/Hand")->Unit(benchmark::kMillisecond);
BENCHMARK(HandBlockRoundTrip)->Name("Graph/HandBlock")->Unit(benchmark::kMillisecond);

// plain time / our time for two benchmarks that both ran.
void PrintRatio(const benchsupport::TimesReporter& times, const char* label, const std::string& plain,
                const std::string& ours, double aim) {
  const double p = times.Last(plain), o = times.Last(ours);
  if (p <= 0 || o <= 0) return;
  const double ratio = p / o;
  std::printf("  %-50s %.2fx (aim %.1fx)%s\n", label, ratio, aim, ratio < aim ? "  BELOW AIM" : "");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nplain time / our time (1 = as fast as plain stdio)\n");
  for (const char* size : {"4096", "262144"}) {
    const std::string s = std::string("/") + size;
    PrintRatio(reporter, ("entry of " + std::string(size) + " B, one read from its start").c_str(), "Read/Plain" + s,
                   "Read/Pak" + s, 0.9);
  }
  PrintRatio(reporter, "entry of 262144 B, 1 KB reads from its start", "Stream/Plain/262144", "Stream/Pak/262144", 0.9);
  PrintRatio(reporter, "archive round trip of 20000 nodes, by field", "Graph/Hand", "Graph/Archive", 0.5);
  PrintRatio(reporter, "archive round trip of 20000 nodes, as one block", "Graph/HandBlock", "Graph/Archive", 0.5);
  benchmark::Shutdown();
  return 0;
}
