/*
 * Filters the key events of the whole application for as long as the object lives.
 */
#include "app/dialogs/RepetitionKeys.h"

#include <QApplication>
#include <QKeyEvent>

TRepetitionKeys::TRepetitionKeys()
{
    qApp->installEventFilter(this);
}

TRepetitionKeys::~TRepetitionKeys()
{
    qApp->removeEventFilter(this);
}

bool TRepetitionKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // Once set, the flag stays set for the object's life.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_preruseno = true;
    return true;
}
