/*
 * Maps a key press in Qt's combined form to an action of the 3D view, or to none. The modifiers
 * are separated from the key first; Shift then picks between moving and turning or tilting for the
 * arrow keys and is ignored for the others.
 */
#include "viewer/scene/ViewKeys.h"

#include <QKeyCombination>
#include <Qt>

namespace viewer {

std::optional<ViewKey> ViewKeyFor(uint32_t combined) {
    QKeyCombination k = QKeyCombination::fromCombined(int(combined));
    // The keypad's keys are the same keys; Ctrl, Alt and Meta belong to the window's shortcuts.
    Qt::KeyboardModifiers mods = k.keyboardModifiers() & ~Qt::KeypadModifier;
    // Shift is let through, since it selects a second action for the arrows and is needed to type
    // + or _ on many keyboards.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool shift = mods & Qt::ShiftModifier;
    switch (k.key()) {
        case Qt::Key_Escape:
            return ViewKey::kStop;
        case Qt::Key_Left:
            return shift ? ViewKey::kTurnLeft : ViewKey::kMoveLeft;
        case Qt::Key_Right:
            return shift ? ViewKey::kTurnRight : ViewKey::kMoveRight;
        case Qt::Key_Up:
            return shift ? ViewKey::kTiltUp : ViewKey::kMoveAhead;
        case Qt::Key_Down:
            return shift ? ViewKey::kTiltDown : ViewKey::kMoveBack;
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // + without Shift on most keyboards
            return ViewKey::kZoomIn;
        case Qt::Key_Minus:
        // The same key as minus with Shift held on many keyboards, so zooming out works either
        // way.
        case Qt::Key_Underscore:
            return ViewKey::kZoomOut;
        case Qt::Key_Home:
            return ViewKey::kHome;
        default:
            return std::nullopt;
    }
}

}  // namespace viewer
