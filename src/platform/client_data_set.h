#pragma once
// ClientDataSet: the in-memory table every window works on. Typed fields (persistent ones
// defined with AddField, or taken from the loaded packet), a cursor, editing through a
// record buffer, named indexes kept up to date on every change, key search and locate,
// and change notification for the grids that show it.
//
// Costs, n records: navigation O(1); RecNo and SetRecNo O(log n); FindKey, Post and Delete
// O(log n) per defined index; Locate O(log n + matches skipped) when its fields lead the
// active index, O(n) otherwise; SetData O(n) per index for input already in its order,
// O(n log n) otherwise.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data_packet.h"
#include "platform/data_set_index.h"
#include "platform/field.h"
#include "platform/record_store.h"
#include "platform/variant.h"

namespace zid {

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class DataSetEventKind {
  DataChanged,   // records or their order changed: load, empty, post, delete, index switch
  RecordMoved,   // the cursor moved
  StateChanged,  // Browse / Edit / Insert / Inactive
  FieldChanged,  // a field of the edit buffer was set; `field` is its index
};

struct DataSetEvent {
  DataSetEventKind kind = DataSetEventKind::DataChanged;
  int field = -1;
};

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // a text value matches the start of the field
};

// Identifies a record for as long as it exists, across inserts and deletes of others.
struct Bookmark {
  std::uint32_t slot = RecordStore::kNoSlot;
  std::uint32_t generation = 0;
  std::uint64_t load = 0;  // which load of the data set it belongs to
  bool operator==(const Bookmark&) const = default;
};

class ClientDataSet {
 public:
  explicit ClientDataSet(std::string name = {});
  ~ClientDataSet();
  ClientDataSet(const ClientDataSet&) = delete;
  ClientDataSet& operator=(const ClientDataSet&) = delete;

  const std::string& Name() const { return name_; }

  // --- structure and data
  // Defines a persistent field; only while the data set is closed.
  Field& AddField(std::string name, FieldType type, int size = 20);
  // Opens the data set empty with the persistent fields.
  void CreateDataSet();
  // Replaces all records with the packet's. Without persistent fields the data set takes
  // the packet's structure; with them, packet fields bind by name (letter case ignored),
  // persistent fields the packet lacks stay null and further packet fields are added.
  // Empty or null data empties the data set. Nothing changes when the load fails.
  void SetData(PacketPtr packet);
  void SetData(const Variant& data);
  // All records in the current order.
  PacketPtr Data() const;
  void EmptyDataSet();
  void Close();
  bool Active() const { return active_; }

  // --- fields
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field& Fields(int index);
  Field& FieldByName(std::string_view name);  // letter case ignored; DataSetError if missing
  Field* FindField(std::string_view name);    // nullptr if missing
  const std::vector<FieldDef>& FieldDefs() const { return defs_; }

  // --- cursor
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  std::size_t RecordCount() const { return natural_.Tree().Size(); }
  // 1-based position of the current record in the current order, 0 when there is none
  // (empty, or a record being inserted). O(log n).
  std::size_t RecNo() const;
  void SetRecNo(std::size_t recNo);
  Bookmark GetBookmark() const;
  bool BookmarkValid(const Bookmark& b) const;
  void GotoBookmark(const Bookmark& b);  // DataSetError when the record is gone

  // --- editing
  DataSetState State() const { return state_; }
  bool Modified() const { return modified_; }
  void Append();
  void Insert();  // before the current record in insertion order
  void Edit();
  void Post();
  void Cancel();
  // Deletes the current record; the cursor goes to the following record, or to the
  // previous one (with Eof set) when the deleted record was the last.
  void Delete();
  // Append, set the first values.size() fields in order, Post.
  void AppendRecord(const std::vector<Variant>& values);

  // --- indexes and search
  void AddIndex(std::string name, std::string_view fields, IndexOptions options = {});
  void DeleteIndex(std::string_view name);
  // "" is insertion order. The cursor stays on its record.
  void SetIndexName(std::string_view name);
  const std::string& IndexName() const;
  // An unnamed ascending index on the fields, made active; "" returns to insertion order.
  void SetIndexFieldNames(std::string_view fields);
  std::string IndexFieldNames() const;
  // On the active index: the first record whose leading key fields equal the values.
  bool FindKey(std::initializer_list<Variant> values);
  bool FindKey(const std::vector<Variant>& values);
  // The first record in the current order whose fields ("f_a;f_b") match the values.
  bool Locate(std::string_view fields, std::initializer_list<Variant> values,
              LocateOptions options = {});
  bool Locate(std::string_view fields, const std::vector<Variant>& values,
              LocateOptions options = {});
  // One value, or an array of values.
  bool Locate(std::string_view fields, const Variant& value, LocateOptions options = {});

  // --- change notification
  int AddListener(std::function<void(const DataSetEvent&)> listener);
  void RemoveListener(int id);
  // Nesting; while disabled no event is sent, and enabling again sends one DataChanged.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

 private:
  friend class Field;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
  };

  // Insertion-order labels are spaced so that Insert finds room between two neighbours
  // without renumbering (about 32 inserts at one spot before a renumbering pass).
  static constexpr std::uint64_t kLabelGap = std::uint64_t{1} << 32;

  [[noreturn]] void Fail(const std::string& message) const;
  void CheckActive() const;
  void CheckBrowseMode();
  void CancelPending();
  // Slot that field reads see; kNoSlot when there is no current record.
  std::uint32_t ReadSlot() const;
  // Slot that field writes go to; raises unless editing.
  std::uint32_t WriteSlot(const Field& f) const;
  void FieldWritten(const Field& f);

  void RebuildFields(const std::vector<FieldDef>& defs);
  void ResetRecords(RecordStore store, const std::vector<std::uint32_t>& insertion,
                    const std::vector<std::uint32_t>* activeOrder);
  std::vector<DataSetIndex*> Orders();
  std::vector<std::uint32_t> InsertionOrder() const;
  void BuildIndex(DataSetIndex& index);
  DataSetIndex* FindIndex(std::string_view name) const;
  void Activate(DataSetIndex* index);

  RecordTree::Cursor CurrentPos() const;
  void MoveTo(RecordTree::Cursor pos, bool bof, bool eof);
  void SetState(DataSetState s);
  std::uint64_t AppendLabel();
  std::uint64_t LabelBefore(std::uint32_t slot);
  void Relabel();
  void BeginInsert(std::uint32_t before);
  bool LocateOnIndex(const std::vector<KeyPart>& parts, const std::vector<KeyValue>& key,
                     LocateOptions options, bool& found);
  void Notify(DataSetEventKind kind, int field = -1);

  std::string name_;
  bool active_ = false;
  DataSetState state_ = DataSetState::Inactive;

  std::vector<FieldDef> persistentDefs_;
  std::vector<FieldDef> defs_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::unordered_map<std::string, int, NameHash, NameEqual> byName_;

  RecordStore store_;
  DataSetIndex natural_{"", {}, {}};
  std::vector<std::unique_ptr<DataSetIndex>> indexes_;
  std::unique_ptr<DataSetIndex> fieldIndex_;  // from SetIndexFieldNames
  DataSetIndex* activeIndex_ = &natural_;
  std::uint64_t nextLabel_ = 0;
  std::uint64_t load_ = 0;  // counts loads, so old bookmarks never match new records

  // Cursor: the current record and its cached place in the active tree.
  std::uint32_t cur_ = RecordStore::kNoSlot;
  mutable RecordTree::Cursor curPos_;
  mutable std::uint64_t curVersion_ = ~std::uint64_t{0};
  mutable const RecordTree* curTree_ = nullptr;
  bool bof_ = true;
  bool eof_ = true;

  // Edit buffer.
  std::uint32_t buf_ = RecordStore::kNoSlot;
  std::uint32_t insertBefore_ = RecordStore::kNoSlot;
  std::uint32_t savedCur_ = RecordStore::kNoSlot;
  bool modified_ = false;

  struct Listener {
    int id;
    std::shared_ptr<std::function<void(const DataSetEvent&)>> fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  int disableCount_ = 0;
};

}  // namespace zid
