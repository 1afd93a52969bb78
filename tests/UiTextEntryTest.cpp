// The 2D user interface: text entry: focus, typing, limits and the end of an edit.
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/UiStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace uitest;

namespace {

// A stage with one input field and a second image to tap instead of it. Both callbacks capture
// this, so a stage must stay where it was built: a copy would go on writing to the first one's
// lists.
struct FieldStage : Stage {
    FieldStage() {
        Image* box = image(*canvas, "Name", {0, 0}, {300, 60});
        field = box->gameObject().addComponent<InputField>();
        field->textComponent =
            element(box->gameObject(), "Text", {}, {300, 60})->gameObject().addComponent<Text>();
        field->placeholder =
            element(box->gameObject(), "Hint", {}, {300, 60})->gameObject().addComponent<Text>();
        field->onValueChanged.push_back([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.push_back([this](const std::string& text) { ends.push_back(text); });
        // Lies 300 units from the field, well clear of its 60-unit height, so a tap there lands
        // outside the field.
        image(*canvas, "Elsewhere", {0, 300}, {100, 100});
    }
    UiEventSystem& ui() { return engine.ui(); }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

}  // namespace

TEST(UiTextEntry, ClickFocusesTypingEditsAndSubmitEnds) {
    FieldStage stage;
    stage.ui().typeText("ignored");
    EXPECT_EQ(stage.field->text(), "") << "nothing has the focus yet";

    stage.tap(kCentre);
    EXPECT_TRUE(stage.field->isFocused());
    stage.ui().typeText("Ann");
    stage.ui().typeText("a");
    stage.ui().deleteBackward();
    EXPECT_EQ(stage.field->text(), "Ann");
    // One entry per call, not per character: typing "Ann" reports once, and the deletion reports
    // the shortened text.
    EXPECT_EQ(stage.changes, (std::vector<std::string>{"Ann", "Anna", "Ann"}));
    EXPECT_EQ(stage.field->textComponent->text(), "Ann");
    EXPECT_FALSE(stage.field->placeholder->enabled());

    stage.ui().submit();
    EXPECT_FALSE(stage.field->isFocused());
    EXPECT_EQ(stage.ends, (std::vector<std::string>{"Ann"}));
}

TEST(UiTextEntry, PressElsewhereEndsTheEdit) {
    FieldStage stage;
    stage.tap(kCentre);
    stage.tap(kCentre);  // pressing the focused field keeps the focus
    EXPECT_TRUE(stage.field->isFocused());
    // The second tap must not end the edit and begin a new one, which would leave an entry here.
    EXPECT_TRUE(stage.ends.empty());
    stage.tap(kCentre + Vec2{0, 300});
    EXPECT_FALSE(stage.field->isFocused());
    EXPECT_EQ(stage.ends.size(), 1u);
}

TEST(UiTextEntry, LimitCountsCharactersAndBrokenBytesAreDropped) {
    FieldStage stage;
    stage.field->setCharacterLimit(4);
    stage.tap(kCentre);
    // The four kept characters take 1 + 2 + 1 + 4 = 8 bytes, so a limit counted in bytes would cut
    // the text short. A hex escape swallows following hex digits, so the letter after one must not
    // be a to f.
    stage.ui().typeText("J\xC3\xA9r\xF0\x9F\x8E\xAFzz");  // J, e acute, r, a 4-byte emoji, then too many
    EXPECT_EQ(stage.field->text(), "J\xC3\xA9r\xF0\x9F\x8E\xAF");
    stage.ui().deleteBackward();
    EXPECT_EQ(stage.field->text(), "J\xC3\xA9r") << "deletes the whole last character";

    // The cut sequence loses its lead byte but keeps the bracket after it, which is valid by
    // itself.
    stage.field->setText("a\xFF\xC3(b\xED\xA0\x80");  // a stray byte, a cut sequence, an encoded surrogate
    EXPECT_EQ(stage.field->text(), "a(b");
    stage.field->setText("");
    EXPECT_TRUE(stage.field->placeholder->enabled());
}

TEST(UiTextEntry, FieldSwitchedOffLosesTheFocusQuietly) {
    FieldStage stage;
    stage.tap(kCentre);
    stage.field->gameObject().setActive(false);
    EXPECT_EQ(stage.ui().focusedField(), nullptr);
    // With no focused field this text goes nowhere, as the last check confirms.
    stage.ui().typeText("x");
    stage.ui().focus(stage.field);
    EXPECT_EQ(stage.ui().focusedField(), nullptr) << "a field that is not running cannot take the focus";
    EXPECT_EQ(stage.field->text(), "");
}
