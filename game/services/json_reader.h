// A small, strict JSON reader for the few JSON replies the game reads (the friends' scores). The text comes
// from the network, so it is bounded: a size cap, a nesting cap, and anything that is not JSON is an error,
// never a guess. Numbers keep their literal text, so a whole number is read exactly however large.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    std::string text;              // a string's value, or a number's literal text
    std::vector<JsonValue> items;  // an array's values
    // An object's members in the order written: keys[i] names values[i]. (Two lists, since a value holding
    // pairs of its own incomplete type is not portable.)
    std::vector<std::string> keys;
    std::vector<JsonValue> values;

    bool Is(Kind k) const { return kind == k; }
    // The member named `key` of an object (the first, if written twice); null for anything else.
    const JsonValue* Find(std::string_view key) const;
};

struct JsonLimits {
    std::size_t maxBytes = std::size_t{256} * 1024;
    int maxDepth = 16;
};

// The value the whole text holds (white space around it allowed), or nothing with `error` set.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits = {});

}  // namespace qr
