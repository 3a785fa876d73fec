/*
 * Builds the window for internal documents on top of the shared document form TfmCDoklad, which
 * receives the header table, the item table and the agenda key "ID". The constructor registers the
 * window with the data module, fills the two grids, builds the header and item editors, then adds
 * the commands and the posting pages. Once the form is created, and again when the company
 * changes, a household makes the window close; for other companies the header layout is fitted to
 * the kind of bookkeeping. The destructor withdraws the registration.
 */
#include "ledger/forms/TfmCIntDokl.h"

#include "ledger/DataModC.h"
#include "ledger/Precislovani.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TTabSet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

TfmCIntDokl::TfmCIntDokl(TdmC &dm, QWidget *parent)
    : TfmCDoklad(dm,
                 TSetup{dm.taIntDokl, dm.taIntDoklSD, QStringLiteral("ID"), 1040, QStringLiteral("ZauctID.DB"),
                        QStringLiteral("ZauctIDSD.DB"), QStringLiteral("KdyUcPripad"), QStringLiteral("KdyVystaveno")},
                 parent)
{
    setObjectName(QStringLiteral("fmCIntDokl"));
    SetCaption(QStringLiteral("Interní doklady"));
    // The module's rules show their record checks in this window while it is open.
    dm.SetAgendaForm(*dm.taIntDokl, this);

    AddDokladColumns(*FDBGrid1, {{"Doklad", "Doklad", 90},
                                 {"KdyVystaveno", "Vystaveno", 75},
                                 {"Druh", "Druh", 50},
                                 {"Text", "Text", 200},
                                 {"CastkaVlastni", "Částka", 90},
                                 {"UcetMD", "Má dáti", 60},
                                 {"UcetD", "Dal", 60},
                                 {"Poznamka", "Poznámka", 120}});
    AddItemVatColumns(*FDBGrid2);
    // These columns go to the same item grid as the VAT columns of the call before, so the order
    // of the two calls matters for the grid.
    AddDokladColumns(*FDBGrid2, {{"UcetMD", "Má dáti", 60},
                                 {"UcetD", "Dal", 60},
                                 {"Stredisko", "Středisko", 60},
                                 {"Vykon", "Výkon", 60},
                                 {"Zakazka", "Zakázka", 70},
                                 {"ZpusobUctovani", "Způsob účt.", 50},
                                 {"Uctovano", "Účtováno", 50},
                                 {"Poznamka", "Poznámka", 120}});
    buildHeaderEditor();
    BuildDokladItemEditor(*this, QStringLiteral(" Položka interního dokladu "), QStringLiteral("Okamžik uskutečnění"),
                          "Mena");

    AddCommand(
        "miChangeGrid", QStringLiteral("Přepnout &seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu  dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddCommandSeparator();
    AddZauctovaniCommands();
    AddCommandSeparator();
    AddCommand("miPrecislovani", QStringLiteral("Přečíslování dokladů"),
               QStringLiteral("Přečísluje doklady počínaje aktuálním záznamem v pořadí okamžiku uskutečnění účetního "
                              "případu"),
               [this] { Precislovani(); });

    // The pages have to exist before UpdateZauctovaniTabs deals with their tabs, and the company
    // settings are applied only after both editors are built.
    CreateZauctovaniPages();
    ApplyDokladFirmaSettings(*this, false);
    UpdateZauctovaniTabs();
    resize(1040, 720);
    // The two widths add up to the window width set just above: 170 + 870 = 1040. Change them
    // together.
    Splitter2->setSizes({170, 870});
}

TfmCIntDokl::~TfmCIntDokl()
{
    // Passing nullptr undoes the registration from the constructor; without it the module would go
    // on pointing at a destroyed window.
    dm().SetAgendaForm(*dm().taIntDokl, nullptr);
}

void TfmCIntDokl::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    // The base has already run here. When the window is closing for a household, the layout and
    // the default size are skipped.
    if (CloseInHousehold(true))
        return;
    applyFirmaLayout();
    ApplyDefaultSize(234, 625);
}

void TfmCIntDokl::buildHeaderEditor()
{
    // The header's data source feeds every editor built here, so typing in them changes the
    // document itself and not its items.
    TDataSource *source = dm().DataSourceOf(&Header());
    const TStandardPage standard = AddStandardPage(DetailPanel());
    QWidget *detail = standard.Page;
    QHBoxLayout *outer = standard.Row;
    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Interní doklad "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}});
    const QList<QWidget *> varSym = left.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}});
    // Row hands back the editors it made; the list is tested because first() must not be called on
    // an empty QList.
    if (!varSym.isEmpty())
        varSym.first()->setToolTip(QStringLiteral("Variabilní symbol"));
    left.Row(QStringLiteral("Uhrazovan&ý doklad"), {{"fedDokladS", "DokladS"}});
    left.Row(QStringLiteral("Vyst."), {{"fedDatum", "KdyVystaveno"}});
    left.Row(QStringLiteral("Usk."), {{"fedKdyUcPripad", "KdyUcPripad"}});
    const QList<QWidget *> parZnak = left.Row(QStringLiteral("Pár.zn."), {{"fedParZnak", "ParZnak"}});
    // The name goes to the container around the editor, not to the editor, so a lookup of
    // paParZnak reaches the editor's whole parent widget.
    if (!parZnak.isEmpty())
        parZnak.first()->parentWidget()->setObjectName(QStringLiteral("paParZnak"));
    left.Row(QStringLiteral("D&ruh"),
             {{"fedDruh", "Druh"}, {"fedDruhNazev", "CaNazevDruhu"}, {"fedSmerPlatby", "SmerPlatby"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "CaFirmaNazev"}});
    left.Row(QStringLiteral("Místo"), {{"fedFirmaMisto", "CaFirmaMisto"}});
    left.Row(QStringLiteral("IČO,DIČ"), {{"fedFirmaICO", "CaFirmaICO"}, {"fedFirmaDIC", "CaFirmaDIC"}});
    // The stretch factors of the three columns are 3, 2 and 2, so of 700 spare pixels this group
    // gets about 300 and the other two 200 each.
    outer->addWidget(doklad, 3);

    auto *right = new QWidget(detail);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    QGroupBox *celkem = EditorGroup(right, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    const QList<QWidget *> castka = total.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastni", "CastkaVlastni"}});
    auto *vlastniMena = new QLabel(celkem);
    vlastniMena->setObjectName(QStringLiteral("laVlastniMena"));
    // The currency label joins the row of the amount only if that row has a horizontal layout.
    // Otherwise the cast gives null and the label stays a child of the group without a place in a
    // layout.
    if (!castka.isEmpty())
        if (auto *row = qobject_cast<QHBoxLayout *>(castka.first()->parentWidget()->layout()))
            row->addWidget(vlastniMena);
    rightLayout->addWidget(celkem);
    rightLayout->addWidget(BuildDphMenaTabs(*this, right, false));
    rightLayout->addWidget(BuildDphGroup(*this, right, false));
    rightLayout->addWidget(BuildMenaGroup(*this, right, false, "Mena"));
    outer->addWidget(right, 2);
    outer->addWidget(BuildUctovaniColumn(*this, detail), 2);
    WireDokladKeyFlow(*this);
}

// The direction belongs to single-entry books, the pair sign to double entry; the kind's name takes
// the room that is left.
void TfmCIntDokl::applyFirmaLayout()
{
    // CurrentFirma() is dereferenced below, so nothing may be done before a company is open.
    if (!IsFirmaOpen())
        return;
    const bool pu = CurrentFirma()->IsPU();
    if (auto *smer = findChild<QWidget *>(QStringLiteral("fedSmerPlatby")))
        smer->setVisible(!pu);
    // Hiding the direction leaves room in the row: the name is 214 wide in double entry and 196
    // otherwise, 18 pixels less.
    if (auto *nazev = findChild<QWidget *>(QStringLiteral("fedDruhNazev")))
        nazev->setFixedWidth(pu ? 214 : 196);
}

void TfmCIntDokl::OnFirmaChanged()
{
    // Tested before anything else: when the window closes, neither the settings nor the base class
    // handle the new company.
    if (CloseInHousehold(false))
        return;
    ApplyDokladFirmaSettings(*this, false);
    applyFirmaLayout();
    TfmCDoklad::OnFirmaChanged();
}

void TfmCIntDokl::Precislovani()
{
    StartPrecislovani(*this, PrecislovatIntDoklady);
}
