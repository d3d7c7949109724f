/*
 * Splits a form body at "&" and each piece at its first "=", and only then decodes the two halves,
 * so an escaped "&" or "=" stays part of its key or value. One bad field fails the whole form.
 */
#include "server/scores/form_body.h"

namespace qr::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> DecodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: in "%3B" i + 2 is 2, below the size of 3,
            // while "%3" fails. The digits 3 and B then give 3 * 16 + 11 = 59, which is ";".
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>((high << 4) | low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

Result<FormBody> FormBody::Parse(std::string_view body, const FormLimits& limits) {
    if (body.size() > limits.maxBodyBytes) return Result<FormBody>::Failure("form body too large");
    FormBody form;
    std::size_t start = 0;
    // After the last piece `start` is size + 1, which ends the loop. An empty body yields one
    // empty piece and so an empty form.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view piece = body.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        if (form.fields_.size() == limits.maxFields) return Result<FormBody>::Failure("too many form fields");
        const std::size_t equals = piece.find('=');
        auto key = DecodeFormComponent(piece.substr(0, equals));
        auto value = DecodeFormComponent(equals == std::string_view::npos ? std::string_view{}
                                                                          : piece.substr(equals + 1));
        if (!key || !value) return Result<FormBody>::Failure("malformed percent escape in form body");
        if (key->empty()) return Result<FormBody>::Failure("form field without a name");
        // Compared after decoding, so "a=1&%61=2" counts as a repeat.
        if (form.Find(*key)) return Result<FormBody>::Failure("a form field is given twice");
        form.fields_.push_back({std::move(*key), std::move(*value)});
    }
    return form;
}

// The view points into this form's own storage, so it must not outlive the form.
std::optional<std::string_view> FormBody::Find(std::string_view key) const {
    for (const FormField& field : fields_) {
        if (field.key == key) return std::string_view(field.value);
    }
    return std::nullopt;
}

}  // namespace qr::server
