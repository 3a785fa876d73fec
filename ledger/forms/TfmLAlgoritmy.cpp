#include "ledger/forms/TfmLAlgoritmy.h"

#include "ledger/DataModL.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/forms/AskCalcVykaz.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "ledger/statements/Vykaz.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QAction>
#include <QMenu>

namespace {

bool beingEdited(const TDataSet &table)
{
    const TDataSetState state = table.State();
    return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// The detail labels with their keys; the grid's titles stay plain.
const struct
{
    const char *Field;
    const char *Caption;
} kDetailCaptions[] = {
    {"VykazId", "&Výkaz"}, {"Radek", "&Řádek"},   {"Spec", "&Část"},       {"Oznaceni", "&Označení"},
    {"Text", "&Text"},     {"Vzorec", "V&zorec"}, {"Hodnota", "&Hodnota"}, {"MinulaHodnota", "&Minulá hodnota"}};

} // namespace

TfmLAlgoritmy::TfmLAlgoritmy(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taAlgoritmy, 1140, parent)
{
    setObjectName(QStringLiteral("fmLAlgoritmy"));
    SetCaption(QStringLiteral("Algoritmy výkazů"));
    SetReportGroup(QStringLiteral("Vykazy"));
    SetColumns({{"VykazId", "Výkaz", 45},
                {"CaNazevVykazu", "Název výkazu", 200},
                {"Radek", "Řádek", 45},
                {"Spec", "Část", 35},
                {"Oznaceni", "Označení", 60},
                {"Text", "Text", 240},
                {"Vzorec", "Vzorec", 240},
                {"Hodnota", "Hodnota", 90},
                {"MinulaHodnota", "Minulá hodnota", 90}});
    setDetailShortcuts();
    miPrepocistVykaz = AddFunction(QStringLiteral("&Přepočíst výkaz"), [this] { Recompute(); });
    miPrepocistVse = AddFunction(QStringLiteral("Př&epočíst všechny výkazy"), [this] { RecomputeAll(); });
    for (const char *caption :
         {"Doplnit algoritmy pro rok 2001", "Doplnit algortimy pro rok 2002", "Doplnit algortimy pro rok 2003",
          "&Doplnit algortimy pro rok 2004", "&Doplnit algortimy pro rok 2005"})
        miDoplnit << AddFunction(QString::fromUtf8(caption), [] {});
    // The program carries no sample algorithms of the years yet, so there is nothing to add from.
    for (QAction *action : miDoplnit)
        action->setEnabled(false);
    if (QMenu *functions = SubMenu(QStringLiteral("miFunkce")))
        connect(functions, &QMenu::aboutToShow, this, [this] { updateRecomputeCaption(); });
}

void TfmLAlgoritmy::setDetailShortcuts()
{
    for (TFLabel *label : DetailPanel()->findChildren<TFLabel *>()) {
        const QWidget *buddy = label->buddy();
        for (const auto &entry : kDetailCaptions)
            if (buddy && buddy->objectName() == QStringLiteral("ed") + QLatin1String(entry.Field))
                label->SetCaption(QString::fromUtf8(entry.Caption));
    }
}

void TfmLAlgoritmy::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && !CurrentFirma()->IsPU())
        Close();
}

void TfmLAlgoritmy::UpdateMenuItems()
{
    TfmLCodeList::UpdateMenuItems();
    updateRecomputeCaption();
}

QString TfmLAlgoritmy::currentVykazId() const
{
    TFTable &table = *Dm().taAlgoritmy;
    return table.Active() ? table.FieldByName(QStringLiteral("VykazId"))->AsString() : QString();
}

void TfmLAlgoritmy::updateRecomputeCaption()
{
    const QString vykazId = currentVykazId();
    miPrepocistVykaz->setText(QStringLiteral("Přepočíst výkaz ") + vykazId);
    miPrepocistVykaz->setEnabled(!vykazId.isEmpty()); // an empty list has no statement to compute
}

bool TfmLAlgoritmy::MayRecompute() const
{
    if (!beingEdited(*Dm().taAlgoritmy))
        return true;
    ShowInfoMsg(
        Caption(),
        QStringLiteral("Výpočet algoritmu %1 nelze provést.\nUložte nejprve změněný záznam.").arg(currentVykazId()));
    return false;
}

bool TfmLAlgoritmy::MayRecomputeAll() const
{
    if (!beingEdited(*Dm().taAlgoritmy))
        return true;
    ShowInfoMsg(Caption(), QStringLiteral("Výpočet algoritmů nelze provést.\nUložte nejprve změněný záznam."));
    return false;
}

bool TfmLAlgoritmy::recompute(const QString &vykazId)
{
    TFTable &firma = *Dm().taFirma;
    const auto tracked = [&firma](const char *name) {
        const TField *field = firma.FieldByName(QString::fromLatin1(name));
        return field->IsNull() ? QDate() : field->AsDateTime().date();
    };
    QDate from = tracked("SledovaneObdobiOd");
    QDate to = tracked("SledovaneObdobiDo");
    const TAskCalcVykazResult result = AskCalcVykaz(ConnectedAccountingModule(), from, to, vykazId, false);
    if (result.Cancelled)
        return false;
    for (const QString &error : result.Errors)
        ShowErrorMsg(Caption(), error);
    if (result.Ok) {
        ShowInfoMsg(Caption(), QStringLiteral("Proběhl přepočet výkazu %1.\n\n%2").arg(vykazId, result.Message));
        return true;
    }
    if (!result.Message.isEmpty())
        ShowInfoMsg(Caption(), result.Message);
    if (!result.LastRow.isEmpty()) {
        int radek = 0;
        QString letter;
        try {
            ParseRadekSymbol(result.LastRow, radek, letter);
            Dm().taAlgoritmy->Locate(QStringLiteral("VykazId;Radek;Spec"),
                                     QVariantList{vykazId, radek, letter.isEmpty() ? QVariant() : QVariant(letter)});
        } catch (const Exception &) {
            // the row to show is only a courtesy; the failure itself was shown above
        }
    }
    return false;
}

void TfmLAlgoritmy::Recompute()
{
    if (MayRecompute())
        recompute(currentVykazId());
}

void TfmLAlgoritmy::RecomputeAll()
{
    if (!MayRecomputeAll())
        return;
    for (const QString &vykazId : CompanyVykazIds(Dm()))
        if (!recompute(vykazId))
            return;
}
