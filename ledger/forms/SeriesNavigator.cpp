#include "ledger/forms/SeriesNavigator.h"

#include "ledger/DataModL.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/RecordKeys.h"
#include "platform/db/TDataSource.h"

#include <algorithm>

namespace {

const char *const kFilling = "tovrelFillingNavig";
// Whether the form's documents are linked to the series table now; unset before the first choice.
const char *const kLinked = "tovrelNavigLinked";
const QString kNavigRada = QStringLiteral("Rada");

bool filling(const TfmAbsDbNvg &form)
{
    return form.property(kFilling).toBool();
}

TFTable *asFTable(TDataSet *dataSet)
{
    return dynamic_cast<TFTable *>(dataSet);
}

} // namespace

void PrepareNavigRady(TfmAbsDbNvg &form, TdmL &dm)
{
    TTable &series = *form.NavigatorTable();
    series.Close();
    series.SetDatabase(dm.taDoklRady->Database());
    series.SetTableName(dm.taDoklRady->TableName());
}

namespace {

// A company change gives the ledger the database of another company: the navigator's table, which a
// window keeps open across the change, reads the series of the company open now.
void followOpenCompany(TfmAbsDbNvg &form)
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (dm && dm->taDoklRady->Database() && form.NavigatorTable()->Database() != dm->taDoklRady->Database())
        PrepareNavigRady(form, *dm);
}

} // namespace

namespace {

const QString kSelectedRada = QStringLiteral("SelectedRada");
const QString kSelectedRadaFirma = QStringLiteral("SelectedRadaFirma");

QString openFirmaFolder()
{
    return IsFirmaOpen() ? CurrentFirma()->Adresar : QString();
}

} // namespace

void SaveNavigRada(const TfmAbsDbNvg &form, TExIniFile &ini, const QString &section)
{
    QTreeWidgetItem *node = form.twNavig->currentItem();
    if (!node)
        return;
    ini.WriteInteger(section, kSelectedRada, int(form.twNavig->AllNodes().indexOf(node)));
    ini.WriteString(section, kSelectedRadaFirma, openFirmaFolder());
}

void LoadNavigRada(TfmAbsDbNvg &form, const TExIniFile &ini, const QString &section)
{
    const QList<QTreeWidgetItem *> nodes = form.twNavig->AllNodes();
    if (nodes.isEmpty())
        return;
    const QString firma = ini.ReadString(section, kSelectedRadaFirma, QString());
    const bool thisFirma = firma.isEmpty() || firma == openFirmaFolder();
    const int index = thisFirma ? std::clamp(ini.ReadInteger(section, kSelectedRada, 1), 0, int(nodes.size()) - 1) : 0;
    form.twNavig->setCurrentItem(nodes.at(index));
}

QString NavigRadaOf(const TfmAbsDbNvg &form, const QTreeWidgetItem *node)
{
    const auto *aux = node ? dynamic_cast<const TAuxRada *>(form.twNavig->NodeObject(node)) : nullptr;
    return aux ? aux->Rada : QString();
}

void FillNavigRadyForAgenda(TfmAbsDbNvg &form, const QString &agenda)
{
    FillNavigRadyForAgendas(form, {agenda});
}

void FillNavigRadyForAgendas(TfmAbsDbNvg &form, const QStringList &agendas)
{
    followOpenCompany(form);
    TObjectTree &tree = *form.twNavig;
    form.setProperty(kFilling, true);
    std::unique_ptr<TTable> clone;
    tree.setUpdatesEnabled(false);
    try {
        clone = CreateTableClone(*form.NavigatorTable());
        clone->Open();
        const QString remembered = NavigRadaOf(form, tree.currentItem());
        form.ClearNavigator();
        QTreeWidgetItem *root = tree.AddNode(nullptr, QStringLiteral("Vše"));
        QTreeWidgetItem *selected = nullptr;
        for (clone->First(); !clone->Eof(); clone->Next()) {
            if (!agendas.contains(clone->FieldByName(QStringLiteral("Agenda"))->AsString()))
                continue;
            const QString rada = clone->FieldByName(kNavigRada)->AsString();
            QTreeWidgetItem *node = tree.AddNode(
                root, QStringLiteral("%1 ... %2").arg(rada, clone->FieldByName(QStringLiteral("Nazev"))->AsString()),
                std::make_unique<TAuxRada>(rada));
            if (!selected && !remembered.isEmpty() && rada == remembered)
                selected = node;
        }
        root->setExpanded(true);
        tree.setCurrentItem(selected ? selected : root);
        // a series that went away leaves the root selected: its documents are all shown again
        if (!selected && form.property(kLinked).toBool()) {
            form.setProperty(kFilling, false);
            CanChangeNavigRada(form, root, nullptr, QString());
        }
    } catch (...) {
        tree.setUpdatesEnabled(true);
        form.setProperty(kFilling, false);
        throw;
    }
    tree.setUpdatesEnabled(true);
    form.setProperty(kFilling, false);
}

bool CanChangeNavigRada(TfmAbsDbNvg &form, QTreeWidgetItem *newNode, TDataSource *masterSource2,
                        const QString &masterFields2)
{
    followOpenCompany(form);
    TTable &series = *form.NavigatorTable();
    if (!series.Active())
        series.Open();
    // The record being typed is saved before the series table moves under it: a refused save then keeps
    // the series the record is typed in, instead of escaping from the refresh with the tree already moved.
    TDataSet *first = form.MainDataSet();
    if (!filling(form) && first && (first->State() == dsEdit || first->State() == dsInsert) &&
        !TryPostDataSet(*first))
        return false;
    series.Refresh();
    if (filling(form))
        return true;
    const QString newRada = NavigRadaOf(form, newNode);
    const QVariant linked = form.property(kLinked);
    if (!newRada.isEmpty())
        series.Locate(kNavigRada, newRada);
    TFTable *firstTable = asFTable(first);
    TFTable *second = form.DataSources().size() > 1 ? asFTable(form.DataSources().at(1)->DataSet()) : nullptr;
    if (!newRada.isEmpty() && !linked.toBool()) {
        if (firstTable)
            SetTableMaster(*firstTable, form.NavigatorSource(), kNavigRada);
        if (second && masterSource2)
            SetTableMaster(*second, masterSource2, masterFields2);
    } else if (newRada.isEmpty() && (linked.toBool() || !linked.isValid())) {
        if (firstTable)
            SetTableMaster(*firstTable, nullptr, QString());
        if (second && masterSource2)
            SetTableMaster(*second, nullptr, QString());
    }
    form.setProperty(kLinked, !newRada.isEmpty());
    return true;
}

void BindNavigRady(TfmAbsDbNvg &form, TDataSource *masterSource2, const QString &masterFields2)
{
    form.twNavig->OnChanging = [&form, masterSource2, masterFields2](QTreeWidgetItem *node) {
        return CanChangeNavigRada(form, node, masterSource2, masterFields2);
    };
}

void SetTableMaster(TFTable &table, TDataSource *masterSource, const QString &masterFields)
{
    QStringList marked;
    GetMarkedKeyTexts(table, marked);
    const QString current = GetRecordKeyText(table);
    table.DisableControls();
    const auto restore = [&] {
        table.EnableControls();
        if (!current.isEmpty())
            GotoRecordKeyText(table, current);
    };
    try {
        table.MarkedRows().Clear();
        table.SetIndexName(QString());
        table.SetMasterFields(masterFields);
        table.SetMasterSource(masterSource);
        table.First();
        MarkRecordsByKeyTexts(table, marked);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
