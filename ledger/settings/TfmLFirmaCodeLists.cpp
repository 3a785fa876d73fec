#include "ledger/settings/TfmLFirmaCodeLists.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/TfmLPSPruv.h"

#include "app/AgendaRegistry.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/GuardedCall.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TDataSource *SourceOf(TFTable *table)
{
    TdmL *dm = TfmFirmaAbsPage::Ledger();
    return dm ? dm->DataSourceOf(table) : nullptr;
}

TDataSource *FirmaSource()
{
    TdmL *dm = TfmFirmaAbsPage::Ledger();
    return dm ? dm->DataSourceOf(dm->taFirma) : nullptr;
}

template <class Member>
TFTable *LedgerTable(Member member)
{
    TdmL *dm = TfmFirmaAbsPage::Ledger();
    return dm ? dm->*member : nullptr;
}

bool IsDomacnost()
{
    return IsFirmaOpen() && CurrentFirma()->IsDomacnost();
}

QPushButton *NewPSButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("btPocatecniZustatky"));
    QObject::connect(button, &QPushButton::clicked, button, [] { RunGuarded([] { OpenLPSPruv(); }); });
    return button;
}

QString LedgerText(QString TdmL::*member, const char *fallback)
{
    TdmL *dm = TfmFirmaAbsPage::Ledger();
    return dm ? dm->*member : QString::fromUtf8(fallback);
}

} // namespace

// --- posting kinds

TfmLFirmaDruhy::TfmLFirmaDruhy(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaDruhy"));
    laDomacnost = AddText(QStringLiteral("Druhy příjmů a výdajů třídí příjmy a výdaje domácnosti; každý druh patří do "
                                         "skupiny příjmů nebo výdajů."));
    laJednoduche = AddText(QStringLiteral("Druh účtování určuje směr platby (příjem, výdej), typ DPH a sloupec "
                                          "peněžního deníku, do kterého se doklad zaúčtuje."));
    laPodvojne = AddText(QStringLiteral("Druh účtování určuje směr platby (příjem, výdej), typ DPH a účty Má dáti a "
                                        "Dal, na které se doklad zaúčtuje."));
    auto *options = new QWidget(PageContent());
    auto *grid = new QGridLayout(options);
    grid->setContentsMargins(0, 0, 0, 0);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("&Druh pro počáteční stav"), QStringLiteral("DruhPS"), FirmaSource());
    grid->setColumnStretch(2, 1);
    PageLayout()->addWidget(options);
    AddPageTable(CompanyRecord(), false);
    TFTable *druhy = LedgerTable(&TdmL::taDruhy);
    AddCodeList(
        QStringLiteral("Druhy"), LedgerText(&TdmL::TextDruhy, "Druhy účtování"), druhy, SourceOf(druhy),
        {"Druh", "Nazev", "SmerPlatby", "CaSmerPlatbyNazev", "TypDPH", "Sloupec", "UcetMD", "UcetD", "TypPrijmu"},
        QStringLiteral("TfmLDruhy"), 1100);
    OnFirmaChanged();
}

void TfmLFirmaDruhy::OnFirmaChanged()
{
    TfmFirmaCodeListPage::OnFirmaChanged();
    const bool domacnost = IsDomacnost();
    const bool pu = IsFirmaOpen() && CurrentFirma()->IsPU();
    laDomacnost->setVisible(domacnost);
    laJednoduche->setVisible(!domacnost && !pu);
    laPodvojne->setVisible(!domacnost && pu);
}

// --- texts

TfmLFirmaTexty::TfmLFirmaTexty(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaTexty"));
    AddText(QStringLiteral("Seznam textů nabízí často psané texty při pořizování dokladů."));
    PageLayout()->addWidget(NewFieldCheck(PageContent(), QStringLiteral("Přidávat automaticky nové texty"),
                                          QStringLiteral("PridavatTextyDoSez"), FirmaSource()));
    PageLayout()->addWidget(NewFieldCheck(PageContent(), QStringLiteral("Zapnout funkci doplňování textu při psaní "),
                                          QStringLiteral("DoplnovatText"), FirmaSource()));
    AddPageTable(CompanyRecord(), false);
    TFTable *texty = LedgerTable(&TdmL::taTexty);
    AddCodeList(QStringLiteral("Texty"), QStringLiteral("Texty"), texty, SourceOf(texty), {"Text"},
                QStringLiteral("TfmLTexty"), 7170);
}

void TfmLFirmaTexty::ApplyFormAccess()
{
    TfmFirmaCodeListPage::ApplyFormAccess();
    // The list's button is switched off rather than hidden; its label and grid follow the button.
    TCodeListBlock *block = Block(QStringLiteral("Texty"));
    const bool allowed = !CurrentUser().HasRight(block->Entity, rlNoAccess);
    block->Button->setVisible(true);
    block->Button->setEnabled(allowed && IsAgendaRegistered(block->ListForm));
    block->Label->setVisible(true);
    block->Label->setEnabled(allowed);
    block->Grid->setVisible(allowed);
}

// --- statement algorithms

TfmLFirmaAlgoritmy::TfmLFirmaAlgoritmy(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaAlgoritmy"));
    AddText(QStringLiteral("Algoritmy výkazů určují, jak se řádky výkazů počítají z účtů."));
    TFTable *algoritmy = LedgerTable(&TdmL::taAlgoritmy);
    AddCodeList(QStringLiteral("Algoritmy"), QStringLiteral("Algoritmy výkazů"), algoritmy, SourceOf(algoritmy),
                {"VykazId", "Radek", "Spec", "Tisk", "Oznaceni", "Text", "Vzorec", "Hodnota", "MinulaHodnota"},
                QStringLiteral("TfmLAlgoritmy"), 1140, false);
}

// --- single entry

TfmLFirmaJednoduche::TfmLFirmaJednoduche(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaJednoduche"));
    laSkupiny = AddText(QStringLiteral("Skupiny příjmů a výdajů sdružují druhy příjmů a výdajů v přehledech "
                                       "domácnosti."));
    laSloupce = AddText(QStringLiteral("Sloupce peněžního deníku rozdělují příjmy a výdaje v peněžním deníku; "
                                       "sloupec dokladu určuje jeho druh účtování."));
    rbgZpusobUctovani =
        NewFieldRadio(PageContent(), QStringLiteral(" Základní způsob účtování "),
                      {QStringLiteral("automaticky"), QStringLiteral("neúčtovat")},
                      {QStringLiteral("A"), QStringLiteral("N")}, QStringLiteral("ImplZpusobUctovani"), FirmaSource());
    PageLayout()->addWidget(rbgZpusobUctovani);
    laZpusobUctovani = AddText(QStringLiteral("Nový doklad se účtuje základním způsobem: automaticky zaúčtovaný doklad "
                                              "se při uložení zapíše do peněžního deníku."));
    btPocatecniZustatky = NewPSButton(PageContent(), QStringLiteral("&Nastavit počáteční zůstatky"));
    PageLayout()->addWidget(btPocatecniZustatky, 0, Qt::AlignLeft);
    AddPageTable(CompanyRecord(), false);
    TFTable *sloupce = LedgerTable(&TdmL::taSloupce);
    AddCodeList(QStringLiteral("Sloupce"), LedgerText(&TdmL::TextSloupce, "Sloupce peněžního deníku"), sloupce,
                SourceOf(sloupce), {"Sloupec", "Nazev", "Typ"}, QStringLiteral("TfmLSloupce"), 1170);
    OnFirmaChanged();
}

void TfmLFirmaJednoduche::OnFirmaChanged()
{
    TfmFirmaCodeListPage::OnFirmaChanged();
    const bool domacnost = IsDomacnost();
    laSkupiny->setVisible(domacnost);
    for (QWidget *w :
         std::initializer_list<QWidget *>{laSloupce, rbgZpusobUctovani, laZpusobUctovani, btPocatecniZustatky})
        w->setVisible(!domacnost);
    if (TCodeListBlock *block = Block(QStringLiteral("Sloupce")))
        block->Label->setText(LedgerText(&TdmL::TextSloupce, "Sloupce peněžního deníku"));
}

// --- double entry

TfmLFirmaPodvojne::TfmLFirmaPodvojne(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaPodvojne"));
    rbgZpusobUctovani =
        NewFieldRadio(PageContent(), QStringLiteral(" Základní způsob účtování "),
                      {QStringLiteral("Automaticky"), QStringLiteral("Neúčtovat")},
                      {QStringLiteral("A"), QStringLiteral("N")}, QStringLiteral("ImplZpusobUctovani"), FirmaSource());
    PageLayout()->addWidget(rbgZpusobUctovani);
    btPocatecniZustatky = NewPSButton(PageContent(), QStringLiteral("&Nastavení počátečních zůstatků"));
    PageLayout()->addWidget(btPocatecniZustatky, 0, Qt::AlignLeft);
    AddPageTable(CompanyRecord(), false);
    TFTable *tridy = LedgerTable(&TdmL::taTridy);
    AddCodeList(QStringLiteral("Tridy"), QStringLiteral("Účtové třídy"), tridy, SourceOf(tridy),
                {"Trida", "Nazev", "TypUctu"}, QStringLiteral("TfmLTridy"), 1120);
    TFTable *rozvrh = LedgerTable(&TdmL::taRozvrh);
    AddCodeList(QStringLiteral("Rozvrh"), QStringLiteral("Účtový rozvrh"), rozvrh, SourceOf(rozvrh),
                {"Ucet", "Nazev", "TypUctu", "Saldokontni", "Danovy"}, QStringLiteral("TfmLRozvrh"), 1110);
}

// --- organisational structure

TfmLFirmaOrgStruktura::TfmLFirmaOrgStruktura(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaOrgStruktura"));
    laDomacnost =
        AddText(QStringLiteral("Místa, činnosti a osoby umožňují třídit příjmy a výdaje domácnosti podrobněji "
                               "než podle druhů."));
    laFirma = AddText(QStringLiteral("Střediska, výkony a zakázky umožňují sledovat náklady a výnosy podle částí "
                                     "firmy, činností a zakázek. Zapněte ty, které chcete sledovat."));
    AddPageTable(CompanyRecord(), false);
    const struct
    {
        const char *Name;
        const char *Field;
        QString TdmL::*Text;
        TFTable *TdmL::*Table;
        const char *Key;
        const char *Form;
        int Entity;
    } lists[] = {{"Stred", "Strediska", &TdmL::TextStrediska, &TdmL::taStred, "Stredisko", "TfmLStred", 7140},
                 {"Vykony", "Vykony", &TdmL::TextVykony, &TdmL::taVykony, "Vykon", "TfmLVykony", 7150},
                 {"Zakazky", "Zakazky", &TdmL::TextZakazky, &TdmL::taZakazky, "Zakazka", "TfmLZakazky", 7160}};
    for (const auto &list : lists) {
        TFDBCheckBox *check = NewFieldCheck(PageContent(), LedgerText(list.Text, list.Field),
                                            QString::fromLatin1(list.Field), FirmaSource());
        PageLayout()->addWidget(check);
        Switches.append(check);
        TFTable *table = LedgerTable(list.Table);
        AddCodeList(QString::fromLatin1(list.Name), QString(), table, SourceOf(table), {list.Key, "Nazev"},
                    QString::fromLatin1(list.Form), list.Entity);
    }
    OnFirmaChanged();
}

void TfmLFirmaOrgStruktura::OnFirmaChanged()
{
    TfmFirmaCodeListPage::OnFirmaChanged();
    const bool domacnost = IsDomacnost();
    laDomacnost->setVisible(domacnost);
    laFirma->setVisible(!domacnost);
    const QString texts[] = {LedgerText(&TdmL::TextStrediska, "Střediska"), LedgerText(&TdmL::TextVykony, "Výkony"),
                             LedgerText(&TdmL::TextZakazky, "Zakázky")};
    for (int i = 0; i < Switches.size(); ++i)
        Switches.at(i)->setText(texts[i]);
}

void TfmLFirmaOrgStruktura::ApplyFormAccess()
{
    TfmFirmaCodeListPage::ApplyFormAccess();
    // Each switch stands in the place of its list's caption.
    const char *const names[] = {"Stred", "Vykony", "Zakazky"};
    for (int i = 0; i < Switches.size(); ++i) {
        TCodeListBlock *block = Block(QString::fromLatin1(names[i]));
        block->Label->setVisible(false);
        Switches.at(i)->setVisible(block->Grid->isVisibleTo(PageContent()));
    }
}

// --- currencies

TfmLFirmaMeny::TfmLFirmaMeny(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaMeny"));
    laDomacnost = AddText(QStringLiteral("Cizí měny použijte, pokud domácnost platí nebo přijímá peníze v cizí měně."));
    laFirma = AddText(QStringLiteral("Cizí měny použijte, pokud firma vystavuje nebo přijímá doklady v cizí měně; "
                                     "kurzy v seznamu měn slouží k přepočtu na vlastní měnu."));
    fcbPouzitCiziMeny = NewFieldCheck(PageContent(), QStringLiteral("Používat cizí měny"),
                                      QStringLiteral("PouzitCiziMeny"), FirmaSource());
    PageLayout()->addWidget(fcbPouzitCiziMeny);
    rbgTypMeny = NewFieldRadio(
        PageContent(), QStringLiteral(" Vlastní měna "),
        {QStringLiteral("česká &koruna"), QStringLiteral("&slovenská koruna"), QStringLiteral("&jiná měna")},
        {QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("J")}, QStringLiteral("TypMeny"), FirmaSource());
    rbgTypMeny->setToolTip(QStringLiteral("Informace o typu vlastní měny, ovlivňuje přepočet z cizí měny"));
    PageLayout()->addWidget(rbgTypMeny);
    auto *code = new QWidget(PageContent());
    auto *grid = new QGridLayout(code);
    grid->setContentsMargins(0, 0, 0, 0);
    feMena = AddFieldEdit(*grid, 0, 0, QStringLiteral("Kód vlastní m&ěny"), QStringLiteral("Mena"), FirmaSource());
    feMena->setMaximumWidth(60);
    grid->setColumnStretch(2, 1);
    PageLayout()->addWidget(code);
    AddPageTable(CompanyRecord(), false);
    TFTable *meny = LedgerTable(&TdmL::taMeny);
    AddCodeList(QStringLiteral("Meny"), QStringLiteral("Měny"), meny, SourceOf(meny),
                {"Mena", "Nazev", "Kurz", "Mnozstvi", "Stat", "NazevStatu", "EMU", "PrepKoef"},
                QStringLiteral("TfmLMeny"), 7130);
    connect(fcbPouzitCiziMeny, &QCheckBox::toggled, this, &TfmLFirmaMeny::UpdateMenaControls);
    for (int i = 0; i < 3; ++i) {
        connect(rbgTypMeny->Button(i), &QRadioButton::toggled, this, &TfmLFirmaMeny::UpdateMenaControls);
        connect(rbgTypMeny->Button(i), &QRadioButton::clicked, this, &TfmLFirmaMeny::TypMenyChosen);
    }
    OnFirmaChanged();
    UpdateMenaControls();
}

void TfmLFirmaMeny::OnFirmaChanged()
{
    TfmFirmaCodeListPage::OnFirmaChanged();
    laDomacnost->setVisible(IsDomacnost());
    laFirma->setVisible(!IsDomacnost());
}

void TfmLFirmaMeny::ApplyFormAccess()
{
    TfmFirmaCodeListPage::ApplyFormAccess();
    UpdateMenaControls();
}

void TfmLFirmaMeny::TypMenyChosen()
{
    const int index = rbgTypMeny->ItemIndex();
    TFTable *firma = CompanyRecord();
    if (index < 0 || index > 1 || !firma || !firma->Active() || IsLoading())
        return;
    if (!IsEditing(firma))
        firma->Edit();
    firma->FieldByName(QStringLiteral("Mena"))->SetAsString(index == 0 ? QStringLiteral("Kč") : QStringLiteral("Sk"));
    UpdateMenaControls();
}

void TfmLFirmaMeny::UpdateMenaControls()
{
    const bool allowed = CurrentUser().HasRight(AccessEntityId(), frChange);
    const bool cizi = fcbPouzitCiziMeny->isChecked();
    rbgTypMeny->setEnabled(allowed && cizi);
    const bool jina = rbgTypMeny->ItemIndex() == 2;
    SetEditEnabled(*feMena, allowed && cizi && jina);
}

// --- document series

TfmLFirmaDoklRady::TfmLFirmaDoklRady(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaDoklRady"));
    laDomacnost = AddText(QStringLiteral("Dokladové řady číslují doklady domácnosti; každá pokladna a každý bankovní "
                                         "účet má svou řadu."));
    laFirma = AddText(QStringLiteral("Dokladové řady číslují doklady jednotlivých agend; každá pokladna a každý "
                                     "bankovní účet má svou řadu s počátečním stavem."));
    btPocatecniZustatky = NewPSButton(PageContent(), QStringLiteral("Nastavení počátečních zůstatků"));
    PageLayout()->addWidget(btPocatecniZustatky, 0, Qt::AlignLeft);
    TFTable *rady = LedgerTable(&TdmL::taDoklRady);
    AddCodeList(QStringLiteral("DoklRady"), QStringLiteral("Dokladové řady"), rady, SourceOf(rady),
                {"Rada", "Nazev", "PristiCislo", "Agenda", "CaNazevAgendy", "TypDokladu", "Mena"},
                QStringLiteral("TfmLDoklRady"), 7110);
    OnFirmaChanged();
}

void TfmLFirmaDoklRady::OnFirmaChanged()
{
    TfmFirmaCodeListPage::OnFirmaChanged();
    laDomacnost->setVisible(IsDomacnost());
    laFirma->setVisible(!IsDomacnost());
}

// --- opening saldo

TfmLFirmaPSSaldo::TfmLFirmaPSSaldo(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaPSSaldo"));
    AddText(QStringLiteral("Nevyrovnané položky saldokonta při přechodu z dřívějšího období."));
    auto *dmC = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    TFTable *saldo = dmC ? dmC->taPSSaldo : nullptr;
    AddCodeList(QStringLiteral("PSSaldo"), QStringLiteral("Saldokonto"), saldo,
                dmC ? dmC->DataSourceOf(saldo) : nullptr,
                {"KdyUcPripad", "Doklad", "ParZnak", "Text", "Ucet", "Strana", "Castka", "Firma"},
                QStringLiteral("TfmCPSSaldo"), 0);
}

void TfmLFirmaPSSaldo::ApplyFormAccess()
{
    TfmFirmaCodeListPage::ApplyFormAccess();
    Block(QStringLiteral("PSSaldo"))->Grid->SetReadOnly(!CurrentUser().HasRight(AccessEntityId(), frChange));
}

bool TfmLFirmaPSSaldo::IsPageModified() const
{
    for (const TTableEntry &entry : PageTables())
        if (IsEditing(entry.Table))
            return true;
    return false;
}
