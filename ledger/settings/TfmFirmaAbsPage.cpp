#include "ledger/settings/TfmFirmaAbsPage.h"

#include "ledger/DataModL.h"

#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TDBText.h"
#include "platform/ui/TFieldControl.h"
#include "platform/ui/TGridColumns.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>

TfmFirmaAbsPage::TfmFirmaAbsPage(QWidget *parent)
    : TfmAbsPage(parent)
{
    setObjectName(QStringLiteral("fmFirmaAbsPage"));
    if (const TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr)
        m_workingCopy = firma->CloneFirma();
}

TfmFirmaAbsPage::~TfmFirmaAbsPage() = default;

TdmL *TfmFirmaAbsPage::Ledger()
{
    return DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
}

TFTable *TfmFirmaAbsPage::CompanyRecord()
{
    TdmL *dm = Ledger();
    return dm ? dm->taFirma : nullptr;
}

void TfmFirmaAbsPage::SetFieldLookupFlags()
{
    QSet<TDataSet *> dataSets;
    for (QWidget *control : PageContent()->findChildren<QWidget *>()) {
        TDataSource *source = nullptr;
        if (auto *bound = dynamic_cast<TFieldControl *>(control))
            source = bound->DataSource();
        else if (auto *grid = qobject_cast<TDBGrid *>(control))
            source = grid->DataSource();
        if (source && source->DataSet())
            dataSets.insert(source->DataSet());
    }
    for (TDataSet *dataSet : std::as_const(dataSets)) {
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField *field = dataSet->Fields(i);
            if (field->Tag() == 0)
                continue;
            QString form;
            QString keys;
            bool usable = dmG().GetFieldLookup(*field, form, keys) && !form.isEmpty();
            if (usable && form.compare(QLatin1String("IDE"), Qt::CaseInsensitive) != 0) {
                bool activated = false;
                bool known = false;
                GetAgendaForm(form, activated, false, known);
                usable = known;
            }
            field->SetTag(usable ? 1 : 0);
        }
    }
}

void TfmFirmaAbsPage::FilterGridColumns(TFDBGrid &grid)
{
    TDataSet *dataSet = grid.DataSource() ? grid.DataSource()->DataSet() : nullptr;
    if (!dataSet)
        return;
    const auto *table = dynamic_cast<const TTable *>(dataSet);
    // A table the catalogue does not describe at all keeps the page's columns: without any column the
    // grid would show every stored field, the internal ones too.
    TFTable *catalogue = dmG().taFields;
    if (!table || !catalogue->Active() || !catalogue->Locate(QStringLiteral("TableName"), table->TableName()))
        return;
    TGridColumns &columns = grid.Columns();
    columns.BeginUpdate();
    const auto done = qScopeGuard([&columns] { columns.EndUpdate(); });
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const QString name = dataSet->Fields(i)->FieldName();
        const int column = columns.IndexOf(name);
        if (column < 0)
            continue;
        const bool kept = table && dmG().FindFieldInfo(table->TableName(), name) &&
                          dmG().taFields->FieldByName(QStringLiteral("Visible"))->AsBoolean() &&
                          dmG().IsFieldForFirma();
        if (!kept) {
            columns.Remove(column);
            continue;
        }
        grid.SetColumnReadOnly(column, dmG().taFields->FieldByName(QStringLiteral("ReadOnly"))->AsBoolean());
    }
}

void TfmFirmaAbsPage::BindFieldMetadata()
{
    if (!DmGExists())
        return;
    SetFieldLookupFlags();
    for (QWidget *control : PageContent()->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<TFLabel *>(control)) {
            auto *buddy = dynamic_cast<TFieldControl *>(label->buddy());
            if (!label->LkpMode && buddy && buddy->Field())
                label->LkpMode = buddy->Field()->Tag() != 0;
            if (label->LkpMode && buddy) {
                label->setToolTip(QStringLiteral("Klepnutí otevře seznam"));
                label->setCursor(Qt::PointingHandCursor);
                label->installEventFilter(this);
            }
            continue;
        }
        if (auto *grid = qobject_cast<TFDBGrid *>(control)) {
            FilterGridColumns(*grid);
            continue;
        }
        auto *bound = dynamic_cast<TFieldControl *>(control);
        TField *field = bound ? bound->Field() : nullptr;
        if (!field)
            continue;
        const QString hint = dmG().GetFieldShortHint(*field);
        if (!hint.isEmpty())
            control->setToolTip(hint);
        if (qobject_cast<TDBText *>(control))
            continue;
        if (dmG().IsFieldReadOnly(*field)) {
            bound->SetReadOnly(true);
            QPalette palette = control->palette();
            palette.setColor(QPalette::Text, Qt::gray);
            palette.setColor(QPalette::WindowText, Qt::gray);
            control->setPalette(palette);
        }
    }
}

bool TfmFirmaAbsPage::eventFilter(QObject *watched, QEvent *event)
{
    // A label in lookup mode opens the list of its field's edit.
    if (auto *label = qobject_cast<TFLabel *>(watched); label && event->type() == QEvent::MouseButtonRelease &&
                                                        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                                                        dynamic_cast<TFieldControl *>(label->buddy())) {
        QWidget *edit = label->buddy();
        if (edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus) {
            edit->setFocus();
            Q_EMIT lookupRequested();
        }
    }
    return TfmAbsPage::eventFilter(watched, event);
}

QString TfmFirmaAbsPage::GridSection(const QWidget &grid) const
{
    return objectName() + QLatin1Char('.') + grid.objectName();
}

void TfmFirmaAbsPage::LoadFromIni(TExIniFile &ini)
{
    for (TFDBGrid *grid : sbAllPage->findChildren<TFDBGrid *>()) {
        TGridColumns &columns = grid->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            columns.SetWidth(i,
                             ini.ReadInteger(GridSection(*grid), columns.Items(i).FieldName, columns.Items(i).Width));
    }
}

void TfmFirmaAbsPage::SaveToIni(TExIniFile &ini)
{
    for (TFDBGrid *grid : sbAllPage->findChildren<TFDBGrid *>()) {
        const TGridColumns &columns = grid->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            ini.WriteInteger(GridSection(*grid), columns.Items(i).FieldName, columns.Items(i).Width);
    }
}

void TfmFirmaAbsPage::ReloadPage()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    LoadControls();
}

bool TfmFirmaAbsPage::BeginLookup(QString &formName, QString &keyField, QVariant &value)
{
    formName.clear();
    keyField.clear();
    value = QVariant();
    return false;
}

void TfmFirmaAbsPage::OnInputControlChange()
{
    if (!m_loading)
        StoreControls();
}

void TfmFirmaAbsPage::ApplyFormAccess()
{
    EnableControls(PageContent(), CurrentUser().HasRight(AccessEntityId(), frChange));
}

void TfmFirmaAbsPage::EnableControls(QWidget *parent, bool allowed)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *grid = qobject_cast<TFDBGrid *>(child)) {
            grid->SetReadOnly(!allowed);
            continue;
        }
        // Panels and scroll boxes only hold controls: they stay as they are and their controls follow.
        const QByteArray kind = child->metaObject()->className();
        if (kind == "QWidget" || kind == "QFrame" || qobject_cast<QScrollArea *>(child)) {
            EnableControls(child, allowed);
            continue;
        }
        child->setEnabled(allowed);
    }
}

QWidget *TfmFirmaAbsPage::GetFirstControl() const
{
    QWidget *content = PageContent();
    for (QWidget *w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        if (!content->isAncestorOf(w))
            continue;
        if (qobject_cast<QAbstractButton *>(w) && !w->inherits("QCheckBox"))
            continue;
        if (qobject_cast<QAbstractItemView *>(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(content))
            return w;
    }
    return nullptr;
}

bool TfmFirmaAbsPage::IsEditing(const TDataSet *table)
{
    return table && (table->State() == dsEdit || table->State() == dsInsert);
}

void TfmFirmaAbsPage::ShowSaveError(const QString &message) const
{
    ShowErrorMsg(Caption(), QStringLiteral("Nastala chyba: \n%1").arg(message));
}

bool TfmFirmaAbsPage::SaveTables(const QList<TPageTable> &tables)
{
    bool saved = true;
    for (const TPageTable &entry : tables) {
        if (!IsEditing(entry.Table))
            continue;
        try {
            if (entry.List)
                PostWithoutConfirm(*entry.Table);
            else
                entry.Table->Post();
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            ShowSaveError(e.Message());
        }
        saved = saved && !IsEditing(entry.Table);
    }
    return saved;
}

bool TfmFirmaAbsPage::CancelTables(const QList<TPageTable> &tables)
{
    bool cancelled = true;
    for (const TPageTable &entry : tables) {
        if (IsEditing(entry.Table))
            entry.Table->Cancel();
        cancelled = cancelled && !IsEditing(entry.Table);
    }
    return cancelled;
}

bool TfmFirmaAbsPage::SaveWorkingCopy()
{
    TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr;
    if (!firma || !m_workingCopy)
        return false;
    // The open company changes only when its row is stored; a failed save leaves it as it was and the
    // typed values in the working copy.
    std::unique_ptr<TBoFirma> saved = firma->CloneFirma();
    saved->Assign(*m_workingCopy);
    try {
        if (saved->Save() < 0) {
            ShowSaveError(QStringLiteral("Údaje %1 se nepodařilo uložit.").arg(FirmaSubjectNoun(firma, 2)));
            return false;
        }
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &e) {
        ShowSaveError(e.Message());
        return false;
    }
    firma->Assign(*saved);
    return SaveTables({{CompanyRecord(), false}});
}

bool TfmFirmaAbsPage::IsWorkingCopyModified() const
{
    const TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr;
    return (firma && m_workingCopy && !m_workingCopy->IsIdentical(*firma)) || IsEditing(CompanyRecord());
}
