/*
 * Edits a line of UTF-8 text and reports its changes. Setting, typing, deleting and changing the
 * limit each build a complete new string and hand it to changeText(), which stores it, refreshes
 * the labels and then calls the change handlers. Added bytes are filtered by appendedWithin(), so
 * the stored text stays well-formed, and both counting and deleting rely on that. The focus itself
 * is held by the UI event system, not by the field.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
// Length in bytes of the well-formed UTF-8 sequence at the start of `text`, or 0 if it is not one.
std::size_t sequenceLength(std::string_view text) {
    // Reads the first byte unchecked, so the text must not be empty; the loop in appendedWithin()
    // ensures that.
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by sequence length. C0 80 decodes to 0, which is below 0x80 and so is refused as a
    // needlessly long form.
    static constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < kSmallestOfLength[length];
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

// `base` followed by the well-formed characters of `added`, up to `limit` characters (0: no limit).
std::string appendedWithin(std::string base, std::string_view added, int limit) {
    // `base` is well-formed already: count its lead bytes.
    auto count = static_cast<std::size_t>(std::count_if(
        base.begin(), base.end(), [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80; }));
    while (!added.empty()) {
        const std::size_t length = sequenceLength(added);
        if (length == 0) {
            // Only one byte is dropped, so a good character right after a broken sequence is kept.
            added.remove_prefix(1);
            continue;
        }
        if (limit > 0 && count >= static_cast<std::size_t>(limit)) break;
        base.append(added.substr(0, length));
        added.remove_prefix(length);
        ++count;
    }
    return base;
}
}  // namespace

void InputField::setText(std::string_view text) {
    changeText(appendedWithin({}, text, characterLimit_));
}

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    // The limit never shortens the base string, so the current text is passed as the added part,
    // with an empty base, to be cut.
    changeText(appendedWithin({}, text_, characterLimit_));
}

bool InputField::isFocused() const {
    return engine().ui().focusedField() == this;
}

void InputField::appendText(std::string_view utf8) {
    changeText(appendedWithin(text_, utf8, characterLimit_));
}

void InputField::deleteBackward() {
    std::string shorter = text_;
    while (!shorter.empty()) {
        // Continuation bytes are removed until the lead byte goes too: for C3 A9, A9 is dropped
        // first, then C3 ends the loop.
        const bool continuation = (static_cast<std::uint8_t>(shorter.back()) & 0xC0) == 0x80;
        shorter.pop_back();
        if (!continuation) break;
    }
    changeText(std::move(shorter));
}

void InputField::endEdit() {
    const std::vector<TextHandler> handlers = onEndEdit;
    for (const auto& handler : handlers) {
        if (handler) handler(text_);
    }
}

void InputField::pointerClick() {
    engine().ui().focus(this);
}

void InputField::changeText(std::string text) {
    // Setting the same text again calls no handlers, which also lets a handler write back a
    // corrected text without looping forever once it settles.
    if (text == text_) return;
    text_ = std::move(text);
    refreshLabels();
    // The copy lets handlers alter the list while it runs. They receive the live text_, so if one
    // changes the text, the handlers after it see the newer value.
    const std::vector<TextHandler> handlers = onValueChanged;
    for (const auto& handler : handlers) {
        if (handler) handler(text_);
    }
}

void InputField::refreshLabels() {
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->setEnabled(text_.empty());
}

}  // namespace engine
