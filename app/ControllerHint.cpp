/*
 * Builds the line of text that tells a player which controller buttons confirm and go back.
 * ControllerHintText fixes the translated words once in a context, then AppendControllerHint adds
 * a segment to context.line for the gamepad first and the joystick second, so both segments use
 * the same wording.
 */
#include "app/ControllerHint.h"

#include "app/BindingEdit.h"
#include "app/ButtonLabels.h"
#include "app/Game.h"
#include "persist/TextLookup.h"

std::string ControllerHintText(const Game& game, const InputDevices& devices, std::string_view select,
                               std::string_view back)
{
    const std::string padPrefix = Tr("Controller.Hint.PadPrefix", "PAD");
    const std::string joyPrefix = Tr("Controller.Hint.JoyPrefix", "JOY");

    ControllerHintContext context;
    context.orText = Tr("Controller.Hint.Or", "OR");
    context.selectText = select.empty() ? Tr("Controller.Hint.Select", "SELECT") : std::string(select);
    context.backText = back.empty() ? Tr("Controller.Hint.Back", "BACK") : std::string(back);
    context.selectEqualsBack = context.selectText == context.backText;

    // The live tables, not the edit copies: the hint names the buttons that work now.
    if (devices.gamepad) {
        // The labels are temporaries that last until the call returns, which is enough because
        // their text is copied into the line.
        AppendControllerHint(context, padPrefix,
                             GamepadButtonLabel(ControllerBinding(game.gamepadBindings, ControllerAction::Confirm)),
                             GamepadButtonLabel(ControllerBinding(game.gamepadBindings, ControllerAction::Back)));
    }
    if (devices.joystick) {
        AppendControllerHint(context, joyPrefix,
                             JoystickButtonLabel(ControllerBinding(game.joystickBindings, ControllerAction::Confirm)),
                             JoystickButtonLabel(ControllerBinding(game.joystickBindings, ControllerAction::Back)));
    }
    return context.line;
}

void AppendControllerHint(ControllerHintContext& context, std::string_view prefix, std::string_view confirmLabel,
                          std::string_view backLabel)
{
    std::string& line = context.line;
    if (!line.empty()) {
        line += "   ";
    }
    line += prefix;
    line += ' ';
    line += confirmLabel;
    line += ' ';
    // With the default bindings, English texts, both devices open and BACK as both words, the line
    // is PAD A OR B BACK, three blanks, JOY BUTTON 0 OR BUTTON 3 BACK.
    line += context.selectEqualsBack ? context.orText : context.selectText;
    line += ' ';
    line += backLabel;
    line += ' ';
    line += context.backText;
}
