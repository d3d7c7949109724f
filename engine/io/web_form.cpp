/*
 * Builds the form body by joining the fields with separators, passing each key and value through
 * AppendFormEncoded so that the only bare & and = are the ones Encode writes.
 */
#include "engine/io/web_form.h"

namespace qr {

WebForm& WebForm::Add(std::string key, std::string value) {
    fields_.push_back({std::move(key), std::move(value)});
    return *this;
}

WebForm& WebForm::Add(std::string key, long long value) {
    return Add(std::move(key), std::to_string(value));
}

std::string WebForm::Encode() const {
    std::string body;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const WebFormField& field = fields_[i];
        if (i > 0) body += '&';
        AppendFormEncoded(body, field.key);
        body += '=';
        AppendFormEncoded(body, field.value);
    }
    return body;
}

void AppendFormEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up give a kHex index of 0 to 15 below rather than a
        // negative one where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
                          byte == '_';
        if (keep) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            // High half first: a UTF-8 é is the bytes C3 A9 and becomes %C3%A9.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

}  // namespace qr
