#pragma once
// The named-field binding through which encounter fields, the map settings
// of their sites and their unit lists go to and from CSV files: one
// descriptor per column, each with a binding that turns its field into text
// and back, and a list section whose columns repeat per unit entry
// ("Unit0", "SubClass0", "Num0", "Unit1", ...).

#include <memory>
#include <string>
#include <vector>

class EncImp;

template <class Rec>
class DatumA {
 public:
  virtual ~DatumA() = default;
  virtual std::string ToText(Rec& record, int element) const = 0;
  virtual void FromText(Rec& record, int element, const std::string& text) const = 0;
};

enum FieldKind { FIELD_PLAIN, FIELD_LIST_BEGIN, FIELD_LIST_END };

struct FieldDesc {
  const char* mName = "";
  std::shared_ptr<DatumA<EncImp>> mBinding;
  FieldKind mKind = FIELD_PLAIN;
};

// The 37 descriptors of "Words\\Encs.csv", and the one-field sets of the
// cell-order ("Cell") and faction-order ("Faction" as codes) files.
const std::vector<FieldDesc>& EncFieldDescs();
const std::vector<FieldDesc>& CellFieldDescs();
const std::vector<FieldDesc>& FactionFieldDescs();

// One routine for both directions: the header and one row per record, every
// line ending with ","; reading looks columns up by name and element index,
// leaves fields of empty cells alone and passes over unknown columns and
// rows past the records. False when the file does not open.
bool TransferFieldCsv(bool read, const std::vector<FieldDesc>& descs, const std::vector<EncImp*>& records,
                      const char* path);

// Comma-separated rows of a file, at most maxRows rows of maxCells cells.
bool ReadCsvRows(const char* path, std::vector<std::vector<std::string>>& rows, size_t maxRows = 4096,
                 size_t maxCells = 1024);
