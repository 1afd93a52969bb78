#pragma once
// Number formatting in the player's culture. The process has one current culture, the invariant one
// ('.' as decimal separator) until the platform or a test sets another.
#include <string>
#include <string_view>

namespace engine {

struct Culture {
    std::string decimalSeparator = ".";  // text between the integer and the fraction digits

    static Culture invariant() { return {}; }
};

const Culture& currentCulture();
void setCurrentCulture(Culture culture);

// Sets the current culture for one scope (a test) and restores the previous one at its end.
class ScopedCulture {
  public:
    explicit ScopedCulture(Culture culture);
    ~ScopedCulture();
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

  private:
    Culture previous_;
};

// `value` with exactly `decimals` fraction digits (0 to 30), the current culture's separator and no
// grouping. The shortest decimal text that reads back as `value` is rounded half away from zero, so
// 2.675 gives "2.68" and 0.125 with two decimals "0.13". A result that rounds to zero has no minus
// sign. Not-a-number gives "NaN", infinities "Infinity" and "-Infinity".
std::string formatFixed(double value, int decimals);

// The shortest text that reads back as `value`, in fixed notation with the current culture's separator
// and only the fraction digits it needs: 5 gives "5", 4.5 "4.5", 0.1f "0.1". "NaN" and the infinities
// as formatFixed() writes them.
std::string formatShortest(float value);

// For messages, not for the player: the shortest text that reads back as `value`, whatever the culture,
// in fixed or scientific notation, whichever is shorter ("0.1", "300", "67108864", "1e+300"), as
// std::to_chars writes it; "nan", "inf" and "-inf".
std::string shortestText(double value);

}  // namespace engine
