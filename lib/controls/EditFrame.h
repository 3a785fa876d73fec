#pragma once

#include <QString>
#include <Qt>

class QFocusEvent;
class QLineEdit;
class QMouseEvent;

// The frame of the own edits: on entry the whole value shows highlighted, and the first key that edits,
// or a click after the one that entered, ends the frame and selects the value so typing replaces it.

bool IsEnterKey(int key);
// Tab, Enter, Esc, the modifiers and the like: keys that never touch the frame.
bool IsControlKey(int key);

// The mouse side of the frame: the click that entered the edit keeps the frame, a later click or a
// double-click ends it.
class TEditFrameClicks
{
public:
    void Entered(const QFocusEvent &event);
    void Left() { m_enteringClick = false; }
    // True when the release ends the frame.
    bool EndsFrameOnRelease(const QMouseEvent &event, bool frame);
    // True when the double-click ends the frame.
    bool EndsFrameOnDoubleClick(const QMouseEvent &event, bool frame);

private:
    bool m_enteringClick = false;
};

// Paints the edit's value in the frame look: no caret, the text masked for a password edit, the focus
// rectangle while the edit has the focus; with Outline a line around the edit.
void PaintEditFrame(QLineEdit &edit, const QString &shown, Qt::Alignment horizontal, bool outline, bool focusRect);
