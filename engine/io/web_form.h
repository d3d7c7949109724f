// The fields of an HTML form and their application/x-www-form-urlencoded body, as web POSTs send them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

struct WebFormField {
    std::string key;
    std::string value;
};

// Fields go on the wire in the order they were added; a key may appear more than once.
class WebForm {
  public:
    WebForm() = default;
    WebForm(std::initializer_list<WebFormField> fields) : fields_(fields) {}

    WebForm& Add(std::string key, std::string value);
    // Integer fields travel as decimal text.
    WebForm& Add(std::string key, long long value);

    const std::vector<WebFormField>& Fields() const { return fields_; }

    // "key=value&key=value", every key and value percent-encoded so that no value can add a field.
    std::string Encode() const;

  private:
    std::vector<WebFormField> fields_;
};

// Percent-encodes one key or value the way browsers serialise forms: ASCII letters, digits and "*-._"
// stay, a space becomes "+", every other byte (UTF-8 included) becomes %XX.
void AppendFormEncoded(std::string& out, std::string_view text);

}  // namespace qr
