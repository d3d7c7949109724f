// The values a room RPC, an instantiation or an object-state update carries: whole numbers, floats,
// texts and byte strings, written as a count and then one tagged item each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "server/rooms/wire_buffer.h"

namespace qr::rooms {

using Bytes = std::vector<std::uint8_t>;
using RoomValue = std::variant<std::int32_t, float, std::string, Bytes>;
using RoomValues = std::vector<RoomValue>;

// The tag byte in front of each value on the wire.
enum class ValueTag : std::uint8_t { int32 = 1, float32 = 2, text = 3, bytes = 4 };

// The typed reads a handler wants: the value at `index` when it exists and has that type, else null.
const std::int32_t* IntAt(std::span<const RoomValue> values, std::size_t index);
const float* FloatAt(std::span<const RoomValue> values, std::size_t index);
const std::string* TextAt(std::span<const RoomValue> values, std::size_t index);
const Bytes* BytesAt(std::span<const RoomValue> values, std::size_t index);

// True when the values fit the wire: at most limits::values of them, texts of at most limits::stringBytes,
// and `maxBytes` for all of them encoded.
bool ValuesFit(std::span<const RoomValue> values, std::size_t maxBytes);
// Encoded size of the values (count byte included).
std::size_t EncodedSize(std::span<const RoomValue> values);

void WriteValues(WireWriter& writer, std::span<const RoomValue> values);
// Reads a value list; marks the reader failed on an unknown tag or a length past the limits.
RoomValues ReadValues(WireReader& reader);

}  // namespace qr::rooms
