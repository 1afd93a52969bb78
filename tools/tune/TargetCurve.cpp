/*
 * Reads a target curve from JSON, checks it, and answers what win rate it asks for at a level.
 * readTargetCurve loads the file and passes the parsed root to readCurve, which refuses a bad
 * field through one error format and otherwise fills the curve. The checks there are what
 * TargetCurve::at relies on: at least one point, and levels that strictly rise.
 */
#include "tools/tune/TargetCurve.h"

#include "tools/tune/LevelTable.h"

#include <algorithm>

namespace tune {

// Needs at least one point. With points [1, 0.9] and [60, 0.35], level 30 lies 29/59 of the way
// along, giving about 0.63; a lift of 0.15 every tenth level makes that 0.78. Level 70 matches no
// segment and keeps the last rate, 0.35, before its lift.
double TargetCurve::at(int level) const {
    double rate = points.front().second;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (level >= points[i].first) rate = points[i].second;
        if (i + 1 < points.size() && level >= points[i].first && level < points[i + 1].first) {
            const double t = static_cast<double>(level - points[i].first) /
                             static_cast<double>(points[i + 1].first - points[i].first);
            rate = points[i].second + t * (points[i + 1].second - points[i].second);
            break;
        }
    }
    if (breatherEvery > 0 && level % breatherEvery == 0) rate += breatherLift;
    // The lift can pass the top: 0.95 plus 0.15 would be 1.10, so it becomes 1.
    return std::clamp(rate, 0.0, 1.0);
}

namespace {

bool readCurve(const std::string& file, const Json& root, TargetCurve& curve, std::string& error) {
    const auto fail = [&](const std::string& field, const std::string& problem) {
        error = file + ": " + field + ": " + problem;
        return false;
    };
    if (!root.is_object() || !root.contains("points") || !root["points"].is_array() || root["points"].empty())
        return fail("points", "expected a list of [level, win rate] pairs");
    curve = {};
    for (const Json& point : root["points"]) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number_integer() || !point[1].is_number())
            return fail("points", "expected [level, win rate] pairs");
        const int level = point[0].get<int>();
        const double rate = point[1].get<double>();
        if (level < 1 || rate < 0.0 || rate > 1.0) return fail("points", "levels from 1, win rates 0 to 1");
        // Equal levels are refused too, as they would make at() divide by zero between the two
        // points.
        if (!curve.points.empty() && level <= curve.points.back().first)
            return fail("points", "levels must rise from point to point");
        curve.points.emplace_back(level, rate);
    }
    // An absent field takes the default given here; one of the wrong kind throws, and
    // readTargetCurve turns that into an error.
    curve.breatherEvery = root.value("breatherEvery", 0);
    curve.breatherLift = root.value("breatherLift", 0.0);
    curve.tolerance = root.value("tolerance", 0.08);
    if (curve.breatherEvery < 0 || curve.breatherLift < 0.0 || curve.breatherLift > 1.0)
        return fail("breatherEvery", "breathers need a level count from 1 and a lift of 0 to 1");
    if (curve.tolerance <= 0.0 || curve.tolerance >= 1.0)
        return fail("tolerance", "expected more than 0, below 1");
    return true;
}

}  // namespace

bool readTargetCurve(const std::string& file, TargetCurve& curve, std::string& error) {
    const Json root = readJsonFile(file, error);
    if (root.is_null()) return false;
    try {
        return readCurve(file, root, curve, error);
    } catch (const Json::exception&) {  // a field of the wrong kind
        error =
            file + ": (top level): expected numbers in \"breatherEvery\", \"breatherLift\" and \"tolerance\"";
        return false;
    }
}

}  // namespace tune
