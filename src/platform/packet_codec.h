#pragma once
// Byte encoding of data packets and variants for files and the wire: MessagePack,
// laid out as docs/datapacket.md describes (format version 1). Decoding checks every
// length against the input and raises FormatError on truncated or malformed bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid {

inline constexpr std::uint32_t kPacketFormatVersion = 1;

std::string EncodePacket(const DataPacket& packet);
PacketPtr DecodePacket(std::string_view bytes);

// Variants of any kind but dispatch objects (which cannot leave the process).
std::string EncodeVariant(const Variant& value);
Variant DecodeVariant(std::string_view bytes);

}  // namespace zid
