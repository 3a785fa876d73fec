#pragma once

#include <QKeyEvent>

// True for Alt with a character: the key of a menu, a page or a button, never text. A box that gets it
// ignores it, so that it goes on to the window (Ctrl+Alt stays a character: AltGr on some keyboards).
inline bool IsAltCharacterKey(const QKeyEvent &event)
{
    const QString text = event.text();
    const Qt::KeyboardModifiers mods = event.modifiers();
    return mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier) && !text.isEmpty() &&
           text.at(0).isPrint();
}
