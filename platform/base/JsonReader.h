#pragma once
// The one strict reader of the JSON files the game ships and reads at start-up (game data and
// settings). Parsing refuses nesting deeper than kMaxNesting and numbers beyond a double's range, and
// never throws. The field helpers refuse what the file's format does not name (unknown fields, a
// fraction where a whole number belongs, a number outside its range) before anything is converted,
// and keep the first problem met as one line:
//   "<file>: <field path>: <problem>"
// where the path is "(file)" for the file as a whole (missing, not JSON), "(top level)" for its top
// value, and otherwise the field ("rings[2].pieces"). No message quotes a value of the file, which may
// be a secret.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonReader {
  public:
    using Json = nlohmann::json;
    static constexpr int kMaxNesting = 32;  // arrays and objects inside each other, the top one included

    explicit JsonReader(std::string fileName) : fileName_(std::move(fileName)) {}

    // The parsed text, or nullopt after failing at "(file)".
    std::optional<Json> parse(std::string_view text);

    // Keeps `problem` at `path` unless a problem was kept before; always false, to return at once.
    bool fail(const std::string& path, std::string_view problem);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Paths: join("rings[0]", "pieces") is "rings[0].pieces", join("", "pieces") is "pieces".
    static std::string join(const std::string& path, std::string_view name);
    static std::string indexed(const std::string& path, std::size_t index);

    // `node` is an object whose fields are all among `known`.
    bool object(const Json& node, const std::string& path, std::span<const std::string_view> known);
    // The field, or null after failing with "missing".
    const Json* field(const Json& object, const std::string& path, std::string_view name);
    // The field when it is there and not null; null otherwise, with no failure.
    static const Json* optionalField(const Json& object, std::string_view name);
    // A list of at least `fewest` elements, or null after failing.
    const Json* list(const Json& object, const std::string& path, std::string_view name,
                     std::size_t fewest = 0);
    bool isList(const Json& node, const std::string& path, std::size_t fewest = 0);

    // A whole number in lowest..highest (no fraction, not a text).
    bool integer(const Json& object, const std::string& path, std::string_view name, std::int64_t lowest,
                 std::int64_t highest, std::int32_t& out);
    bool integerValue(const Json& value, const std::string& path, std::int64_t lowest, std::int64_t highest,
                      std::int32_t& out);
    // A number in lowest..highest.
    bool number(const Json& object, const std::string& path, std::string_view name, double lowest,
                double highest, float& out);
    // `count` numbers in lowest..highest.
    bool numbers(const Json& object, const std::string& path, std::string_view name, std::size_t count,
                 double lowest, double highest, std::span<float> out);
    // A text, not empty unless `mayBeEmpty`.
    bool text(const Json& object, const std::string& path, std::string_view name, std::string& out,
              bool mayBeEmpty = false);
    // A text among `names`; its index in `names`.
    bool choice(const Json& value, const std::string& path, std::span<const std::string_view> names,
                std::size_t& index);

    // "LOW to HIGH" as the messages write ranges.
    static std::string range(double lowest, double highest);

  private:
    std::string fileName_;
    std::string error_;
};

}  // namespace engine
