#pragma once
// Base of the UI controls that a press can reach (Button, InputField): the interactable flag, and the
// click the event system delivers when a press and its release land on the control.
//
// A control that cannot be pressed looks it: the renderers draw its pictures in grey (disabledColor)
// and every label inside it faded to kDisabledTextAlpha.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {

class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Own flag and every canvas group above: a control that is not usable still absorbs presses.
    bool isInteractable() const;

    // A press and release on this control, delivered by the UiEventSystem while it is interactable.
    virtual void pointerClick() = 0;

    static constexpr float kDisabledTextAlpha = 0.75f;
    // A colour as a control that cannot be pressed shows it: its brightness in grey, a little dimmer.
    static Color disabledColor(Color color);

  protected:
    // The event system forgets a control that stops running, so it never holds a stale one.
    void onDisable() override;

  private:
    bool interactable_ = true;
};

}  // namespace engine
