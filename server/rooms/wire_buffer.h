// Little-endian readers and writers for the room wire format. The reader never touches a byte past the
// end: the first read that does not fit marks it failed, and every read after that yields zeros, so a
// decoder reads a whole message and checks Ok() once at the end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr::rooms {

class WireWriter {
  public:
    // Appends to `out`; the writer keeps a reference, so `out` must outlive it.
    explicit WireWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t value) { out_.push_back(value); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void U64(std::uint64_t value) { Little(value, 8); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // Length-prefixed texts and byte strings. A text longer than its prefix can count is cut to fit, so
    // the prefix always tells the truth.
    void Text8(std::string_view text) {
        text = text.substr(0, 0xFF);
        U8(static_cast<std::uint8_t>(text.size()));
        RawText(text);
    }
    void Text16(std::string_view text) {
        text = text.substr(0, 0xFFFF);
        U16(static_cast<std::uint16_t>(text.size()));
        RawText(text);
    }
    void Blob32(std::span<const std::uint8_t> bytes) {
        U32(static_cast<std::uint32_t>(bytes.size()));
        Raw(bytes);
    }

  private:
    void Little(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void RawText(std::string_view text) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        out_.insert(out_.end(), data, data + text.size());
    }

    std::vector<std::uint8_t>& out_;
};

class WireReader {
  public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && offset_ == bytes_.size(); }
    std::size_t Remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }
    // Marks the message malformed (a value out of range, found by the decoder).
    void Fail() { ok_ = false; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::uint64_t U64() { return Little(8); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }

    // The next `count` bytes as a view into the message; empty (and failed) when fewer are left.
    std::span<const std::uint8_t> Raw(std::size_t count) {
        if (!Take(count)) return {};
        return bytes_.subspan(offset_ - count, count);
    }
    // Everything not read yet.
    std::span<const std::uint8_t> Rest() { return Raw(Remaining()); }
    // Length-prefixed text; a length over `maxBytes` fails the message before anything is copied.
    std::string Text8(std::size_t maxBytes) { return TextOf(U8(), maxBytes); }
    std::string Text16(std::size_t maxBytes) { return TextOf(U16(), maxBytes); }
    std::vector<std::uint8_t> Blob32(std::size_t maxBytes) {
        const std::uint32_t length = U32();
        if (length > maxBytes) {
            Fail();
            return {};
        }
        const auto view = Raw(length);
        return {view.begin(), view.end()};
    }

  private:
    bool Take(std::size_t count) {
        if (!ok_ || count > bytes_.size() - offset_) {
            ok_ = false;
            return false;
        }
        offset_ += count;
        return true;
    }
    std::uint64_t Little(int count) {
        if (!Take(static_cast<std::size_t>(count))) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |=
                std::uint64_t{bytes_[offset_ - static_cast<std::size_t>(count) + static_cast<std::size_t>(i)]}
                << (8 * i);
        }
        return value;
    }
    std::string TextOf(std::size_t length, std::size_t maxBytes) {
        if (length > maxBytes) {
            Fail();
            return {};
        }
        const auto view = Raw(length);
        return {reinterpret_cast<const char*>(view.data()), view.size()};
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace qr::rooms
