/*
 * Checks that RecordsetFromData walks the rows of a recordset reply, finds a field by name
 * regardless of letter case, throws DataSetError once reading runs past the last row, and throws
 * ConvertError for a reply that holds no recordset.
 */
#include "common/recordset_from_data.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

TEST(RecordsetFromData, WalksTheRowsOfTheReply) {
  PacketBuilder b({{"f_spbm", FieldType::Text, 20}, {"f_jb", FieldType::Integer, 0}});
  for (int i = 1; i <= 2; ++i) {
    b.AddRow();
    b.SetText(0, "10" + std::to_string(i));
    b.SetInt(1, i);
  }
  const Variant reply(ComPtr<DispatchObject>(new Recordset(b.Build())));
  auto rs = RecordsetFromData(reply);
  std::string seen;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) seen += rs->Value("F_SPBM").AsText() + ";";
  EXPECT_EQ(seen, "101;102;");
  EXPECT_THROW(rs->Value(0), DataSetError);  // past the end
  EXPECT_THROW(RecordsetFromData(Variant("not a recordset")), ConvertError);
}

}  // namespace
}  // namespace zid
