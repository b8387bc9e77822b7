// The packet and variant decoder: any bytes (from a file or the wire) either decode or raise
// FormatError; what decodes encodes again to bytes that decode to the same.

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/packet_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zid;
  const std::string_view bytes = fuzz::Text(data, size);
  try {
    const PacketPtr p = DecodePacket(bytes);
    const std::string once = EncodePacket(*p);
    fuzz::Require(EncodePacket(*DecodePacket(once)) == once, "a packet re-encodes the same");
    for (size_t r = 0; r < p->RowCount(); ++r)
      for (int f = 0; f < p->FieldCount(); ++f) (void)p->AsText(r, f);
  } catch (const FormatError&) {
  }
  try {
    const Variant v = DecodeVariant(bytes);
    const std::string once = EncodeVariant(v);
    fuzz::Require(EncodeVariant(DecodeVariant(once)) == once, "a variant re-encodes the same");
  } catch (const FormatError&) {
  }
  return 0;
}
