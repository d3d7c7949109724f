// Base64 (RFC 4648, the standard alphabet with "=" padding) for binary data carried inside text: a
// picture inside a form field. Decoding is strict, since the text comes from the network: only the
// alphabet, padding only at the end and only where it belongs, no line breaks, no spaces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// Nothing when `text` is not exactly the encoding of some bytes (its length a multiple of 4).
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace qr
