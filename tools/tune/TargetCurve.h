#pragma once
// The win rate a designer wants by level, read from a file:
//   {"points": [[1, 0.9], [60, 0.35]],      level and win rate, levels rising; straight lines between
//    "breatherEvery": 10, "breatherLift": 0.15,   every tenth level that much easier (optional)
//    "tolerance": 0.08}                     how far a measured win rate may lie from the curve
// Before the first point and after the last the curve stays level.
#include <string>
#include <utility>
#include <vector>

namespace tune {

struct TargetCurve {
    std::vector<std::pair<int, double>> points;
    int breatherEvery = 0;  // 0: no breathers
    double breatherLift = 0.0;
    double tolerance = 0.08;

    double at(int level) const;
};

// Null with `error` set (naming the file and the field) when the file is not such a curve.
bool readTargetCurve(const std::string& file, TargetCurve& curve, std::string& error);

}  // namespace tune
