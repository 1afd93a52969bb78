#pragma once
// Where a UI element may be seen and pressed. A root canvas's elements stay inside its rectangle (the
// whole screen, or its fitted column: see Canvas.h); a running scroll view narrows that, for
// everything below it, to its own rectangle, so that a list's rows beyond its edges are neither drawn
// nor pressed. The one exception: an element that covers its canvas's whole column, with no scroll
// view between, covers the whole screen, so that backdrops and dimming veils reach the window's edges
// around a fitted column.
//
// The painter, the hit test and the layout check walk the tree with the same clips, so that what can
// be pressed is what is seen.
#include "platform/base/Rect.h"

namespace engine {

class Canvas;
class GameObject;
struct RectSpace;

struct UiClip {
    Rect area;             // screen pixels an element is cut to
    Rect column;           // the canvas's rectangle on the screen
    Rect screen;           // the whole screen
    bool inColumn = true;  // no scroll view has narrowed `area`

    // The clip of a root canvas's own elements.
    static UiClip of(const Canvas& canvas);
    // The clip `object`'s children get, `space` being the object's own.
    UiClip forChildren(const GameObject& object, const RectSpace& space) const;
    // The screen box an element of screen box `box` is drawn over (the whole screen for one that
    // covers the column, else `box` itself) ...
    Rect spread(const Rect& box) const;
    // ... and the part of it that shows and catches presses (empty when none does).
    Rect visiblePart(const Rect& box) const;
    // Whether an element of screen box `box` shows at `point` (and so may catch a press there).
    bool showsAt(const Rect& box, Vec2 point) const;
    bool coversColumn(const Rect& box) const;
};

}  // namespace engine
