#pragma once
// The screens' layout as a player meets it, checked element by element over what is drawn now: every
// visible element (an image or a label that shows, inside its canvas's column and its scroll views)
// that
//   - lies partly outside the screen ("outside"): its canvas's column, where the screens are laid out;
//   - is a control that cannot be pressed at its middle although it shows there ("covered"), because
//     another element lies over it or the advert banner does ("under the banner", for any element);
//   - is a label whose line does not fit its rectangle at its font size ("overflows"), or whose line
//     comes closer than 8 units to a line or picture beside it, in a sibling's subtree ("touches"; a
//     picture that holds the whole line is its background and does not count).
// Elements that cover the whole column (backdrops) and everything scaled to nothing or faded out are
// left out, and so is what a later sibling's opaque picture wholly covers. A backdrop that catches
// presses makes its view modal: a control beneath such a view is out of reach by design, not covered.
// Labels are measured with the renderer's font, as drawn.
#include "platform/base/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

struct LayoutProblem {
    std::string path;    // the element's object path
    std::string kind;    // "outside", "covered", "under the banner", "overflows", "touches"
    std::string detail;  // what it lies outside, what covers it, how wide the text is, which sibling
    engine::Rect rect;   // the element's rectangle on the screen, pixels
};

// `banner`: the advert banner's rectangle on the screen while one shows.
std::vector<LayoutProblem> findLayoutProblems(engine::Engine& engine, std::optional<engine::Rect> banner);
