#pragma once
// DataGrid: a grid over the records of a data source (a client data set, or a packet with a
// cursor), with columns (field, title, width, visible, tag), frozen columns, title and
// footer rows. Rows are records in the source's order; the current row is the source's
// current record. Renderers are told Layout (columns), Cells (-1: all records) when the
// records change, and Current when the cursor moves.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/control.h"
#include "platform/data_packet.h"

namespace zid {

// What a data grid needs of the data it shows.
class GridDataSource {
 public:
  virtual ~GridDataSource() = default;
  virtual int RecordCount() const = 0;
  virtual int CurrentRecord() const = 0;  // 0-based; -1 when there is none
  virtual void SetCurrentRecord(int record) = 0;
  virtual std::string CellText(int record, std::string_view field) const = 0;
  virtual bool IsNull(int record, std::string_view field) const = 0;
  // Whether the field holds text (decides quoting in query conditions); unknown: true.
  virtual bool IsStringField(std::string_view field) const = 0;
  // `changed(true)` when the records change, `changed(false)` when the cursor moves.
  virtual int Listen(std::function<void(bool dataChanged)> changed) = 0;
  virtual void Unlisten(int id) = 0;
};

// A data source over one packet with a cursor: the read-only record lists of the dialogs.
class PacketSource : public GridDataSource {
 public:
  PacketSource() = default;
  explicit PacketSource(PacketPtr packet) { SetData(std::move(packet)); }
  void SetData(PacketPtr packet);
  const PacketPtr& Data() const { return packet_; }
  // Text of a field of the current record ("" when there is none).
  std::string FieldText(std::string_view field) const;
  bool FieldIsNull(std::string_view field) const;

  int RecordCount() const override;
  int CurrentRecord() const override { return current_; }
  void SetCurrentRecord(int record) override;
  std::string CellText(int record, std::string_view field) const override;
  bool IsNull(int record, std::string_view field) const override;
  bool IsStringField(std::string_view field) const override;
  int Listen(std::function<void(bool)> changed) override;
  void Unlisten(int id) override;

 private:
  void Tell(bool dataChanged);
  PacketPtr packet_;
  int current_ = -1;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
  int nextId_ = 1;
};

struct DataColumn {
  std::string fieldName;
  std::string title;
  int width = 64;
  bool visible = true;
  int tag = 0;  // 1: never offered in the column chooser and always hidden
  TextAlign alignment = TextAlign::Left;
};

class DataGrid : public Control {
 public:
  explicit DataGrid(std::string name) : Control(std::move(name)) {}
  ~DataGrid() override;
  const char* Kind() const override { return "DataGrid"; }
  bool CanFocus() const override { return true; }

  GridDataSource* DataSource() const { return source_; }
  // Not owned: the source must outlive the grid, or be detached (nullptr) first.
  void SetDataSource(GridDataSource* source);

  const std::vector<DataColumn>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const DataColumn& Column(int i) const { return columns_.at(static_cast<size_t>(i)); }
  DataColumn& AddColumn(std::string fieldName, std::string title, int width = 64);
  void SetColumns(std::vector<DataColumn> columns);
  void SetColumnVisible(int i, bool visible);
  void SetColumnWidth(int i, int width);
  // Index of the column showing that field (letter case ignored), or -1.
  int FindColumn(std::string_view fieldName) const;

  int FrozenCols() const { return frozenCols_; }
  void SetFrozenCols(int n) { Assign(frozenCols_, n, Prop::Layout); }
  int FooterRowCount() const { return footerRows_; }
  void SetFooterRowCount(int n) { Assign(footerRows_, n, Prop::Layout); }
  Color FooterColor() const { return footerColor_; }
  void SetFooterColor(Color c) { Assign(footerColor_, c, Prop::Style); }
  Color TitleColor() const { return titleColor_; }
  void SetTitleColor(Color c) { Assign(titleColor_, c, Prop::Style); }
  // Drawing and behaviour options a renderer follows.
  bool showTitles = true, rowLines = true, colLines = true, rowSelect = false, columnResize = true,
       allowEditing = false;

  int RowCount() const { return source_ ? source_->RecordCount() : 0; }
  std::string CellText(int row, int col) const;
  int CurrentRow() const { return source_ ? source_->CurrentRecord() : -1; }

  // The user clicks a record row (moves the source's cursor) / double-clicks it.
  virtual bool UserClickRow(int row);
  virtual bool UserDblClickRow(int row);

 protected:
  // Up, Down, Home and End move the source's cursor, as a click on that row would.
  void DefaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  GridDataSource* source_ = nullptr;
  int listenId_ = 0;
  std::vector<DataColumn> columns_;
  int frozenCols_ = 0;
  int footerRows_ = 0;
  Color footerColor_ = clDefault;
  Color titleColor_ = clDefault;
};

}  // namespace zid
