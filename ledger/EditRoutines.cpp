#include "ledger/EditRoutines.h"

#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"

#include "data/PostingRoutines.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/TDataSetModel.h"

#include <QApplication>
#include <QLineEdit>

namespace {

void setLook(QLineEdit &edit, bool readOnly)
{
    edit.setReadOnly(readOnly);
    if (auto *control = dynamic_cast<TFieldControl *>(&edit))
        control->SetReadOnly(readOnly);
    edit.setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette palette = edit.palette();
    const QPalette standard = QApplication::palette(&edit);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, standard.color(group, readOnly ? QPalette::Button : QPalette::Base));
        palette.setColor(group, QPalette::Text, standard.color(group, QPalette::WindowText));
    }
    // a disabled panel (a document locked while its items are edited) greys its edits as any other
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
    edit.setPalette(palette);
}

bool firmaSwitch(TdmL &dm, const char *name)
{
    TFTable &firma = *dm.taFirma;
    if (!firma.Active())
        firma.Open();
    return !firma.IsEmpty() && firma.FieldByName(name)->AsBoolean();
}

bool inEditOrInsert(const TDataSet *dataSet)
{
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

// The edit's kept length and whether its text is one the user types into now.
int *typedLength(QLineEdit &edit, bool &typing)
{
    if (auto *db = dynamic_cast<TFDBEdit *>(&edit)) {
        typing = db->DataSource() && inEditOrInsert(db->DataSource()->DataSet());
        return &db->LastTextLen;
    }
    if (auto *own = dynamic_cast<TFEdit *>(&edit)) {
        typing = own->EditValueType() == evtText && own->hasFocus() && own->isModified();
        return &own->LastTextLen;
    }
    typing = false;
    return nullptr;
}

} // namespace

void SetEditEnabled(QLineEdit &edit, bool enabled)
{
    if (!edit.hasFocus())
        setLook(edit, !enabled);
}

void SetFieldReadOnly(const TField &field, TFDBGrid *grid, QLineEdit *edit, bool readOnly)
{
    if (edit && !edit->hasFocus())
        setLook(*edit, readOnly);
    if (!grid || !grid->DataModel())
        return;
    TDataSetModel &model = *grid->DataModel();
    for (int column = 0; column < model.columnCount(); ++column)
        if (TField *shown = model.ColumnField(column);
            shown && shown->FieldName().compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
            grid->SetColumnReadOnly(column, readOnly);
            return;
        }
}

bool TrySetFocus(QWidget *control)
{
    if (!control || !control->isEnabled() || !control->isVisible() || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus();
    return true;
}

void AutoCompleteEditText(TdmL &dm, QLineEdit &edit)
{
    if (!firmaSwitch(dm, "DoplnovatText"))
        return;
    bool typing = false;
    int *kept = typedLength(edit, typing);
    if (!kept)
        return;
    const QString typed = edit.text();
    TCompletion completion;
    if (typing && CompleteTypedText(dm, typed, *kept, completion)) {
        edit.setText(completion.Text);
        edit.setSelection(completion.SelStart, completion.SelLength);
    }
    *kept = int(typed.size()); // also after the change the completion itself caused
}

void AddEditTextToTexty(TdmL &dm, QLineEdit &edit)
{
    if (!firmaSwitch(dm, "PridavatTextyDoSez"))
        return;
    bool typing = false;
    typedLength(edit, typing);
    if (typing && !edit.text().isEmpty())
        AddTextToTexty(dm, edit.text());
}

bool AddTextToTexty(TdmL &dm, const QString &text)
{
    TFTable &texty = *dm.taTexty;
    if (!texty.Active())
        texty.Open();
    if (texty.State() != dsBrowse)
        return false;
    TSqlStatement select(
        *texty.Database(),
        QStringLiteral("SELECT %1 FROM %2").arg(QuoteIdentifier(QStringLiteral("Text")), GetSqlTableName(texty)));
    while (select.step())
        if (select.column(0).toString().compare(text, Qt::CaseInsensitive) == 0)
            return false;
    texty.Append();
    try {
        texty.FieldByName(QStringLiteral("Text"))->SetAsString(text);
        PostWithoutConfirm(texty);
    } catch (...) {
        if (texty.State() == dsInsert)
            texty.Cancel();
        throw;
    }
    return true;
}
