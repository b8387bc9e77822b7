/*
 * Checks Variant's conversions, its bounded arrays and their copy behaviour. Empty and Null
 * convert to empty text and zero, and empty text reads as 0.0. Non-numeric text, and an array
 * converted to text, throw ConvertError. Arrays keep their low and high bounds, unassigned slots
 * stay empty, and indexing past the high bound throws. After a copy, writing to one array leaves
 * the other unchanged.
 */
#include "platform/variant.h"

#include <gtest/gtest.h>

#include "platform/data_packet.h"
#include "platform/errors.h"

namespace zid {
namespace {

TEST(Variant, ConvertsWithModuleRules) {
  EXPECT_EQ(Variant().AsText(), "");
  EXPECT_EQ(Variant::Null().AsInt(), 0);
  EXPECT_EQ(Variant(12.5).AsText(), "12.5");
  EXPECT_EQ(Variant(std::int64_t{9000000001}).AsText(), "9000000001");
  EXPECT_EQ(Variant("42").AsInt(), 42);
  EXPECT_DOUBLE_EQ(Variant("3.5").AsFloat(), 3.5);
  EXPECT_EQ(Variant("").AsFloat(), 0);
  EXPECT_THROW(Variant("abc").AsFloat(), ConvertError);
  EXPECT_THROW(Variant::MakeArray(0, 1).AsText(), ConvertError);
}

TEST(Variant, BillArrayHasBoundsAndEmptySlots) {
  Variant bill = Variant::MakeArray(0, 10);
  EXPECT_EQ(bill.Array().lowBound, 0);
  EXPECT_EQ(bill.Array().HighBound(), 10);
  bill[6] = Variant(DataPacket::Empty({{"f_spbm", FieldType::Text, 20}}));
  EXPECT_TRUE(bill[5].IsEmpty());
  EXPECT_TRUE(bill[6].IsPacket());
  EXPECT_THROW(bill[11], ConvertError);
}

TEST(Variant, ArraysCopyOnWrite) {
  Variant a = Variant::TextArray({"x", "y"});
  Variant b = a;
  b[1] = Variant("changed");
  EXPECT_EQ(a[1].AsText(), "y");
  EXPECT_EQ(b[1].AsText(), "changed");
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace zid
