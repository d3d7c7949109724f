/*
 * Parses a JSON text into a tree of JsonValue by recursive descent, or gives nullopt and an error
 * text. ParseJson checks the size and hands over to a Reader, whose Value picks a method by the
 * next character; Object and Array call Value again for their contents. The methods share one read
 * position, and a failure ends the whole parse because the callers pass it on at once. Numbers are
 * checked but kept as text, so converting them is left to the user of the value.
 */
#include "game/services/json_reader.h"

#include <cstdint>

namespace qr {

namespace {

// Each parsing method starts with at_ on the first character of its item and, on success, leaves
// it just past the last; spaces around an item are the caller's to skip. The text, limits and
// error are held by view and reference, so they must outlive the Reader.
class Reader {
  public:
    Reader(std::string_view text, const JsonLimits& limits, std::string& error)
        : text_(text), limits_(limits), error_(error) {}

    std::optional<JsonValue> Document() {
        JsonValue value;
        SkipSpace();
        if (!Value(value, 0)) return std::nullopt;
        SkipSpace();
        // Rejects a second value: "1 2" fails at byte 2.
        if (at_ != text_.size()) return Fail("text after the value");
        return value;
    }

  private:
    // Keeps the first message; ParseJson must therefore clear the error before reading.
    std::nullopt_t Fail(const char* what) {
        if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(at_);
        return std::nullopt;
    }
    bool Failed(const char* what) {
        Fail(what);
        return false;
    }
    bool More() const { return at_ < text_.size(); }
    // The end of the text reads as '\0', which matches no expected character, so callers need no
    // separate end test.
    char Peek() const { return More() ? text_[at_] : '\0'; }
    void SkipSpace() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++at_;
    }
    // Checks only the word itself: in "truex" the x is left for the caller, which refuses it.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return Failed("not a JSON value");
        at_ += word.size();
        return true;
    }

    bool Value(JsonValue& out, int depth) {
        // The outermost value has depth 0 and scalars count too: with maxDepth 2, "[[1]]" passes
        // and "[[[1]]]" fails at the 1. The limit also bounds the recursion on the stack.
        if (depth > limits_.maxDepth) return Failed("nested too deeply");
        switch (Peek()) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"':
                out.kind = JsonValue::Kind::string;
                return String(out.text);
            case 't':
                out.kind = JsonValue::Kind::boolean;
                out.boolean = true;
                return Literal("true");
            case 'f':
                out.kind = JsonValue::Kind::boolean;
                return Literal("false");
            case 'n':
                out.kind = JsonValue::Kind::null;
                return Literal("null");
            default:
                return Number(out);
        }
    }

    bool Object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::object;
        ++at_;
        SkipSpace();
        // The empty object is settled before the loop, so a '}' after a comma is refused as a
        // missing key.
        if (Peek() == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') return Failed("an object key must be a string");
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (Peek() != ':') return Failed("':' expected");
            ++at_;
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // keys and values stay the same length, so an index pairs them. A repeated key is
            // stored again, and Find returns the first.
            out.keys.push_back(std::move(key));
            out.values.push_back(std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == '}') {
                ++at_;
                return true;
            }
            return Failed("',' or '}' expected");
        }
    }

    bool Array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::array;
        ++at_;
        SkipSpace();
        if (Peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue value;
            // After a comma a ']' gets here and fails as no JSON value, so "[1,]" is refused.
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == ']') {
                ++at_;
                return true;
            }
            return Failed("',' or ']' expected");
        }
    }

    bool Hex4(std::uint32_t& out) {
        out = 0;
        // Shifts in four bits a digit: "00e9" gives 0xE9. On failure at_ is still on the bad
        // character.
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = Peek();
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Failed("bad \\u escape");
        }
        return true;
    }

    // Takes one to four bytes by the size of c: 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
    // 0xA9. String has refused lone surrogates before this.
    static void AppendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool String(std::string& out) {
        ++at_;  // the opening quote
        while (More()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Failed("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = Peek();
            ++at_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t c1 = 0;
                    if (!Hex4(c1)) return false;
                    if (c1 >= 0xD800 && c1 <= 0xDBFF) {
                        std::uint32_t c2 = 0;
                        if (text_.substr(at_, 2) != "\\u") return Failed("a lone surrogate");
                        at_ += 2;
                        if (!Hex4(c2)) return false;
                        if (c2 < 0xDC00 || c2 > 0xDFFF) return Failed("a lone surrogate");
                        // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                    } else if (c1 >= 0xDC00 && c1 <= 0xDFFF) {
                        return Failed("a lone surrogate");
                    }
                    AppendUtf8(out, c1);
                    break;
                }
                default:
                    return Failed("bad escape");
            }
        }
        return Failed("unterminated string");
    }

    bool Number(JsonValue& out) {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (More() && Peek() >= '0' && Peek() <= '9')
                ++at_;
            return at_ > from;
        };
        if (Peek() == '-') ++at_;
        // A leading 0 stands alone: "012" yields 0 here and the caller refuses the "12" left over.
        if (Peek() == '0') {
            ++at_;
        } else if (!digits()) {
            return Failed("not a JSON value");
        }
        if (Peek() == '.') {
            ++at_;
            if (!digits()) return Failed("a digit must follow '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') ++at_;
            if (!digits()) return Failed("a digit must follow the exponent");
        }
        out.kind = JsonValue::Kind::number;
        out.text = std::string(text_.substr(start, at_ - start));
        return true;
    }

    std::string_view text_;
    const JsonLimits& limits_;
    std::string& error_;
    std::size_t at_ = 0;
};

}  // namespace

// Null when this is no object or lacks the key. The pointer leads into this value, so it holds
// only while the value lives unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
    error.clear();
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    return Reader(text, limits, error).Document();
}

}  // namespace qr
