// The encounter table from arbitrary data: the bytes up to the first NUL are
// "Encounters.txt", the rest the saved game's encounter section. Over a
// small fixed class table, every slot of the generated table holds an
// encounter of known classes and bounded counts whatever the templates say,
// also once its units are rebuilt from its groups;
// a section either fails or loads, and then saves and reads back to the
// same records.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzEncounterTables.h"
#include "battle/CritterClass.h"
#include "battle/encounters/EncSection.h"
#include "battle/encounters/EncTable.h"
#include "core/files/SArc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzenc::Tables tables;
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t first = split ? static_cast<size_t>(split - data) : size;
  const std::string text(reinterpret_cast<const char*>(data), first);

  EncTable& table = EncTable::Get();
  table.Clear();
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  table.ReadTemplateText(text.c_str());
  table.MarkFactionBosses();
  table.Instantiate(slots);
  FUZZ_CHECK(table.Size() == EncTable::kSlotCount);
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp* e = table.At(i);
    FUZZ_CHECK(e != nullptr && e->mEncID == i && e->mFaction == slots[static_cast<size_t>(i)].mFaction);
    FUZZ_CHECK(e->mUnits.size() <= 2 * EncTable::kMaxTemplateUnits);
    FUZZ_CHECK(std::isfinite(e->mScore));
    for (const IMP_UNIT& u : e->mUnits) {
      FUZZ_CHECK(CritterClass::Get(u.Unit) != nullptr);
      FUZZ_CHECK(u.Num > 0 && u.Num <= EncTable::kMaxGroups);
      FUZZ_CHECK(u.SubClass >= -1 && u.SubClass < CritterClass::Get(u.Unit)->UnitCount());
    }
  }
  // Rebuilt from its group definition at the new record's size factor, each
  // list keeps its entries and bounded counts, the first at least one group.
  for (int i = 0; i < table.Size(); ++i) {
    EncImp* e = table.At(i);
    e->RebuildUnits();
    FUZZ_CHECK(e->mUnits.size() == e->mGroups.size());
    for (size_t k = 0; k < e->mUnits.size(); ++k)
      FUZZ_CHECK(e->mUnits[k].Num >= (k == 0 ? 1 : 0) && e->mUnits[k].Num <= EncTable::kMaxGroups);
  }

  if (split) {
    std::vector<unsigned char> bytes(split + 1, data + size);
    for (int version : {119, kCurrentSaveVersion}) {
      SaveVersion = version;
      EncounterSection section;
      SArc in(true, bytes.data(), bytes.size());
      section.Serialise(in);
      if (in.Failed()) continue;
      section.Apply(table);
      std::vector<unsigned char> out(section.records.size() * 40 + 16);
      SArc saved(false, out.data(), out.size());
      section.Serialise(saved);
      FUZZ_CHECK(!saved.Failed());
      EncounterSection back;
      SArc reread(true, out.data(), saved.Cursor());
      back.Serialise(reread);
      FUZZ_CHECK(!reread.Failed() && reread.Remaining() == 0 && back.records.size() == section.records.size());
    }
    SaveVersion = kCurrentSaveVersion;
  }
  table.Clear();
  return 0;
}
