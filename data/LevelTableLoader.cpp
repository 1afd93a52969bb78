#include "data/LevelTableLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace Tarnwick {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 6> kEntryFields = {"minLevel",       "maxLevel", "minExtraBullet",
                                                          "maxExtraBullet", "music",    "rings"};
constexpr std::array<std::string_view, 8> kRingFields = {
    "rotateDirection",        "targetSize", "minTargetPieceNumber",
    "maxTargetPieceNumber",   "coinNumber", "minTargetRotatingSpeed",
    "maxTargetRotatingSpeed", "targetColor"};

std::string join(const std::string& path, std::string_view name) {
    return path + "." + std::string(name);
}
std::string indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Reads one table, keeping the first problem it meets.
class LevelTableReader {
  public:
    LevelTableReader(std::string_view fileName, const SoundClipResolver& resolveMusic)
        : fileName_(fileName), resolveMusic_(resolveMusic) {}

    bool Table(const Json& root, std::vector<LevelConfig>& table) {
        if (!root.is_array()) return Fail("(top level)", "expected an array of level entries");
        if (root.empty()) return Fail("(top level)", "the level table has no entries");
        for (std::size_t i = 0; i < root.size(); ++i) {
            LevelConfig::Fields entry;
            if (!Entry(root[i], indexed("", i), entry)) return false;
            table.emplace_back(std::move(entry));
        }
        return true;
    }

    bool Fail(const std::string& path, std::string_view problem) {
        if (error_.empty()) error_ = std::string(fileName_) + ": " + path + ": " + std::string(problem);
        return false;
    }

    const std::string& Error() const { return error_; }

  private:
    bool Entry(const Json& node, const std::string& path, LevelConfig::Fields& entry) {
        if (!Object(node, path, kEntryFields)) return false;
        const bool read =
            Int(node, path, "minLevel", entry.minLevel) && Int(node, path, "maxLevel", entry.maxLevel) &&
            Ordered(path, "minLevel", entry.minLevel, "maxLevel", entry.maxLevel) &&
            Int(node, path, "minExtraBullet", entry.minExtraBullet, 0) &&
            Int(node, path, "maxExtraBullet", entry.maxExtraBullet, 0) &&
            Ordered(path, "minExtraBullet", entry.minExtraBullet, "maxExtraBullet", entry.maxExtraBullet) &&
            Music(node, path, entry.backgroundMusicClip);
        return read && Rings(node, path, entry.listTargetConfig);
    }

    bool Rings(const Json& entry, const std::string& path, std::vector<TargetConfig>& rings) {
        const Json* list = Field(entry, path, "rings");
        const std::string listPath = join(path, "rings");
        if (!list) return false;
        if (!list->is_array() || list->empty()) return Fail(listPath, "expected a non-empty array of rings");
        for (std::size_t i = 0; i < list->size(); ++i) {
            TargetConfig::Fields ring;
            if (!Ring((*list)[i], indexed(listPath, i), ring)) return false;
            rings.emplace_back(ring);
        }
        return true;
    }

    bool Ring(const Json& node, const std::string& path, TargetConfig::Fields& ring) {
        return Object(node, path, kRingFields) &&
               Name(node, path, "rotateDirection", RotateDirectionFromName, "CLOCK_WISE, ANTI_CLOCK_WISE",
                    ring.rotateDirection) &&
               Name(node, path, "targetSize", TargetSizeFromName, "SMALL, NORMAL, MEDIUM, BIG",
                    ring.targetSize) &&
               Int(node, path, "minTargetPieceNumber", ring.minTargetPieceNumber, 1) &&
               Int(node, path, "maxTargetPieceNumber", ring.maxTargetPieceNumber, 1) &&
               Ordered(path, "minTargetPieceNumber", ring.minTargetPieceNumber, "maxTargetPieceNumber",
                       ring.maxTargetPieceNumber) &&
               Int(node, path, "coinNumber", ring.coinNumber, 0) &&
               Float(node, path, "minTargetRotatingSpeed", ring.minTargetRotatingSpeed) &&
               Float(node, path, "maxTargetRotatingSpeed", ring.maxTargetRotatingSpeed) &&
               Ordered(path, "minTargetRotatingSpeed", ring.minTargetRotatingSpeed, "maxTargetRotatingSpeed",
                       ring.maxTargetRotatingSpeed) &&
               Color(node, path, ring.targetColor);
    }

    bool Object(const Json& node, const std::string& path, std::span<const std::string_view> known) {
        if (!node.is_object()) return Fail(path, "expected an object");
        for (const auto& item : node.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
                return Fail(join(path, item.key()), "unknown field");
            }
        }
        return true;
    }

    const Json* Field(const Json& object, const std::string& path, std::string_view name) {
        const auto it = object.find(std::string(name));
        if (it == object.end()) {
            Fail(join(path, name), "missing");
            return nullptr;
        }
        return &*it;
    }

    bool Int(const Json& object, const std::string& path, std::string_view name, std::int32_t& out,
             std::int64_t lowest = std::numeric_limits<std::int32_t>::min()) {
        const Json* value = Field(object, path, name);
        if (!value) return false;
        const bool fits = value->is_number_integer() &&
                          (value->is_number_unsigned() ? value->get<std::uint64_t>() <= INT32_MAX
                                                       : value->get<std::int64_t>() >= INT32_MIN &&
                                                             value->get<std::int64_t>() <= INT32_MAX);
        if (!fits) return Fail(join(path, name), "expected a whole number that fits 32 bits");
        const auto number = value->get<std::int64_t>();
        if (number < lowest) return Fail(join(path, name), "must be at least " + std::to_string(lowest));
        out = static_cast<std::int32_t>(number);
        return true;
    }

    bool Float(const Json& object, const std::string& path, std::string_view name, float& out) {
        const Json* value = Field(object, path, name);
        if (!value) return false;
        const double number = value->is_number() ? value->get<double>() : NAN;
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            return Fail(join(path, name), "expected a finite number");
        }
        out = static_cast<float>(number);
        return true;
    }

    template <class T>
    bool Ordered(const std::string& path, std::string_view lowerName, T lower, std::string_view upperName,
                 T upper) {
        if (lower <= upper) return true;
        return Fail(join(path, upperName), "must not be below " + std::string(lowerName));
    }

    template <class Enum>
    bool Name(const Json& object, const std::string& path, std::string_view name,
              std::optional<Enum> (*parse)(std::string_view), std::string_view choices, Enum& out) {
        const Json* value = Field(object, path, name);
        if (!value) return false;
        const std::optional<Enum> parsed =
            value->is_string() ? parse(value->get<std::string>()) : std::nullopt;
        if (!parsed) return Fail(join(path, name), "expected one of " + std::string(choices));
        out = *parsed;
        return true;
    }

    bool Color(const Json& object, const std::string& path, engine::Color& out) {
        const Json* value = Field(object, path, "targetColor");
        if (!value) return false;
        const auto inUnitRange = [](const Json& c) {
            return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
        };
        if (!value->is_array() || value->size() != 4 ||
            !std::all_of(value->begin(), value->end(), inUnitRange)) {
            return Fail(join(path, "targetColor"), "expected [r, g, b, a] with each number in 0..1");
        }
        out = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
               (*value)[3].get<float>()};
        return true;
    }

    bool Music(const Json& object, const std::string& path, SoundClip& out) {
        const auto it = object.find("music");
        if (it == object.end()) return true;  // levels without music are allowed
        if (!it->is_string()) return Fail(join(path, "music"), "expected the name of a sound");
        const std::string name = it->get<std::string>();
        out = resolveMusic_ ? resolveMusic_(name) : SoundClip{};
        if (!out.AudioClip()) return Fail(join(path, "music"), "no sound is named '" + name + "'");
        return true;
    }

    std::string_view fileName_;
    const SoundClipResolver& resolveMusic_;
    std::string error_;
};

}  // namespace

LevelTableResult LevelTableLoader::Load(std::string_view jsonText, std::string_view fileName,
                                        const SoundClipResolver& resolveMusic) {
    LevelTableReader reader(fileName, resolveMusic);
    LevelTableResult result;
    try {
        const Json root = Json::parse(jsonText);
        if (!reader.Table(root, result.levels)) result.levels.clear();
    } catch (const Json::parse_error& e) {
        reader.Fail("(file)", std::string("not valid JSON: ") + e.what());
    } catch (const std::exception& e) {  // a resolver that throws, or running out of memory
        reader.Fail("(file)", std::string("cannot be read: ") + e.what());
    }
    result.error = reader.Error();
    if (!result.error.empty()) result.levels.clear();
    return result;
}

}  // namespace Tarnwick
