/*
 * Typed text waits in a string on the page until the game collects it. The box's listeners append
 * to window.spinshotKeyboard.typed between frames; update() then matches the box's focus to the
 * game's, drains the string as UTF-8 and plays it into the UiEventSystem in typing order. Deletes
 * and Enter travel in that same string as control characters, so their order among the letters is
 * kept. The constructor has to run first, because the other page functions read
 * window.spinshotKeyboard without checking for it.
 */
#include "platform/web/ScreenKeyboard.h"

#include "platform/ui/UiEventSystem.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, addTextBox, (), {
    var box = document.createElement('input');
    box.type = 'text';
    box.autocomplete = 'off';
    box.setAttribute('autocapitalize', 'off');
    box.setAttribute('aria-hidden', 'true');
    box.spellcheck = false;
    // Out of sight but focusable; 16 px, or phones zoom the page in to read it.
    box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;' +
                        'padding:0;font-size:16px;';
    var sentinel = ' ';
    // What was typed, in order: characters, "\b" for a delete, "\n" for Enter.
    var keyboard = window.spinshotKeyboard = {box: box, typed: ""};
    function reset() { box.value = sentinel; box.setSelectionRange(1, 1); }
    box.addEventListener('focus', reset);
    box.addEventListener('input', function() {
        // A value shorter than the sentinel means the sentinel was deleted. Otherwise everything
        // after it is new: " ab" adds "ab", while an empty box adds one "\b".
        keyboard.typed += box.value.length < sentinel.length ? '\b' : box.value.slice(sentinel.length);
        reset();
    });
    ['keydown', 'keypress', 'keyup'].forEach(function(name) {
        box.addEventListener(name, function(event) {
            event.stopPropagation();  // SDL listens on the window: this key is the box's
            // Enter leaves a one-line box's value alone, so the input listener would miss it; it
            // is recorded here instead.
            if (name === 'keydown' && event.key === 'Enter') { keyboard.typed += '\n'; event.preventDefault(); }
        });
    });
    document.body.appendChild(box);
});

// Compares with the page's active element on each call, so a box that lost the focus by itself
// gets it back while it is still wanted.
EM_JS(void, focusTextBox, (int wanted), {
    var box = window.spinshotKeyboard.box;
    var focused = document.activeElement === box;
    if (wanted && !focused) box.focus({preventScroll: true});
    if (!wanted && focused) box.blur();
});

EM_JS(int, typedBytes, (), { return lengthBytesUTF8(window.spinshotKeyboard.typed); });

// The size includes the terminating zero. Emptying the string here is what keeps text from being
// delivered twice.
EM_JS(void, takeTyped, (char* into, int size), {
    stringToUTF8(window.spinshotKeyboard.typed, into, size);
    window.spinshotKeyboard.typed = "";
});
// clang-format on

constexpr char kDelete = '\b';
constexpr char kEnter = '\n';
constexpr std::string_view kControls = "\b\n";

// The length is asked for first and the text taken second; no page event can run between the two
// calls, so the length still fits.
std::string typedSinceLastFrame() {
    const int bytes = typedBytes();
    if (bytes == 0) return {};
    // For "é" typedBytes() gives 2, the buffer is 3 bytes, and the resize below drops the zero
    // again.
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');  // the terminating zero
    takeTyped(text.data(), bytes + 1);
    text.resize(static_cast<std::size_t>(bytes));
    return text;
}

}  // namespace

ScreenKeyboard::ScreenKeyboard() {
    addTextBox();
}

void ScreenKeyboard::update(UiEventSystem& ui) {
    focusTextBox(ui.focusedField() != nullptr);
    const std::string typed = typedSinceLastFrame();
    std::string_view rest = typed;
    while (!rest.empty()) {
        // With no control character left, find_first_of gives npos and min turns it into the whole
        // remaining length. "ab\bc" becomes typeText("ab"), deleteBackward(), typeText("c").
        const std::size_t control = std::min(rest.find_first_of(kControls), rest.size());
        if (control > 0) ui.typeText(rest.substr(0, control));
        if (control == rest.size()) break;
        if (rest[control] == kDelete) ui.deleteBackward();
        if (rest[control] == kEnter) ui.submit();
        rest.remove_prefix(control + 1);
    }
}

}  // namespace engine::web
