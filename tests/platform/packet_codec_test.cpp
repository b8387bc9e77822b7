/*
 * Round-trips data packets and variant arrays through the binary codec and checks that the
 * decoders reject bad input with FormatError. SamplePacket builds one packet with every field
 * type, an all-null row and an empty text. ExpectSamePacket compares fields, row counts, null
 * flags and values cell by cell. Further tests cut the encoding at every length, overwrite random
 * bytes, and feed hand-made headers and the fixext forms written by other encoders, matching each
 * refusal against its expected message.
 */
#include "platform/packet_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/errors.h"

namespace zid {
namespace {

// Setters write to the row added last, and a cell never set stays null. Row 1 is therefore all
// null, and row 2 has nulls in the three fields it leaves alone.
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
  // A 300-character memo, a value above 2^32 and 2147483647, the largest 32-bit int, push sizes
  // past small limits.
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
  // MakeArray(0, 10) gives eleven slots, indexes 0 to 10. Slots never assigned stay empty, and
  // decoding must keep empty apart from an explicit Null, as slots 5 and 2 check.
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

// Every prefix shorter than the whole encoding, from zero bytes up, must throw FormatError, so no
// partial input decodes as a shorter valid value.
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

// Each try overwrites one to four random bytes. Only a normal return or a FormatError is allowed,
// so any other exception or a crash fails the test. The fixed seed repeats the same corruptions on
// every run.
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
  // ADD_FAILURE runs only when decoding did not throw, and the thrown message must contain the
  // codec's format-error text.
  for (const auto& c : cases) {
    try {
      DecodePacket(c.bytes);
      ADD_FAILURE() << c.name;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("数据包格式错误"), std::string::npos) << c.name;
    }
  }
  // The well-formed header the forged cases start from decodes without error, so each of them
  // fails on its own change.
  EXPECT_NO_THROW(DecodePacket(std::string("\x94\xa4ZIDP\x01\x90\x90", 9)));
}

// Other encoders write an ext whose payload is 1, 2, 4, 8 or 16 bytes in its fixext form.
TEST(PacketCodec, ReadsTheFixextFormsOfOtherEncoders) {
  // Turns hex text into bytes two characters at a time; a trailing odd character is ignored.
  auto bytes = [](std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
  };
  const Variant nil = DecodeVariant(bytes("d602920091c0"));  // [0,[nil]], 4 bytes
  ASSERT_TRUE(nil.IsArray());
  EXPECT_EQ(nil.Array().lowBound, 0);
  ASSERT_EQ(nil.Array().items.size(), 1u);
  EXPECT_TRUE(nil[0].IsNull());
  const Variant five = DecodeVariant(bytes("d7029200950102030405"));  // 8 bytes
  ASSERT_EQ(five.Array().items.size(), 5u);
  EXPECT_EQ(five[4].AsInt(), 5);
  const Variant text = DecodeVariant(bytes("d802920091ac6162636465666768696a6b6c"));  // 16 bytes
  EXPECT_EQ(text[0].AsText(), "abcdefghijkl");
  // A packet payload in the same form decodes to a packet variant, and its first cell reads back
  // as text through AsText.
  const Variant packet = DecodeVariant(bytes("d80394a45a494450019193a1610300919105"));
  ASSERT_TRUE(packet.IsPacket());
  EXPECT_EQ(packet.Packet()->Fields()[0].name, "a");
  EXPECT_EQ(packet.Packet()->AsText(0, 0), "5");

  // The same checks as the ext8 form: known types only, the payload wholly used, no overrun.
  const struct {
    const char* hex;
    const char* message;
  } refused[] = {
      {"d40100", "多余的数据"},            // an empty value carries no payload
      {"d509920090", "未知的扩展类型 9"},  // fixext2, unknown type
      {"d6029200", "数据意外结束"},        // fixext4 cut short
      {"d602920090c0", "多余的数据"},      // [0,[]] and a stray nil in the payload
      {"c1", "不支持的类型标记 0xc1"},
      {"d9", "数据意外结束"},
      {"de0000", "不支持的类型标记 0xde"},  // a map
  };
  // Each refused input must throw FormatError with the listed text in its message; a decode that
  // returns counts as a failure.
  for (const auto& c : refused) {
    try {
      DecodeVariant(bytes(c.hex));
      ADD_FAILURE() << c.hex;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.hex << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace zid
