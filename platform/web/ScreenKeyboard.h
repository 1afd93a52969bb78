#pragma once
// Text fields on a phone. A page has no keyboard to show for a canvas, so while a text field of the
// game has the focus, a hidden text box of the page has it too: the phone shows its keyboard, and what
// is typed there reaches the game's field (letters, deleting, Enter ending the edit). A desktop
// browser's keys take the same way while the box has the focus, and are kept from SDL's own key
// handling meanwhile, so that nothing is typed twice.
//
// The box holds one character of its own, so that a phone's keyboard always has something to delete:
// a delete is the box losing it. For the page (and the browser test): window.spinshotKeyboard.box.
namespace engine {
class UiEventSystem;
}

namespace engine::web {

class ScreenKeyboard {
  public:
    ScreenKeyboard();  // adds the hidden box to the page
    ScreenKeyboard(const ScreenKeyboard&) = delete;
    ScreenKeyboard& operator=(const ScreenKeyboard&) = delete;

    // Once per frame, before the engine's: the box takes or gives up the focus with the game's fields,
    // and the game's field gets what was typed since the last frame.
    void update(UiEventSystem& ui);
};

}  // namespace engine::web
