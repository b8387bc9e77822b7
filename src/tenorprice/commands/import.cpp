// "导 入": goods and their price lines from a text file a buyer prepared, all in one goods
// request. The file is read and checked by rules/import_line.h; here the window asks its
// questions, sends the accepted lines with the chosen departments, appends what comes back
// and writes the file's prices into the new department lines.

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "dialogs/hint.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"
#include "protocol/requests.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/import_line.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// The cap handed to ReadWholeFile is 256 shifted left by 20, which is 268435456 bytes (256 MiB).
constexpr std::size_t kMaxImportFile = std::size_t{256} << 20;

// Returns the file as decoded text. A failed read and a failed decoding both become an Error that
// names the path, so the caller shows a single kind of failure.
std::string ReadImportFile(const std::string& path) {
  const FileContent file = ReadWholeFile(path, kMaxImportFile);
  if (file.status != FileContent::Status::Ok)
    throw Error("读取文件 " + path + " 时出错: " + file.error);
  try {
    return DecodeFileText(file.bytes).text;
  } catch (const ConvertError& e) {
    throw Error("读取文件 " + path + " 时出错: " + e.what());
  }
}

}  // namespace

// One record per chosen department, without goods or category: the server files each
// department under its category itself.
PacketPtr TFrmTenorPrice::ImportDepartments() {
  const TreeView& tree = *selectBM_->tnbm;
  cdsgetbm.EmptyDataSet();
  cdsgetbm.DisableControls();
  // Entry 0 of chosenDepts is skipped, so a size of 2 means one chosen department. A position with
  // no tree node adds no record.
  for (size_t i = 1; i < state_.chosenDepts.size(); ++i) {
    if (const TreeNode* node = tree.NodeAt(state_.chosenDepts[i])) {
      cdsgetbm.AppendRecord({Variant(0), Variant("0"), Variant(node->ImageIndex()),
                             Variant(TFrmSelectBM::NodeCode(*node)), Variant("0")});
    }
  }
  cdsgetbm.EnableControls();
  return cdsgetbm.Data();
}

// Gathers the non-empty cells of column col from row 1 down. A goods that appears on several rows
// counts once.
std::unordered_set<std::string> TFrmTenorPrice::GoodsKeysInBill(int col) const {
  std::unordered_set<std::string> keys;
  for (int r = 1; r < acg_sp->RowCount(); ++r) {
    if (const std::string& key = acg_sp->Cell(col, r); !key.empty()) keys.insert(key);
  }
  return keys;
}

// Departments are checked and packed before the file dialog opens, so a bill with none chosen
// never reaches the file. Cancelling the dialog ends the command with nothing changed.
void TFrmTenorPrice::btnimportClick() {
  if (!GoToEntryLine()) return;
  if (state_.chosenDepts.size() < 2) {
    Warn("请先选择部门!");
    return;
  }
  const PacketPtr depts = ImportDepartments();
  if (!OpenDialog1->Execute()) return;
  const std::string text = ReadImportFile(OpenDialog1->fileName);

  // One flag chooses both the grid column that marks goods already in the bill and the key name
  // sent in the request ("sphh" or "spbm").
  const bool byNumber = state_.importByGoodsNumber;
  std::optional<BusyWindow> busy;
  busy.emplace(this, "正在处理，请稍候...");
  const std::unordered_set<std::string> inBill =
      GoodsKeysInBill(byNumber ? sp::kNumber : sp::kCode);
  rules::ImportReader reader;
  reader.byGoodsNumber = byNumber;
  reader.inBill = [&inBill](std::string_view key) { return inBill.count(std::string(key)) > 0; };
  // The busy window is hidden before each message or question, so the modal box is not left behind
  // it.
  reader.refuse = [&](const std::string& message) {
    busy->Hide();
    Inform(message);
  };
  reader.askSkip = [&](const std::string& question) {
    busy->Hide();
    return Ask(question);
  };
  reader.progress = [&](std::size_t done, std::size_t total) {
    busy->Progress(static_cast<int>(done), static_cast<int>(total), "已读取 %n / %N 行");
  };
  const rules::ImportReading reading = rules::ReadImportText(text, reader);
  // A stopped reading sends nothing. The optional's destructor removes the busy window.
  if (reading.stopped) return;

  busy->Show();
  Variant data1(
      ImportRequest{bill::kBillType, byNumber ? "sphh" : "spbm", Context().operatorCode}.Text());
  // The goods packet and the departments travel in data2's slots. On failure the error text comes
  // back in data1, which is why data1 is shown.
  Variant data2 = bill::MakeImportArray();
  data2[bill::kGoodsSlot] = Variant(rules::ImportPacket(reading.lines, byNumber));
  data2[bill::kDeptLineSlot] = Variant(depts);
  if (!CallProc2(*Context().coordinator, CallProc2Code::ImportGoods, data1, data2)) {
    busy.reset();
    ShowCoorError(Handle(), data1, "取商品基本信息时出错！");
    return;
  }
  // Whatever happens from here, the lines that arrive are the bill's.
  state_.modified = true;
  // The row is captured before rows are appended, so the note and details shown at the end belong
  // to the line that was current.
  const int current = acg_sp->Row();
  const PacketPtr goods = bill::SlotPacket(data2, bill::kGoodsSlot);
  // A reply without a goods packet adds no goods rows, but its department lines and detail records
  // are still appended.
  if (goods) AppendGoodsRows(*goods);
  AppendDepartmentLines(bill::SlotPacket(data2, bill::kDeptLineSlot), LineMode::New);
  AppendDetailRecords(data2);
  ApplyImportPrices(reading.lines, goods, *busy);
  busy.reset();
  ShowLineNote(current);
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, current), current);
}

// The file's prices go into every department line of their goods; the special price is
// stored without tax, divided by 1 + the line's tax rate.
void TFrmTenorPrice::ApplyImportPrices(const std::vector<rules::ImportLine>& lines,
                                       const PacketPtr& goods, BusyWindow& busy) {
  // For a duplicated goods number, emplace keeps the first code found.
  std::unordered_map<std::string, std::string> codeOf;  // goods number -> goods code
  if (state_.importByGoodsNumber && goods) {
    // If either field is missing, FindField gives -1 and the map stays empty. Every line is then
    // skipped when importing by goods number.
    const int number = goods->FindField("f_sphh"), code = goods->FindField("f_spbm");
    for (size_t r = 0; number >= 0 && code >= 0 && r < goods->RowCount(); ++r)
      codeOf.emplace(goods->AsText(r, number), goods->AsText(r, code));
  }
  ClientDataSet& ds = cdslsdzb;
  Field &spbm = ds.FieldByName("f_spbm"), &jgfs = ds.FieldByName("f_jgfs"),
        &qssj = ds.FieldByName("f_qssj"), &jssj = ds.FieldByName("f_jssj"),
        &xlsl = ds.FieldByName("f_xlsl"), &xdsl = ds.FieldByName("f_xdsl"),
        &sdxl = ds.FieldByName("f_sdxl"), &xsdj = ds.FieldByName("f_xsxl_xsdj"),
        &xc = ds.FieldByName("f_xc"), &fmbz = ds.FieldByName("f_fmbz"),
        &tgj = ds.FieldByName("f_tgj"), &sl = ds.FieldByName("f_sl");
  ds.DisableControls();
  // Controls are enabled again on every exit, including an exception thrown from Edit or Post.
  struct Enable {
    ClientDataSet& ds;
    ~Enable() { ds.EnableControls(); }
  } enable{ds};
  const int total = static_cast<int>(lines.size());
  for (int i = 0; i < total; ++i) {
    busy.Progress(i + 1, total, "已写入价格 %n / %N");
    const rules::ImportLine& l = lines[static_cast<size_t>(i)];
    // A key-only line brings a goods but no prices, so nothing is written for it.
    if (l.priceMode == rules::kKeyOnly) continue;
    std::string code = l.key;
    if (state_.importByGoodsNumber) {
      const auto it = codeOf.find(l.key);
      if (it == codeOf.end()) continue;
      code = it->second;
    }
    // FindKey stops on the first record of the code. The loop then walks the run of records that
    // follow with that same code.
    if (!ds.FindKey({Variant(code)})) continue;
    for (; !ds.Eof() && spbm.AsString() == code; ds.Next()) {
      ds.Edit();
      jgfs.SetAsInteger(l.priceMode);
      qssj.SetAsString(l.startTime);
      jssj.SetAsString(l.endTime);
      xlsl.SetAsFloat(l.totalLimit);
      xdsl.SetAsFloat(l.perCustomerLimit);
      sdxl.SetAsFloat(l.perPeriodLimit);
      xsdj.SetAsFloat(l.limitedPrice);
      xc.SetAsInteger(l.cardCount);
      fmbz.SetAsInteger(l.negativeSale);
      // f_sl is a percentage. For a special price of 11.3 and f_sl of 13, the stored value is 11.3
      // / 1.13 = 10.
      tgj.SetAsFloat(l.specialPrice / (1 + sl.AsFloat() / 100));
      ds.Post();
    }
  }
}

}  // namespace zid
