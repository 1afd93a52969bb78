/*
 * Parses JSON text and checks its values one by one, carrying a path such as "a.b[2]" along so
 * that an error names its place. The checks report through fail(), which returns false, so a
 * caller can chain them with && and stop at the first bad value. Most reads go through field()
 * first, then test type and range, and write their output only when everything has passed. The
 * error text belongs to the reader and is shared by all its calls.
 */
#include "platform/base/JsonReader.h"

#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The byte at which arrays and objects nest deeper than `limit`, if they do. Counted before parsing,
// so that no later step (the library's own or ours) ever recurses that deep.
std::optional<std::size_t> tooDeepAt(std::string_view text, int limit) {
    // Brackets inside strings do not count, hence the small string scanner. With a limit of 2,
    // "[[[" gives 2, the byte of the third bracket.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            // Opening and closing kinds are not matched up here. Text with a wrong or surplus
            // closer is no valid JSON, and the parser stops at that byte.
            --depth;
        }
    }
    return std::nullopt;
}

// Whether a parsed number is whole and within lowest..highest, checked before any conversion: a
// fraction or a number past 64 bits must not turn into a whole number on the way.
bool wholeWithin(const nlohmann::json& value, std::int64_t lowest, std::int64_t highest) {
    // The library stores a whole number without a minus sign as unsigned, so values above the
    // signed 64-bit range arrive here intact.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The signs of the limits are tested before the casts, since -1 cast to unsigned would
        // become the largest value and let every number through.
        return highest >= 0 && number <= std::uint64_t(highest) &&
               (lowest <= 0 || number >= std::uint64_t(lowest));
    }
    // A number written as 3.0 is stored as floating point and is refused, although its value is
    // whole.
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= lowest && number <= highest;
}

}  // namespace

std::optional<JsonReader::Json> JsonReader::parse(std::string_view text) {
    if (const std::optional<std::size_t> at = tooDeepAt(text, kMaxNesting)) {
        fail("(file)", "nested deeper than " + std::to_string(kMaxNesting) + " levels (at byte " +
                           std::to_string(*at) + ")");
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's message quotes the text around the fault, which may be a secret.
        fail("(file)", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::out_of_range&) {
        // A literal such as 1e999 is well formed but overflows, which the library reports with
        // this exception and not as a parse error.
        fail("(file)", "a number is beyond the range of a double");
    } catch (const std::exception&) {  // running out of memory
        fail("(file)", "cannot be read");
    }
    return std::nullopt;
}

bool JsonReader::fail(const std::string& path, std::string_view problem) {
    // Only the first problem is kept; later ones are often just its consequences.
    if (error_.empty())
        error_ = fileName_ + ": " + (path.empty() ? "(top level)" : path) + ": " + std::string(problem);
    return false;
}

std::string JsonReader::join(const std::string& path, std::string_view name) {
    // At the top level the path is empty and no dot is added: "" and "a" give "a", while "a" and
    // "b" give "a.b".
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string JsonReader::indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string JsonReader::range(double lowest, double highest) {
    return shortestText(lowest) + " to " + shortestText(highest);
}

// Rejects fields outside `known`, so a misspelt name is reported and not silently ignored. A known
// field that is absent passes here; field() reports it when it is read.
bool JsonReader::object(const Json& node, const std::string& path, std::span<const std::string_view> known) {
    if (!node.is_object()) return fail(path, "expected an object");
    for (const auto& item : node.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            return fail(join(path, item.key()), "unknown field");
        }
    }
    return true;
}

const JsonReader::Json* JsonReader::field(const Json& object, const std::string& path,
                                          std::string_view name) {
    const auto found = object.find(name);
    // The pointer leads into the parsed document, so it is valid only while that document lives
    // unchanged. A field holding null counts as present here, and the type check that follows has
    // to refuse it.
    if (found != object.end()) return &*found;
    fail(join(path, name), "missing");
    return nullptr;
}

const JsonReader::Json* JsonReader::optionalField(const Json& object, std::string_view name) {
    const auto found = object.find(name);
    // Absent and null are treated alike, and neither records an error.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

bool JsonReader::isList(const Json& node, const std::string& path, std::size_t fewest) {
    if (node.is_array() && node.size() >= fewest) return true;
    return fail(path,
                fewest == 0 ? "expected a list" : "expected a list of at least " + std::to_string(fewest));
}

const JsonReader::Json* JsonReader::list(const Json& object, const std::string& path, std::string_view name,
                                         std::size_t fewest) {
    const Json* value = field(object, path, name);
    // isList() is asked only when the field exists, so a missing list is reported once, as
    // missing.
    return value && isList(*value, join(path, name), fewest) ? value : nullptr;
}

bool JsonReader::integerValue(const Json& value, const std::string& path, std::int64_t lowest,
                              std::int64_t highest, std::int32_t& out) {
    if (!wholeWithin(value, lowest, highest))
        return fail(path, "expected a whole number from " + range(lowest, highest));
    // The limits are 64-bit but the result is 32-bit: callers must pass limits that fit in 32 bits
    // for the value to survive this cast.
    out = static_cast<std::int32_t>(value.get<std::int64_t>());
    return true;
}

bool JsonReader::integer(const Json& object, const std::string& path, std::string_view name,
                         std::int64_t lowest, std::int64_t highest, std::int32_t& out) {
    const Json* value = field(object, path, name);
    return value && integerValue(*value, join(path, name), lowest, highest, out);
}

bool JsonReader::number(const Json& object, const std::string& path, std::string_view name, double lowest,
                        double highest, float& out) {
    const Json* value = field(object, path, name);
    if (!value) return false;
    // A value that is no number becomes NaN, so that one range test refuses both wrong types and
    // wrong sizes.
    const double number = value->is_number() ? value->get<double>() : NAN;
    if (!(number >= lowest && number <= highest)) {  // NaN fails both
        return fail(join(path, name), "expected a number from " + range(lowest, highest));
    }
    // The range is tested in double precision; narrowing to float may round the value afterwards.
    out = static_cast<float>(number);
    return true;
}

bool JsonReader::numbers(const Json& object, const std::string& path, std::string_view name,
                         std::size_t count, double lowest, double highest, std::span<float> out) {
    const Json* value = field(object, path, name);
    if (!value) return false;
    const auto inRange = [&](const Json& n) {
        return n.is_number() && n.get<double>() >= lowest && n.get<double>() <= highest;
    };
    // The order matters: the array and size tests come first, and `count` must equal out.size() so
    // that the loop below stays inside `out`. Every element is checked before the first is
    // written, so a failure leaves `out` untouched.
    if (!value->is_array() || value->size() != count || count != out.size() ||
        !std::all_of(value->begin(), value->end(), inRange)) {
        return fail(join(path, name),
                    "expected " + std::to_string(count) + " numbers from " + range(lowest, highest));
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = (*value)[i].get<float>();
    return true;
}

bool JsonReader::text(const Json& object, const std::string& path, std::string_view name, std::string& out,
                      bool mayBeEmpty) {
    const Json* value = field(object, path, name);
    if (!value) return false;
    // The type is tested first because get_ref() throws on a value that is not a string.
    if (!value->is_string() || (!mayBeEmpty && value->get_ref<const std::string&>().empty())) {
        return fail(join(path, name), mayBeEmpty ? "expected a text" : "expected a text that is not empty");
    }
    out = value->get<std::string>();
    return true;
}

bool JsonReader::choice(const Json& value, const std::string& path, std::span<const std::string_view> names,
                        std::size_t& index) {
    // A value that is not a string takes the same path as an unknown name. With names "a", "b",
    // "c", the text "b" gives index 1; case and spaces must match exactly.
    const auto found =
        value.is_string() ? std::find(names.begin(), names.end(), value.get<std::string>()) : names.end();
    if (found != names.end()) {
        index = static_cast<std::size_t>(found - names.begin());
        return true;
    }
    std::string choices;
    for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    return fail(path, "expected one of " + choices);
}

}  // namespace engine
