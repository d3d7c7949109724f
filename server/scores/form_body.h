// Decoding of application/x-www-form-urlencoded request bodies, the only body the score endpoints take.
// The body comes from anyone on the network, so the decoder is strict and bounded: a field count and a
// size cap, no repeated keys (a second `score` must not silently win), and broken percent escapes are
// errors rather than guesses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.h"

namespace qr::server {

struct FormLimits {
    // Larger bodies are refused before they are decoded; the game's largest form is well under 1 KB.
    std::size_t maxBodyBytes = 4096;
    std::size_t maxFields = 16;
};

struct FormField {
    std::string key;
    std::string value;
};

// The decoded fields of one form, in the order they came.
class FormBody {
  public:
    // Parses "a=1&b=x+y&c=%3B". Empty pieces ("a=1&&b=2") are skipped; a piece without "=" is a key with
    // an empty value. Keys and values may hold any byte once decoded (callers clean what they keep).
    static Result<FormBody> Parse(std::string_view body, const FormLimits& limits = {});

    // The value of `key`, or nothing when the form does not have it.
    std::optional<std::string_view> Find(std::string_view key) const;
    const std::vector<FormField>& Fields() const { return fields_; }

  private:
    std::vector<FormField> fields_;
};

// Decodes one percent-encoded key or value ("+" is a space). Nothing when an escape is cut short or is
// not two hex digits.
std::optional<std::string> DecodeFormComponent(std::string_view text);

}  // namespace qr::server
