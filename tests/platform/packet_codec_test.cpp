#include "platform/packet_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/errors.h"

namespace zid {
namespace {

PacketPtr SamplePacket() {
  PacketBuilder b({{"f_spbm", FieldType::Text, 20},
                   {"f_bmmc", FieldType::Text, 20},
                   {"f_djbz", FieldType::Memo, 0},
                   {"f_plxh", FieldType::Integer, 0},
                   {"f_djh64", FieldType::LargeInt, 0},
                   {"f_xsdj", FieldType::Float, 0}});
  b.AddRow();
  b.SetText(0, "100100123");
  b.SetText(1, "第一百货门店");
  b.SetText(2, std::string(300, 'x'));
  b.SetInt(3, -7);
  b.SetInt(4, 9000000001);
  b.SetFloat(5, 12.35);
  b.AddRow();  // all null
  b.AddRow();
  b.SetText(0, "");
  b.SetInt(3, 2147483647);
  b.SetFloat(5, -0.5);
  return b.Build();
}

void ExpectSamePacket(const DataPacket& a, const DataPacket& b) {
  ASSERT_EQ(a.Fields(), b.Fields());
  ASSERT_EQ(a.RowCount(), b.RowCount());
  for (size_t r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.FieldCount(); ++c) {
      EXPECT_EQ(a.IsNull(r, c), b.IsNull(r, c)) << r << "," << c;
      EXPECT_TRUE(a.Value(r, c) == b.Value(r, c)) << r << "," << c;
    }
}

TEST(PacketCodec, RoundTripsEveryFieldTypeAndNulls) {
  const auto p = SamplePacket();
  const auto back = DecodePacket(EncodePacket(*p));
  ExpectSamePacket(*p, *back);
  EXPECT_FALSE(back->IsNull(2, 0));  // an empty text is not null
  EXPECT_TRUE(back->IsNull(1, 0));
}

TEST(PacketCodec, RoundTripsBillArrayVariant) {
  Variant bill = Variant::MakeArray(0, 10);
  bill[1] = Variant(SamplePacket());
  bill[6] = Variant(DataPacket::Empty({{"f_bmbm", FieldType::Text, 20}}));
  bill[0] = Variant::TextArray({"保存单据时出错！", "第二行"});
  bill[2] = Variant::Null();
  bill[3] = Variant(true);
  bill[4] = Variant(std::int64_t{1} << 40);
  const Variant back = DecodeVariant(EncodeVariant(bill));
  ASSERT_TRUE(back.IsArray());
  EXPECT_EQ(back.Array().lowBound, 0);
  EXPECT_EQ(back.Array().HighBound(), 10);
  EXPECT_TRUE(back[5].IsEmpty());
  EXPECT_TRUE(back[2].IsNull());
  EXPECT_EQ(back[0][1].AsText(), "第二行");
  EXPECT_EQ(back[4].AsInt(), std::int64_t{1} << 40);
  ExpectSamePacket(*bill[1].Packet(), *back[1].Packet());
  EXPECT_EQ(back[6].Packet()->RowCount(), 0u);
}

TEST(PacketCodec, EveryTruncationIsRejected) {
  Variant bill = Variant::MakeArray(0, 2);
  bill[1] = Variant(SamplePacket());
  const std::string bytes = EncodeVariant(bill);
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(DecodeVariant(std::string_view(bytes).substr(0, n)), FormatError) << n;
  const std::string packet = EncodePacket(*SamplePacket());
  for (size_t n = 0; n < packet.size(); ++n)
    EXPECT_THROW(DecodePacket(std::string_view(packet).substr(0, n)), FormatError) << n;
}

TEST(PacketCodec, CorruptBytesNeverCrash) {
  Variant bill = Variant::MakeArray(0, 2);
  bill[1] = Variant(SamplePacket());
  const std::string good = EncodeVariant(bill);
  std::mt19937 rng(1234);
  for (int i = 0; i < 3000; ++i) {
    std::string bad = good;
    for (int k = 0; k < 1 + i % 4; ++k) bad[rng() % bad.size()] = static_cast<char>(rng() & 0xff);
    try {
      (void)DecodeVariant(bad);
    } catch (const FormatError&) {
    }
  }
}

TEST(PacketCodec, RejectsForgedHeadersWithMessage) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge array count", std::string("\x94\xa4ZIDP\x01\xdd\xff\xff\xff\xff", 11)},
      {"wrong magic", std::string("\x94\xa4XXXX\x01\x90\x90", 9)},
      {"future version", std::string("\x94\xa4ZIDP\x02\x90\x90", 9)},
      {"unknown field type", std::string("\x94\xa4ZIDP\x01\x91\x93\xa1x\x09\x14\x90", 13)},
      {"trailing bytes", std::string("\x94\xa4ZIDP\x01\x90\x90\x00", 10)},
  };
  for (const auto& c : cases) {
    try {
      DecodePacket(c.bytes);
      ADD_FAILURE() << c.name;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("数据包格式错误"), std::string::npos) << c.name;
    }
  }
  EXPECT_NO_THROW(DecodePacket(std::string("\x94\xa4ZIDP\x01\x90\x90", 9)));
}

}  // namespace
}  // namespace zid
