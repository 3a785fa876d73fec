/*
 * Lets the user edit the row algorithms of the financial statements, compute them and fill in
 * missing ones from yearly templates. The current row of taAlgoritmy decides which statement the
 * menu names and Recompute computes. Both compute functions first refuse while a row is being
 * edited, then hand each statement to recompute(), which asks for the period and reports the
 * outcome. DoplnitAlgoritmy runs apart from that: it checks the template folder, lets the user
 * choose statements and copies them into the company's table.
 */
#include "ledger/forms/TfmLAlgoritmy.h"

#include "ledger/DataModL.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/forms/AskCalcVykaz.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "ledger/forms/TfmVyberMzN.h"
#include "ledger/statements/AlgoritmyTemplates.h"
#include "ledger/statements/CalcVykaz.h"
#include "ledger/statements/Vykaz.h"
#include "ledger/statements/VykazyDesc.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>

#include <array>

namespace {

// Setting a search key counts as editing too, so a computation is refused in all three states.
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
    // This call and the next look up controls in the detail panel by the names of their fields, so
    // they come after SetColumns.
    setDetailShortcuts();
    addStatementName();
    miPrepocistVykaz = AddFunction(QStringLiteral("&Přepočíst výkaz"), [this] { Recompute(); });
    miPrepocistVse = AddFunction(QStringLiteral("Př&epočíst všechny výkazy"), [this] { RecomputeAll(); });
    const std::array<std::pair<int, const char *>, 5> years = {{{2001, "Doplnit algoritmy pro rok 2001"},
                                                                {2002, "Doplnit algortimy pro rok 2002"},
                                                                {2003, "Doplnit algortimy pro rok 2003"},
                                                                {2004, "&Doplnit algortimy pro rok 2004"},
                                                                {2005, "&Doplnit algortimy pro rok 2005"}}};
    // The init capture copies the year into each lambda, so every action keeps its own.
    for (const auto &[rok, caption] : years)
        miDoplnit << AddFunction(QString::fromUtf8(caption), [this, rok = rok] { doplnit(rok); });
    // The current row may have changed since the last update, so the caption is set again each
    // time the menu is about to open.
    if (QMenu *functions = SubMenu(QStringLiteral("miFunkce")))
        connect(functions, &QMenu::aboutToShow, this, [this] { updateRecomputeCaption(); });
}

void TfmLAlgoritmy::setDetailShortcuts()
{
    // A label is recognised by the editor it is buddy to: the one tied to edRadek gets "&Řádek". A
    // label without a buddy, or whose field is not in the table, keeps its caption.
    for (TFLabel *label : DetailPanel()->findChildren<TFLabel *>()) {
        const QWidget *buddy = label->buddy();
        for (const auto &entry : kDetailCaptions)
            if (buddy && buddy->objectName() == QStringLiteral("ed") + QLatin1String(entry.Field))
                label->SetCaption(QString::fromUtf8(entry.Caption));
    }
}

void TfmLAlgoritmy::addStatementName()
{
    // The statement's name stands beside its id, so that the user sees which statement a row belongs to.
    auto *id = DetailPanel()->findChild<QWidget *>(QStringLiteral("edVykazId"));
    // The editor is expected in a grid that is the first item of its parent's layout. When the
    // editor is missing or sits elsewhere, the index is -1 and the panel stays as it was.
    auto *grid = id ? qobject_cast<QGridLayout *>(id->parentWidget()->layout()->itemAt(0)->layout()) : nullptr;
    const int index = grid ? grid->indexOf(id) : -1;
    if (index < 0)
        return;
    // The position has to be read before the editor is removed, as the index is no longer valid
    // afterwards. The editor and the name then go back together as one layout in the same cell.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(id);
    auto *name = new TFDBEdit(DetailPanel());
    name->setObjectName(QStringLiteral("edCaNazevVykazu"));
    name->SetDataSource(MainDataSource());
    name->SetDataField(QStringLiteral("CaNazevVykazu"));
    // The name is for display only: it cannot be typed into and the Tab key skips it.
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    auto *pair = new QHBoxLayout;
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(id);
    pair->addWidget(name, 1);
    grid->addLayout(pair, row, column);
}

void TfmLAlgoritmy::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    // The form stays open only for a company whose IsPU holds. IsFirmaOpen is tested first, before
    // CurrentFirma is dereferenced.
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
    // A closed table gives an empty id, which disables the recompute action.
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

// Applies the same test as MayRecompute, but its message names no single statement.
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
    // A null date in the company record becomes an invalid QDate. Both dates are locals read again
    // on each call, so RecomputeAll starts every statement from the company's stored period.
    QDate from = tracked("SledovaneObdobiOd");
    QDate to = tracked("SledovaneObdobiDo");
    const TAskCalcVykazResult result = AskCalcVykaz(ConnectedAccountingModule(), from, to, vykazId, false);
    // Cancelling shows no message; the false result also ends the loop of RecomputeAll.
    if (result.Cancelled)
        return false;
    // The errors are shown before the outcome is tested, so they appear even when the computation
    // ends well.
    for (const QString &error : result.Errors)
        ShowErrorMsg(Caption(), error);
    if (result.Ok) {
        ShowInfoMsg(Caption(), QStringLiteral("Proběhl přepočet výkazu %1.\n\n%2").arg(vykazId, result.Message));
        return true;
    }
    if (!result.Message.isEmpty())
        ShowInfoMsg(Caption(), result.Message);
    // After a failure the table moves to the last row reported. A symbol parsed into number 12 and
    // no letter is sought as the statement id, 12 and null, since a missing letter is looked up as
    // null, not as an empty string.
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
    // The ids are collected before the first computation, so it does not matter that recompute may
    // move the current row.
    for (const QString &vykazId : CompanyVykazIds(Dm()))
        if (!recompute(vykazId))
            return;
}

void TfmLAlgoritmy::doplnit(int rok)
{
    const TBoFirma *firma = CurrentFirma();
    if (!firma)
        return;
    DoplnitAlgoritmy(rok, AlgoritmyTemplateFolder(rok, firma->TypOrganizace));
}

void TfmLAlgoritmy::DoplnitAlgoritmy(int rok, const QString &templateFolder)
{
    const TBoFirma *firma = CurrentFirma();
    if (!firma)
        return;
    const QString caption = QStringLiteral("Doplnit algoritmy pro rok %1").arg(rok);
    const QString source = AlgoritmySourceFolder(templateFolder, rok);
    // Checked before anything is offered, so a folder without templates ends with an error and the
    // company's algorithms untouched.
    if (!HasVzoroveAlgoritmy(source)) {
        ShowErrorMsg(caption, NoVzoroveAlgoritmyText(source));
        return;
    }
    const QStringList ids = VykazIds(rok, firma->TypOrganizace);
    const QStringList present = CompanyVykazIds(Dm());
    TVyberItems items;
    // One item is added per id in the same order, because the loop after the dialog pairs items
    // and ids by index. A mark of 1 checks the statement beforehand: with three ids of which the
    // second is present, the marks are 1, 0, 1.
    for (const QString &id : ids)
        items << TVyberItem{id + QStringLiteral(" - ") + VykazName(id), present.contains(id) ? 0 : 1};
    if (!VyberMzN(caption,
                  QStringLiteral("Vyberte algoritmy, které chcete doplnit.\n\nChybějící algoritmy k doplnění jsou "
                                 "již zaškrtnuty. Pokud vyberete existující algoritmus,\nbude tento smazán a "
                                 "nahrazen vzorovým."),
                  items, true, false))
        return;
    // The dialog leaves its choice in Object. The ids go on to the copying, while the item texts
    // of those already present are only for the question.
    QStringList chosen, existing;
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].Object)
            continue;
        chosen << ids[i];
        if (present.contains(ids[i]))
            existing << items[i].Text;
    }
    if (chosen.isEmpty())
        return;
    bool replace = false;
    // The question comes up only when a chosen statement already exists. Answering no does not
    // cancel: the copying below still runs, with replace false.
    if (!existing.isEmpty())
        replace = ShowQuestionMsg(caption,
                                  QStringLiteral("Uvedené algoritmy v tabulce algoritmů již existují.\r\r%1\r\r"
                                                 "Chcete přepsat uvedené algoritmy?")
                                      .arg(existing.join(QLatin1Char('\r'))),
                                  MB_YESNO) == IDYES;
    CopyVykazAlgoritmy(Dm(), source, chosen, replace);
}
