/*
 * Gives typed access to value lists and turns them into tagged bytes and back. The At helpers
 * serve handlers that check arguments by position. ValuesFit is the sender's check, built on
 * EncodedSize, and belongs before WriteValues, which checks nothing itself. ReadValues applies the
 * count and text limits again on arrival and reports trouble through the reader. BodySize,
 * WriteValues and ReadValues describe one layout and must change together.
 */
#include "server/rooms/room_value.h"

#include "server/rooms/room_types.h"

namespace qr::rooms {
namespace {

template <class T>
const T* At(std::span<const RoomValue> values, std::size_t index) {
    // A missing index and a value of another type both give null. The pointer aims into the
    // caller's list and lasts only as long as that element.
    return index < values.size() ? std::get_if<T>(&values[index]) : nullptr;
}

// Bytes beyond the tag that one value takes on the wire.
std::size_t BodySize(const RoomValue& value) {
    // The 2 and 4 are the length prefixes that Text16 and Blob32 put before the content; if they
    // drift apart, EncodedSize no longer matches WriteValues.
    struct Size {
        std::size_t operator()(std::int32_t) const { return 4; }
        std::size_t operator()(float) const { return 4; }
        std::size_t operator()(const std::string& text) const { return 2 + text.size(); }
        std::size_t operator()(const Bytes& bytes) const { return 4 + bytes.size(); }
    };
    return std::visit(Size{}, value);
}

}  // namespace

const std::int32_t* IntAt(std::span<const RoomValue> values, std::size_t index) {
    return At<std::int32_t>(values, index);
}
const float* FloatAt(std::span<const RoomValue> values, std::size_t index) {
    return At<float>(values, index);
}
const std::string* TextAt(std::span<const RoomValue> values, std::size_t index) {
    return At<std::string>(values, index);
}
const Bytes* BytesAt(std::span<const RoomValue> values, std::size_t index) {
    return At<Bytes>(values, index);
}

std::size_t EncodedSize(std::span<const RoomValue> values) {
    // Starts at 1 for the count byte. An int32 and the text "abc" take 1 + (1 + 4) + (1 + 2 + 3) =
    // 12 bytes.
    std::size_t size = 1;
    for (const RoomValue& value : values)
        size += 1 + BodySize(value);
    return size;
}

bool ValuesFit(std::span<const RoomValue> values, std::size_t maxBytes) {
    if (values.size() > limits::values) return false;
    for (const RoomValue& value : values) {
        if (const auto* text = std::get_if<std::string>(&value); text && text->size() > limits::stringBytes) {
            return false;
        }
    }
    // Byte strings have no limit of their own, so this total is what bounds them. It also catches
    // lists of legal texts: eight of 4096 bytes encode to 1 + 8 * 4099 = 32793, past a 32768
    // limit.
    return EncodedSize(values) <= maxBytes;
}

void WriteValues(WireWriter& writer, std::span<const RoomValue> values) {
    // One byte holds the count, so the list must already be within limits::values.
    writer.U8(static_cast<std::uint8_t>(values.size()));
    for (const RoomValue& value : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            writer.U8(static_cast<std::uint8_t>(ValueTag::int32));
            writer.I32(*number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            writer.U8(static_cast<std::uint8_t>(ValueTag::float32));
            writer.F32(*real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            writer.U8(static_cast<std::uint8_t>(ValueTag::text));
            writer.Text16(*text);
        } else {
            // Only Bytes is left here; a fifth alternative in RoomValue would need its own branch,
            // or std::get throws.
            writer.U8(static_cast<std::uint8_t>(ValueTag::bytes));
            writer.Blob32(std::get<Bytes>(value));
        }
    }
}

RoomValues ReadValues(WireReader& reader) {
    const std::size_t count = reader.U8();
    RoomValues values;
    // Checked before reserve, so a count byte of 255 never sizes the list.
    if (count > limits::values) {
        reader.Fail();
        return values;
    }
    values.reserve(count);
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        switch (static_cast<ValueTag>(reader.U8())) {
            case ValueTag::int32:
                values.emplace_back(reader.I32());
                break;
            case ValueTag::float32:
                values.emplace_back(reader.F32());
                break;
            case ValueTag::text:
                values.emplace_back(reader.Text16(limits::stringBytes));
                break;
            // A byte string is bounded by the message it sits in; the reader checks what is left.
            case ValueTag::bytes:
                values.emplace_back(reader.Blob32(limits::packetBytes));
                break;
            default:
                reader.Fail();
                break;
        }
    }
    // After a failure this may be a partial list, so callers must ask the reader and not judge by
    // the list.
    return values;
}

}  // namespace qr::rooms
