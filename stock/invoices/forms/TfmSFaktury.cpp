#include "stock/invoices/forms/TfmSFaktury.h"

#include "stock/DataModS.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"

#include "ledger/DataModC.h"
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
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TfmCDoklad::TSetup invoiceSetup(TdmS &stock, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    return TfmCDoklad::TSetup{
        .Header = received ? stock.taPrijateFaktH : stock.taVydaneFaktH,
        .Items = received ? stock.taPrijateFaktP : stock.taVydaneFaktP,
        .Agenda = received ? QStringLiteral("PF") : QStringLiteral("VF"),
        .Entity = received ? 2030 : 2040,
        .DateField = received ? QStringLiteral("KdyUskutUP") : QStringLiteral("KdyVyhotUD"),
        .Tabs = {{QStringLiteral("&Seznam"), -1},
                 {QStringLiteral("&Položky"), 0},
                 {QStringLiteral("Položky &všech dokladů"), 2}},
        .SourceOf = [&stock](const TFTable *table) { return stock.DataSourceOf(table); },
        .RadaField = QStringLiteral("DoklSRada"),
        .CisloField = QStringLiteral("DoklSCislo")};
}

} // namespace

TfmSFaktury::TfmSFaktury(TdmC &accounting, TdmS &stock, TInvoiceSide side, QWidget *parent)
    : TfmCDoklad(accounting, invoiceSetup(stock, side), parent)
    , m_stock(stock)
    , m_side(side)
{
    setObjectName(Received() ? QStringLiteral("fmSPrijateDokl") : QStringLiteral("fmSVydaneDokl"));
    SetCaption(Received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vystavené faktury"));
    TabSet1->setToolTip(QStringLiteral("Záložku lze přepnout také poklepáním myší na tabulku nebo klávesou F7"));

    if (Received())
        AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                     {"KdyUskutUP", "Uskutečněno", 75},
                                     {"Druh", "Druh", 50},
                                     {"Text", "Text", 180},
                                     {"CelkemVlastni", "Celkem", 90},
                                     {"Poznamka", "Poznámka", 120}});
    else
        AddDokladColumns(*FDBGrid1, {{"DokladS", "Doklad", 90},
                                     {"KdyVyhotUD", "Vystaveno", 75},
                                     {"Druh", "Druh", 50},
                                     {"Text", "Text", 180},
                                     {"FirmaNazev", "Odběratel", 160},
                                     {"Celkem", "Celkem", 90}});
    // Only an issued invoice gives a discount on its items.
    if (Received())
        AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                     {"PolozkaSkladu", "Položka", 90},
                                     {"Text", "Text", 180},
                                     {"Mnozstvi", "Množství", 70},
                                     {"Jednotka", "Jedn.", 45},
                                     {"JednCena", "Cena", 80},
                                     {"SazbaDPH", "DPH %", 50},
                                     {"ZakladDPH", "Bez DPH", 85},
                                     {"CelkemDPH", "DPH", 75},
                                     {"Druh", "Druh", 50}});
    else
        AddDokladColumns(*FDBGrid2, {{"Sklad", "Sklad", 50},
                                     {"PolozkaSkladu", "Položka", 90},
                                     {"Text", "Text", 180},
                                     {"Mnozstvi", "Množství", 70},
                                     {"Jednotka", "Jedn.", 45},
                                     {"JednCena", "Cena", 80},
                                     {"ProcSlevy", "Sleva %", 55},
                                     {"SazbaDPH", "DPH %", 50},
                                     {"ZakladDPH", "Bez DPH", 85},
                                     {"CelkemDPH", "DPH", 75},
                                     {"Druh", "Druh", 50}});
    buildHeaderEditor();

    AddCommand(
        "miChangeGrid", QStringLiteral("Přepnout &seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu dokladů a položkami dokladu"), [this] { ChangeGrid(); },
        QKeySequence(Qt::Key_F7));
    AddInvoiceStockCommands(*this, [this](const char *name, const QString &caption, const QString &hint,
                                          std::function<void()> run, const QKeySequence &shortcut) {
        return AddCommand(name, caption, hint, std::move(run), shortcut);
    });

    lendReactions(true);
    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

TfmSFaktury::~TfmSFaktury()
{
    lendReactions(false);
}

QString TfmSFaktury::GetReportGroupName() const
{
    return Received() ? QStringLiteral("PrijateFaktury") : QStringLiteral("VydaneFaktury");
}

void TfmSFaktury::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    if (closeInHousehold(true))
        return;
    ApplyDefaultSize(250, 1040);
}

void TfmSFaktury::OnFirmaChanged()
{
    if (closeInHousehold(false))
        return;
    // The reactions are made anew with the company's tables.
    lendReactions(true);
    TfmCDoklad::OnFirmaChanged();
}

bool TfmSFaktury::closeInHousehold(bool creating)
{
    if (!IsFirmaOpen() || !CurrentFirma()->IsDomacnost())
        return false;
    if (creating)
        QTimer::singleShot(0, this, [this] { Close(); });
    else
        Close();
    return true;
}

// While the window is open, a reaction that changed what the user typed moves the cursor on from the
// field's edit box, the reactions that ask only with the window open do ask, and a designation's series
// is checked against the navigator.
void TfmSFaktury::lendReactions(bool open)
{
    // The module's checks read the window's navigator while it is open.
    (Received() ? m_stock.InvoiceChecks.ReceivedWindow : m_stock.InvoiceChecks.IssuedWindow) = open;
    TInvoiceReactions *reactions = m_stock.InvoiceReactions(Received());
    if (!reactions)
        return;
    TInvoiceFormLink &link = reactions->Form();
    if (open) {
        link.open = true;
        link.focusBack = [this](const QString &field) { focusField(field); };
    } else {
        link = TInvoiceFormLink{};
    }
}

void TfmSFaktury::focusField(const QString &field)
{
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>()) {
        if (edit->DataField().compare(field, Qt::CaseInsensitive) != 0 || !edit->isVisible())
            continue;
        edit->setFocus();
        focusNextChild();
        return;
    }
}

void TfmSFaktury::buildHeaderEditor()
{
    TDataSource *source = SourceOf(Header());
    auto *panels = new QVBoxLayout(DetailPanel());
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    auto *detail = new QWidget(DetailPanel());
    detail->setObjectName(QStringLiteral("paStandard"));
    panels->addWidget(detail);
    auto *outer = new QHBoxLayout(detail);
    outer->setContentsMargins(2, 2, 2, 2);

    QGroupBox *doklad = EditorGroup(detail, QStringLiteral(" Faktura "), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladS", "DokladS"}, {"fedTypDokladu", "TypDokladu"}});
    left.Row(QStringLiteral("Vyst."), {{"fedKdyVyhotUD", "KdyVyhotUD"}});
    left.Row(QStringLiteral("Usk."), {{"fedKdyUskutUP", "KdyUskutUP"}});
    left.Row(QStringLiteral("Splatnost"), {{"fedDatumSpl", "DatumSpl"}});
    left.Row(QStringLiteral("D&ruh"), {{"fedDruh", "Druh"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}, {"fedKonSym", "KonSym"}});
    left.Row(QStringLiteral("Objedn."), {{"fedObjednavka", "Objednavka"}});
    outer->addWidget(doklad, 3);

    QGroupBox *firma = EditorGroup(detail, Received() ? QStringLiteral(" Dodavatel ") : QStringLiteral(" Odběratel "),
                                   "gbFirma");
    TEditorRows partner(firma, source);
    partner.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}});
    partner.Row(QStringLiteral("Název"), {{"fedFirmaNazev", "FirmaNazev"}});
    partner.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    partner.Row(QStringLiteral("PSČ, místo"), {{"fedFirmaPSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}});
    partner.Row(QStringLiteral("IČO,DIČ"), {{"fedFirmaICO", "FirmaICO"}, {"fedFirmaDIC", "FirmaDIC"}});
    partner.Row(QStringLiteral("Účet"), {{"fedBaUcet", "BaUcet"}, {"fedKodBanky", "KodBanky"}});
    outer->addWidget(firma, 3);

    QGroupBox *celkem = EditorGroup(detail, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("&Měna"), {{"fedMena", "Mena"}, {"fedKurz", "Kurz"}});
    total.Headings({QStringLiteral("Základ"), QStringLiteral("DPH")});
    total.Cells(QStringLiteral("Snížená"), {{"fedZaklDPHs", "ZaklDPHs"}, {"fedDPHs", "DPHs"}});
    total.Cells(QStringLiteral("Základní"), {{"fedZaklDPHz", "ZaklDPHz"}, {"fedDPHz", "DPHz"}});
    total.Row(QStringLiteral("Bez daně"), {{"fedBezDane", "BezDane"}});
    total.Row(QStringLiteral("Celkem"), {{"fedCelkem", "Celkem"}});
    total.Row(QStringLiteral("Domácí měnou"), {{"fedCelkemVlastni", "CelkemVlastni"}});
    outer->addWidget(celkem, 2);
}
