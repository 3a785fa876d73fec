/*
 * Commits a control's pending edit through its data link and turns a refusal into a message to the
 * user.
 */
#include "platform/ui/TFieldControl.h"

#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QWidget>

bool TFieldControl::CommitEdit(QWidget *control)
{
    // EAbort shows no message but still brings the focus back and answers false.
    try {
        m_link.UpdateRecord();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowDataError(e.Message());
    }
    control->setFocus();
    return false;
}

void TFieldControl::CommitOnLeaving(QWidget *control, const QFocusEvent &event)
{
    if (event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason)
        CommitEdit(control);
}

void ShowDataError(const QString &message)
{
    Messages().Show({MessageKind::Error, QGuiApplication::applicationDisplayName(), message, MB_OK | MB_ICONERROR});
}
