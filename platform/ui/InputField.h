#pragma once
// A one-line text entry. Clicking it gives it the focus; while focused, text typed on the keyboard
// arrives through UiEventSystem::typeText() and submit() ends the edit, as does a press anywhere else.
// Text is UTF-8; the character limit counts code points, and bytes that are not UTF-8 are dropped.
//
// The field shows its text on `textComponent` and shows `placeholder` only while the text is empty.
#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text;

class InputField : public Selectable {
  public:
    using TextHandler = std::function<void(const std::string& text)>;

    Text* textComponent = nullptr;            // shows the text
    Text* placeholder = nullptr;              // shown while the text is empty
    std::vector<TextHandler> onValueChanged;  // after every change of the text
    std::vector<TextHandler> onEndEdit;       // when the focus ends (submit or a press elsewhere)

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit); reports a change to onValueChanged.
    void setText(std::string_view text);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);  // 0: no limit
    bool isFocused() const;

    // Keyboard entry, used by the UiEventSystem while the field has the focus.
    void appendText(std::string_view utf8);
    void deleteBackward();  // removes the last character
    void endEdit();         // tells onEndEdit

    void pointerClick() override;

  protected:
    void onEnable() override { refreshLabels(); }

  private:
    void changeText(std::string text);
    void refreshLabels();

    std::string text_;
    int characterLimit_ = 0;
};

}  // namespace engine
