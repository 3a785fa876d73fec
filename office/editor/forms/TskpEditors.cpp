/*
 * Finds the program's own form types by code and opens their editors on register rows.
 * OpenTskpEditor reuses an open window or reads the stored form, while CreateBuiltInTskp inserts a
 * row first and then opens a new form on it. Both go through showEditor, which creates the editor
 * from the type's own function, and both need an open company with a connected office module.
 */
#include "office/editor/forms/TskpEditors.h"

#include "office/DataModK.h"
#include "office/editor/TfmKAbsTskp.h"
#include "office/editor/forms/TfmKZrusRegDph.h"
#include "office/forms/OfficeModule.h"
#include "office/tskp/TskpRegister.h"
#include "office/tskp/TskpStore.h"
#include "office/tskp/TskpTitle.h"

#include "app/QFMain.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/sys/Exception.h"

namespace {

constexpr int kTiskopisyEntityOfEditors = 6010;

TdmK &openOfficeModule()
{
    TdmK *dm = OfficeModule();
    if (!IsFirmaOpen() || !dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

// Shows the editor made by the type inside the main window, opened on the key.
TfmKAbsTskp *showEditor(const TTskp &tskp, bool isNew, bool readOnly, int klic, const QString &caption)
{
    // The smart pointer owns the editor until it is shown, so an exception from OpenTskp destroys
    // it instead of leaving a hidden window.
    std::unique_ptr<TfmKAbsTskp, FormDeleter> editor(tskp.TridaEditoru());
    editor->OpenTskp(isNew, readOnly, tskp, caption, klic);
    // Taken before the release below, which leaves the smart pointer empty.
    TfmKAbsTskp *shown = editor.get();
    if (TfmMain *main = MainForm())
        main->AddChild(FormPtr<TfmKAbsTskp>(editor.release()))->show();
    else
        editor.release()->show();
    return shown;
}

} // namespace

QList<const TTskp *> BuiltInTskps()
{
    return {&ZrusRegDphTskp()};
}

const TTskp *FindBuiltInTskp(int code)
{
    for (const TTskp *tskp : BuiltInTskps())
        if (tskp->Tskp == code)
            return tskp;
    return nullptr;
}

bool SameTskpEditor(int code, int otherCode)
{
    if (code == otherCode)
        return true;
    const TTskp *a = FindBuiltInTskp(code);
    const TTskp *b = FindBuiltInTskp(otherCode);
    // With one type missing the answer is false, and with both missing it is true. Past this test
    // both pointers can be used.
    if (!a || !b)
        return !a && !b;
    return a->TridaEditoruNazev == b->TridaEditoruNazev;
}

TfmKAbsTskp *FindOpenEditor(int klic)
{
    // All widgets are searched, not just top-level ones, because an editor added to the main
    // window may be its child. A window already being destroyed is skipped so that no caller gets
    // it back.
    const QWidgetList windows = QApplication::allWidgets();
    for (QWidget *widget : windows)
        if (auto *editor = qobject_cast<TfmKAbsTskp *>(widget); editor && editor->IsEditorOfKey(klic) &&
                                                                 !editor->IsDestroying())
            return editor;
    return nullptr;
}

TfmKAbsTskp *OpenTskpEditor(int klic)
{
    // Looked up before the store is read, so that one row does not get a second editor window.
    if (TfmKAbsTskp *open = FindOpenEditor(klic)) {
        open->ActivateForm();
        return open;
    }
    TdmK &dm = openOfficeModule();
    const std::optional<TTskpBody> stored = ReadStoredTskp(dm, klic);
    if (!stored)
        return nullptr;
    const TTskp *tskp = FindBuiltInTskp(stored->Typ);
    if (!tskp)
        return nullptr;
    // Either reason alone is enough: a lock on the stored form or the user lacking the right to
    // change.
    const bool readOnly = stored->UsrLock || !CurrentUser().HasRight(kTiskopisyEntityOfEditors, frChange);
    return showEditor(*tskp, false, readOnly, klic, GetTskpName(tskp->Tskp, stored->SysPozn, stored->UsrPozn));
}

int CreateBuiltInTskp(const TTskp &tskp, const QString &usrPozn, const QString &sysPozn, const QStringList &values)
{
    TdmK &dm = openOfficeModule();
    // The row must exist first, because the editor is opened on its key.
    const int klic = InsertNewTskp(dm, tskp, usrPozn, sysPozn, QDateTime::currentDateTime());
    TfmKAbsTskp *editor = nullptr;
    try {
        editor = showEditor(tskp, true, false, klic, GetTskpName(tskp.Tskp, sysPozn, usrPozn));
    } catch (...) {
        // Without an editor the new row would stay behind in the register, so it is deleted before
        // the exception goes on.
        DeleteTskp(dm, klic);
        throw;
    }
    if (!values.isEmpty())
        editor->SetValues(values);
    return klic;
}
