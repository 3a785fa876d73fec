// The main window's child windows: finding, counting and closing them by kind, and the openers of the
// shell's own windows.

#include "app/QFMain.h"

#include "app/AgendaRegistry.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Hourglass.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

QList<TForm *> TfmMain::MdiChildren() const
{
    return m_area->MdiChildren();
}

// Children that are not TfmAbs drop out at the cast, so the result can be shorter than
// MdiChildren. The contains test below is needed because the main window is itself a top-level
// widget and would otherwise be listed twice.
QList<TfmAbs *> TfmMain::ScreenForms() const
{
    // The main window first, then its children in their order, then the other windows.
    QList<TfmAbs *> forms{const_cast<TfmMain *>(this)};
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (auto *form = qobject_cast<TfmAbs *>(child))
            forms << form;
    const auto topLevel = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevel)
        if (auto *form = qobject_cast<TfmAbs *>(widget); form && !forms.contains(form))
            forms << form;
    return forms;
}

// The kind is matched by class name through Qt's inherits, so derived classes count and this file
// needs no header of the windows' modules. Windows already being destroyed are left out, so a
// count taken after closing does not include them.
QList<TForm *> TfmMain::ChildrenOfClass(const char *className) const
{
    QList<TForm *> result;
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (child->inherits(className) && !child->IsDestroying())
            result << child;
    return result;
}

int TfmMain::CountChildren(const char *className) const
{
    return int(ChildrenOfClass(className).size());
}

void TfmMain::CloseFormsOfClass(const char *className)
{
    const QList<TForm *> forms = ChildrenOfClass(className);
    for (TForm *form : forms) {
        form->Close();
        ProcessMessages();
    }
}

void TfmMain::CloseDbForms()
{
    const QList<TForm *> forms = ChildrenOfClass("TfmAbsDb");
    for (TForm *form : forms) {
        if (form->inherits("TfmGPoplatnici"))
            continue;
        try {
            form->Close();
        } catch (const std::exception &) {
            // A window that fails to close stays; the switch goes on without it.
        }
    }
    // Messages are pumped once, after the last pointer in forms has been used.
    ProcessMessages();
}

// One window that has already agreed to close is enough to answer true at once, without closing
// anything here. Otherwise the windows are asked from the last to the first.
bool TfmMain::CloseUnlessOneAgreed(const char *className)
{
    const QList<TForm *> forms = ChildrenOfClass(className);
    if (std::any_of(forms.begin(), forms.end(), [](const TForm *form) { return form->CloseQueryAgreed(); }))
        return true;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        (*it)->Close();
    ProcessMessages();
    // The list is read anew because a window may have refused to close; one that is merely waiting
    // to be destroyed does not count as left.
    return ChildrenOfClass(className).isEmpty();
}

bool TfmMain::ClosePreviews()
{
    return CloseUnlessOneAgreed("TfmPreview");
}

bool TfmMain::CloseTskpForms()
{
    return CloseUnlessOneAgreed("TfmKAbsTskp");
}

// Top-level windows are searched before the MDI children, so a free-standing window wins over a
// child of the same class.
TForm *TfmMain::FindForm(const char *className) const
{
    const auto topLevel = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevel)
        if (auto *form = qobject_cast<TForm *>(widget); form && form->inherits(className) && !form->IsDestroying())
            return form;
    const QList<TForm *> children = ChildrenOfClass(className);
    return children.isEmpty() ? nullptr : children.front();
}

TfmAbs *TfmMain::GetActiveChild() const
{
    return qobject_cast<TfmAbs *>(m_area->ActiveMdiChild());
}

QRect TfmMain::ClientBevelRect() const
{
    // The viewport is the area inside the frame and scroll bars, so windows placed by this
    // rectangle are not hidden under them.
    const QWidget *viewport = m_area->viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
}

// Looks at the active child alone: when that one is of another class or is being destroyed the
// answer is nullptr, even if a matching window is open behind it.
TForm *TfmMain::GetActiveChildOfClass(const char *className) const
{
    TForm *active = m_area->ActiveMdiChild();
    return active && active->inherits(className) && !active->IsDestroying() ? active : nullptr;
}

TfmAbs *TfmMain::GetActiveDbForm() const
{
    return qobject_cast<TfmAbs *>(GetActiveChildOfClass("TfmAbsDb"));
}

TfmAbs *TfmMain::GetActiveTskpForm() const
{
    return qobject_cast<TfmAbs *>(GetActiveChildOfClass("TfmKAbsTskp"));
}

bool TfmMain::HasDbChild() const
{
    return CountChildren("TfmAbsDb") > 0;
}

// The prefix is compared with the object name, not the class name, and case matters: "fmL" counts
// a window named fmLBanka but not one named TfmLBanka.
int TfmMain::CountDbFormsByPrefix(const QString &prefix) const
{
    const QList<TForm *> forms = ChildrenOfClass("TfmAbsDb");
    return int(std::count_if(forms.begin(), forms.end(),
                             [&prefix](const TForm *form) { return form->objectName().startsWith(prefix); }));
}

// The clients list is not excepted here, although the closing loop passes over it: a client record
// being edited makes CloseIdleDataForms answer false.
QList<TfmAbs *> TfmMain::EditingDataForms() const
{
    QList<TfmAbs *> editing;
    const QList<TForm *> forms = ChildrenOfClass("TfmAbsMdiData");
    for (TForm *form : forms)
        if (auto *data = qobject_cast<TfmAbs *>(form); data && data->IsEditing())
            editing << data;
    return editing;
}

bool TfmMain::CloseIdleDataForms()
{
    // A window may go with another one closed before it, so each is held by a guard; and the user's
    // next clicks wait, as they could close the very window whose command runs this.
    QList<QPointer<TForm>> forms;
    for (TForm *form : ChildrenOfClass("TfmAbsMdiData"))
        forms << form;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        auto *form = qobject_cast<TfmAbs *>(it->data());
        // The guard is null when the window went away with an earlier one. Editing is asked just
        // before each close, so a record opened by an earlier step is still respected.
        if (!form || form->inherits("TfmGPoplatnici") || form->IsEditing())
            continue;
        form->Close();
        ProcessNonInputMessages();
    }
    // Only unfinished edits make the answer false; a window that refused to close for another
    // reason does not.
    return EditingDataForms().isEmpty();
}

// The idle windows are closed even when the answer is false, so a caller that gives up after this
// still finds them gone.
bool TfmMain::CheckNoUnsavedRecords(const QString &text)
{
    if (CloseIdleDataForms())
        return true;
    ShowInfoMsg(QString(), text + QStringLiteral("\nUložte nejprve všechny rozpracované záznamy."));
    return false;
}

bool TfmMain::AskToCloseDataForms(const QString &question) const
{
    const QList<TForm *> forms = ChildrenOfClass("TfmAbsMdiData");
    // none_of is also true for an empty list, so with no data window open nothing is asked.
    if (std::none_of(forms.begin(), forms.end(), [](const TForm *form) { return !form->inherits("TfmGPoplatnici"); }))
        return true;
    // No is the default button, so a hasty Enter leaves the windows open.
    return ShowQuestionMsg(QString(), question, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void TfmMain::OpenFirmyManager()
{
    HourglassScope hourglass;
    // The setting decides which of the two windows manages the companies. The hourglass lasts
    // until the opener returns.
    OpenAgenda(m_settings.SpravaKlientu ? QStringLiteral("TfmGPoplatnici") : QStringLiteral("TfmFirmy"));
}

void TfmMain::OpenProgramMap()
{
    OpenAgenda(QStringLiteral("TfmGrMapa"));
}

void TfmMain::OpenUsersManager()
{
    OpenAgenda(QStringLiteral("TfmUzivatele"));
}

void TfmMain::OpenSestavy()
{
    OpenAgenda(QStringLiteral("TfmSestavy"));
}

void TfmMain::SetChoiceMode(bool on)
{
    // The flag changes before the signal, so a slot that reads ChoiceMode already sees it off. The
    // signal goes out on each call with false, also when the mode was off before.
    m_choiceMode = on;
    if (!on)
        Q_EMIT choiceModeEnded();
}
