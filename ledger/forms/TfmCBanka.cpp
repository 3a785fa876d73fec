#include "ledger/forms/TfmCBanka.h"

#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/EditRoutines.h"
#include "ledger/SeriesCurrency.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/ExchangeServices.h"
#include "ledger/posting/AgendaServices.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Rights of the bank agenda's functions.
constexpr int kEntityBanka = 1020;
constexpr int kRightHomebanking = 200;
constexpr int kRightPostovniPoukazky = 270;

const QString kBankaCaption = QStringLiteral("Bankovní výpisy");

} // namespace

bool IsBankaPNeuplna(bool podvojne, double castka, const QString &zpusobUctovani, const QString &druh,
                     const QString &ucetMD, const QString &ucetD)
{
    if (castka == 0 || zpusobUctovani != u"P" || !druh.isEmpty())
        return false;
    return !podvojne || ucetMD.isEmpty() || ucetD.isEmpty();
}

TfmCBanka::TfmCBanka(TdmC &dm, QWidget *parent)
    : TfmCDoklad(dm,
                 TSetup{.Header = dm.taBanka,
                        .Items = dm.taBankaP,
                        .Agenda = QStringLiteral("B"),
                        .Entity = kEntityBanka,
                        .WorkTableItems = QStringLiteral("ZauctB.DB"),
                        .DateField = QStringLiteral("KdyVystaveno"),
                        .Tabs = {{QStringLiteral("&Seznam"), -1},
                                 {QStringLiteral("&Položky"), 0},
                                 {QStringLiteral("&Detail položky"), 1},
                                 {QStringLiteral("Položky v&šech výpisů"), 2}}},
                 parent)
{
    setObjectName(QStringLiteral("fmCBanka"));
    SetCaption(kBankaCaption);
    // The module's rules show their record checks in this window while it is open.
    dm.SetAgendaForm(*dm.taBanka, this);

    FDBGrid1->Columns().BeginUpdate();
    for (const auto &[field, title, width] :
         {std::tuple{"Doklad", "Doklad", 90}, std::tuple{"KdyVystaveno", "Vystaven", 75},
          std::tuple{"PocetPolozek", "Počet položek", 60}, std::tuple{"CelkemKredit", "Kredit", 95},
          std::tuple{"CelkemDebet", "Debet", 95}, std::tuple{"Poznamka", "Poznámka", 200}})
        FDBGrid1->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    FDBGrid1->Columns().EndUpdate();
    FDBGrid2->Columns().BeginUpdate();
    for (const auto &[field, title, width] :
         {std::tuple{"VarSym", "Var. symbol", 80}, std::tuple{"CastkaVlastni", "Částka", 85},
          std::tuple{"DokladS", "Uhrazovaný doklad", 85}, std::tuple{"Druh", "Druh", 45},
          std::tuple{"SmerPlatby", "Směr", 35}, std::tuple{"Text", "Text", 160}, std::tuple{"Firma", "Firma", 70},
          std::tuple{"CaFirmaNazev", "Název firmy", 150}, std::tuple{"KdyUcPripad", "Datum platby", 75},
          std::tuple{"DatumDPH", "Datum DPH", 75}, std::tuple{"TypDPH", "Typ DPH", 50},
          std::tuple{"ZaklDPHz", "Základ zákl.", 75}, std::tuple{"DPHz", "DPH zákl.", 65},
          std::tuple{"ZaklDPHs", "Základ sníž.", 75}, std::tuple{"DPHs", "DPH sníž.", 65},
          std::tuple{"BezDane", "Bez daně", 65}, std::tuple{"ZpracovatDPH", "Zahrnout", 40},
          std::tuple{"BaUcet", "Bankovní účet", 110}, std::tuple{"KodBanky", "Kód banky", 45},
          std::tuple{"SpecSym", "Spec. symbol", 70}, std::tuple{"Poznamka", "Poznámka", 120},
          std::tuple{"ZpusobUctovani", "Způsob účt.", 40}, std::tuple{"Uctovano", "Zaúčtováno", 40}})
        FDBGrid2->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    FDBGrid2->Columns().EndUpdate();
    buildHeaderEditor();
    buildLineEditor();
    addCommands();

    AddZustatekPanel();
    connect(TabSet1, &QTabBar::currentChanged, this, [this] { applyTabState(); });
    FDBGrid1->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) {
        const QVariant value = field.FieldName() == u"KdyVystaveno" && RememberedDate().isValid()
                                   ? QVariant(RememberedDate())
                                   : this->dm().Banka().DefaultValue(field);
        if (value != field.Value())
            field.SetValue(value);
    };
    FDBGrid2->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) {
        const QVariant value = this->dm().BankaP().DefaultValue(field);
        if (value != field.Value())
            field.SetValue(value);
    };

    CreateZauctovaniPages();
    UpdateZauctovaniTabs();
    resize(1040, 720);
    Splitter2->setSizes({170, 870});
}

TfmCBanka::~TfmCBanka()
{
    dm().SetAgendaForm(*dm().taBanka, nullptr);
}

void TfmCBanka::OnDbFormCreate()
{
    TfmCDoklad::OnDbFormCreate();
    applyFirmaSettings();
    // Households keep their money in foreign currencies without VAT: they see the currency first.
    ShowDphOrMena(*this, true, IsFirmaOpen() && CurrentFirma()->IsDomacnost());
    applyTabState();
}

bool TfmCBanka::isPU() const
{
    return IsFirmaOpen() && CurrentFirma()->IsPU();
}

// --- editors

void TfmCBanka::buildHeaderEditor()
{
    TDataSource *source = dm().DataSourceOf(&Header());
    auto *row = new QHBoxLayout(DetailPanel());
    row->setContentsMargins(2, 2, 2, 2);
    QGroupBox *vypis = EditorGroup(DetailPanel(), QStringLiteral(" Výpis z účtu "), "gbVypis");
    TEditorRows left(vypis, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}, {"fedPSText", "CaPSText"}});
    left.Row(QStringLiteral("Vys&taven"), {{"fedDatum", "KdyVystaveno"}});
    left.Row(QStringLiteral("Pozn."), {{"fedPoznamka", "Poznamka"}});
    row->addWidget(vypis, 3);

    QGroupBox *celkem = EditorGroup(DetailPanel(), QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows totals(celkem, source);
    totals.Row(QStringLiteral("Kredit"), {{"fedCelkemKredit", "CelkemKredit"}});
    totals.Row(QStringLiteral("Debet"), {{"fedCelkemDebet", "CelkemDebet"}});
    totals.Row(QStringLiteral("Počet položek"), {{"fedPocetPolozek", "PocetPolozek"}});
    row->addWidget(celkem, 2);


    QGroupBox *mena = EditorGroup(DetailPanel(), QStringLiteral(" Měna "), "paMenaHlavicka");
    TEditorRows currency(mena, source);
    currency.Row(QStringLiteral("Měna"), {{"fedMena", "CaMena"}});
    currency.Row(QStringLiteral("Kurz"),
                 {{"fedKurz", "Kurz"}, {"fedKurzTxt", "CaKurzTxt"}, {"fedKurzMnTxt", "CaKurzMnTxt"}});
    row->addWidget(mena, 2);

    auto *buttons = new QWidget(DetailPanel());
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 6, 0, 0);
    m_btImportHB = new QPushButton(QStringLiteral("&Homebanking"), buttons);
    m_btImportHB->setObjectName(QStringLiteral("btImportHB"));
    m_btImportHB->setToolTip(QStringLiteral("Import výpisu ze souboru přijatého z banky přes homebanking."));
    connect(m_btImportHB, &QPushButton::clicked, this, [this] { ImportHB(); });
    buttonsLayout->addWidget(m_btImportHB);
    buttonsLayout->addStretch();
    row->addWidget(buttons);
}

void TfmCBanka::buildLineEditor()
{
    TDataSource *source = dm().DataSourceOf(&Items());
    TDataSource *header = dm().DataSourceOf(&Header());
    QWidget *detail = ItemDetailPanel();
    auto *outer = new QHBoxLayout(detail);
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *line = EditorGroup(detail, QStringLiteral(" Položka výpisu z účtu "), "gbPolozka");
    TEditorRows rows(line, source);
    rows.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}});
    rows.Row(QStringLiteral("Uhrazovan&ý"), {{"fedDokladS", "DokladS"}});
    const QList<QWidget *> parZnak = rows.Row(QStringLiteral("Pár.zn."), {{"fedParZnak", "ParZnak"}});
    if (!parZnak.isEmpty())
        parZnak.first()->parentWidget()->setObjectName(QStringLiteral("paParZnak"));
    rows.Row(QStringLiteral("D&ruh"),
             {{"fedDruh", "Druh"}, {"fedDruhNazev", "CaNazevDruhu"}, {"fedSmerPlatby", "SmerPlatby"}});
    rows.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    rows.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "CaFirmaNazev"}});
    const QList<QWidget *> castka = rows.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastni", "CastkaVlastni"}});
    auto *vlastniMena = new QLabel(line);
    vlastniMena->setObjectName(QStringLiteral("laVlastniMena"));
    if (!castka.isEmpty())
        static_cast<QHBoxLayout *>(castka.first()->parentWidget()->layout())->addWidget(vlastniMena);
    rows.Row(QStringLiteral("Okamžik platby"), {{"fedKdyUcPripad", "KdyUcPripad"}});
    rows.Row(QStringLiteral("B.účet"), {{"fedBaUcet", "BaUcet"}, {"fedKodBanky", "KodBanky"}});
    rows.Row(QStringLiteral("Spec.sym."), {{"fedSpecSym", "SpecSym"}});
    rows.Row(QStringLiteral("Konst.sym."), {{"fedKonSym", "KonSym"}});
    rows.Row(QStringLiteral("Pozn."), {{"fedPoznamkaPolozka", "Poznamka"}});
    outer->addWidget(line, 3);

    auto *right = new QWidget(detail);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // a line is what an item of a summary document is to the frame: its VAT group and switch are those
    rightLayout->addWidget(BuildDphMenaTabs(*this, right, true));
    rightLayout->addWidget(BuildDphGroup(*this, right, true));
    // The line's amount and rate; the currency is the statement's.
    auto *mena = new QWidget(right);
    mena->setObjectName(QStringLiteral("paCiziMenyPolozka"));
    auto *menaLayout = new QVBoxLayout(mena);
    menaLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *castkaMena = EditorGroup(mena, QStringLiteral(" Měna "), "gbCastkaMena");
    TEditorRows currency(castkaMena, source);
    currency.Row(QStringLiteral("Částka"), {{"fedCastka", "Castka"}});
    currency.Row(QStringLiteral("Kurz"), {{"fedKurzPolozka", "Kurz"}});
    menaLayout->addWidget(castkaMena);
    QGroupBox *vypisMena = EditorGroup(mena, QString(), "gbMenaVypisu");
    TEditorRows statement(vypisMena, header);
    statement.Row(QStringLiteral("M&ěna"), {{"fedMenaPolozka", "CaMena"},
                                           {"fedKurzTxtPolozka", "CaKurzTxt"},
                                           {"fedKurzMnTxtPolozka", "CaKurzMnTxt"}});
    menaLayout->addWidget(vypisMena);
    mena->hide();
    rightLayout->addWidget(mena);

    QGroupBox *posting = EditorGroup(right, QStringLiteral(" Účtování "), "gbUctovani");
    TEditorRows postingRows(posting, source);
    postingRows.Row(QStringLiteral("Zp&ůsob"), {{"fedZpusUctovani", "ZpusobUctovani"},
                                                {"fedZpusUctNazev", "CaZpusUctNazev"},
                                                {"fedUctovanoNazev", "CaUctovanoNazev"}});
    const QList<QWidget *> pu =
        postingRows.Row(QStringLiteral("&Má dáti / &Dal"), {{"fedUcetMD", "UcetMD"}, {"fedUcetD", "UcetD"}});
    if (!pu.isEmpty())
        pu.first()->parentWidget()->setObjectName(QStringLiteral("paPUDetail"));
    const QList<QWidget *> ju =
        postingRows.Row(QStringLiteral("Sloupec"), {{"fedSloupec", "Sloupec"}, {"fedNazevSloupce", "CaNazevSloupce"}});
    if (!ju.isEmpty())
        ju.first()->parentWidget()->setObjectName(QStringLiteral("paJUDetail"));
    postingRows.Row(QStringLiteral("Čl&enění"),
                    {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    rightLayout->addWidget(posting);
    rightLayout->addStretch();
    outer->addWidget(right, 2);

    // A filled kind goes on to the text; an empty VAT date skips the VAT amounts.
    if (auto *druh = findChild<TFDBEdit *>(QStringLiteral("fedDruh")))
        druh->OnKeyEnterPress = [this](QWidget *, QWidget *&next) {
            if (!Items().FieldByName(QStringLiteral("Druh"))->AsString().isEmpty())
                next = findChild<TFDBEdit *>(QStringLiteral("fedText"));
        };
    if (auto *datumDph = findChild<TFDBEdit *>(QStringLiteral("fedDatumDPHPolozka")))
        datumDph->OnKeyEnterPress = [this](QWidget *, QWidget *&next) {
            if (Items().FieldByName(QStringLiteral("DatumDPH"))->IsNull())
                next = findChild<TFDBEdit *>(QStringLiteral("fedZpusUctovani"));
        };
    // The default-value key: the statement's date follows the last one entered, the rest the rules.
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) {
            const QVariant value = field.FieldName() == u"KdyVystaveno" && RememberedDate().isValid()
                                       ? QVariant(RememberedDate())
                                       : dm().Banka().DefaultValue(field);
            if (value != field.Value())
                field.SetValue(value);
        };
    for (TFDBEdit *edit : detail->findChildren<TFDBEdit *>())
        if (edit->DataSource() == source)
            edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) {
                const QVariant value = dm().BankaP().DefaultValue(field);
                if (value != field.Value())
                    field.SetValue(value);
            };
}

void TfmCBanka::addCommands()
{
    AddCommand(
        "miChangeGrid", QStringLiteral("&Přepnout seznam/ položky"),
        QStringLiteral("Přepnout mezi zobrazením seznamu výpisů a položkami výpisu"),
        [this] { TabChange(Tab() == TabSeznam || Tab() == TabDetail ? TabPolozky : TabSeznam); },
        QKeySequence(Qt::Key_F7));
    AddCommand("miZustatekKDatu", QStringLiteral("Zůstatek k &datu"),
               QStringLiteral("Zůstatek na účtu k datu dle aktuálního výpisu"), [this] { ZustatekKDatu(); });
    AddCommandSeparator();
    AddCommand("miZauctovat", QStringLiteral("&Zaúčtovat"),
               QStringLiteral("Zaúčtovat záznam do deníku nebo aktualizovat zaúčtování"),
               [this] { Zauctovat(true, QStringLiteral("A")); });
    AddCommand(
        "miOpenDenik", QStringLiteral("&Otevřít zaúčtování"), QStringLiteral("Otevřít deník se záznamem zaúčtování"),
        [this] { OpenDenik(true); }, QKeySequence(Qt::CTRL | Qt::Key_F7));
    AddCommand("miOductovat", QStringLiteral("Z&rušit zaúčtování"), QStringLiteral("Zrušit zaúčtování"),
               [this] { Zauctovat(true, QStringLiteral("N")); });

    // The imports stand in the record pop-up menu, after a separator.
    pmEditor->addSeparator();
    QAction *hb = pmEditor->addAction(QStringLiteral("&Homebanking "), this, [this] { ImportHB(); });
    hb->setObjectName(QStringLiteral("miImportHB"));
    hb->setStatusTip(QStringLiteral("Import výpisu ze souboru (GPC) přijatého z banky přes homebanking."));
    QAction *av = pmEditor->addAction(QStringLiteral("I&mport poštovních poukázek"), this, [this] { ImportAV(); });
    av->setObjectName(QStringLiteral("miImportAV"));
    av->setStatusTip(
        QStringLiteral("Import souboru realizovaných poštovních poukázek A, A-V. Lze spustit pouze z položek."));
}

// --- company, access and tabs

void TfmCBanka::applyFirmaSettings()
{
    if (!IsFirmaOpen())
        return;
    TBoFirma &firma = *CurrentFirma();
    const bool household = firma.IsDomacnost();
    const bool pu = firma.IsPU();
    const TFTable &settings = *dm().dmL().taFirma;
    const auto flag = [&](const char *name) {
        return settings.Active() && !settings.IsEmpty() && settings.FieldByName(name)->AsBoolean();
    };
    ShowNamed({"paPUDetail", "paParZnak", "fedParZnak", "cbZalohaUctPol"}, pu);
    ShowNamed({"paJUDetail"}, !pu && !household);
    ShowNamed({"paDPHPolozka", "fedZpusUctovani", "fedZpusUctNazev", "fedUctovanoNazev"}, !household);
    if (household) {
        ShowNamed({"paPUDetail", "paParZnak", "fedParZnak", "cbZalohaUctPol"}, false);
        if (QAction *av = findChild<QAction *>(QStringLiteral("miImportAV")))
            av->setVisible(false);
    }
    const bool foreign = flag("PouzitCiziMeny");
    ShowNamed({"paMenaHlavicka"}, foreign);
    if (auto *tabs = findChild<QWidget *>(QStringLiteral("tabSetDPHCiziPolozka")))
        tabs->setVisible(foreign && !household);
    if (!foreign)
        ShowDphOrMena(*this, true, household);
    const QString mena = settings.Active() && !settings.IsEmpty()
                             ? settings.FieldByName(QStringLiteral("Mena"))->AsString()
                             : QString();
    if (auto *label = findChild<QLabel *>(QStringLiteral("laVlastniMena"))) {
        label->setText(mena + QLatin1Char(' '));
        label->setVisible(foreign);
    }
    for (const auto &[edit, name] :
         {std::pair{"fedStredisko", "Strediska"}, std::pair{"fedVykon", "Vykony"}, std::pair{"fedZakazka", "Zakazky"}})
        if (auto *widget = findChild<TFDBEdit *>(QString::fromLatin1(edit)))
            SetEditEnabled(*widget, flag(name));
    ApplyDefaultSize(household ? 106 : 120, foreign ? 651 : 516);
}

void TfmCBanka::OnFirmaChanged()
{
    applyFirmaSettings();
    TfmCDoklad::OnFirmaChanged();
    applyTabState();
}

void TfmCBanka::ApplyFormAccess()
{
    TfmCDoklad::ApplyFormAccess();
    UpdateZauctovaniTabs();
    const bool household = IsFirmaOpen() && CurrentFirma()->IsDomacnost();
    const bool hb = CurrentUser().HasRight(kEntityBanka, kRightHomebanking);
    m_btImportHB->setVisible(hb);
    if (QAction *action = findChild<QAction *>(QStringLiteral("miImportHB")))
        action->setVisible(hb);
    if (QAction *action = findChild<QAction *>(QStringLiteral("miImportAV")))
        action->setVisible(!household && CurrentUser().HasRight(kEntityBanka, kRightPostovniPoukazky));
}

void TfmCBanka::applyTabState()
{
    const int tab = Tab();
    const bool vsechny = tab == TabVsechnyPolozky;
    m_btImportHB->setEnabled(!vsechny);
    if (QAction *action = findChild<QAction *>(QStringLiteral("miImportHB")))
        action->setEnabled(!vsechny);
    if (QAction *action = findChild<QAction *>(QStringLiteral("miImportAV")))
        action->setEnabled(tab == TabPolozky);
}

int TfmCBanka::GetTabImageIndex(int tab) const
{
    const bool header = Header().Active() && !Header().IsEmpty();
    const bool lines = header && Header().FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0;
    switch (tab) {
    case TabPolozky:
        return lines ? 6 : 7;
    case TabDetail:
        return lines ? 8 : 9;
    case TabVsechnyPolozky:
        return 10;
    case TabZauctovani: {
        if (Tab() == TabSeznam || !Items().Active() || Items().IsEmpty())
            return 12;
        const QString posted = Items().FieldByName(QStringLiteral("Uctovano"))->AsString();
        return posted == u"A" ? 15 : posted == u"R" ? 11 : 12;
    }
    default:
        return -1;
    }
}

void TfmCBanka::UpdateMenuItems()
{
    TfmCDoklad::UpdateMenuItems();
    const auto item = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    const int tab = Tab();
    const bool line = Items().Active() && !Items().IsEmpty() && tab != TabSeznam;
    const QString posted = line ? Items().FieldByName(QStringLiteral("Uctovano"))->AsString() : QString();
    const bool isPosted = posted == u"A" || posted == u"R";
    const bool household = IsFirmaOpen() && CurrentFirma()->IsDomacnost();
    const bool editable = tab == TabPolozky || tab == TabDetail;
    if (QAction *action = item("miOpenDenik"))
        action->setEnabled(line && isPosted);
    if (QAction *action = item("miZauctovat")) {
        action->setVisible(!household);
        action->setEnabled(line && editable);
    }
    if (QAction *action = item("miOductovat")) {
        action->setVisible(!household);
        action->setEnabled(line && editable && isPosted);
    }
    if (QAction *action = item("miZustatekKDatu"))
        action->setEnabled(true);
    applyTabState();
}

// --- settings

void TfmCBanka::LoadFromIni(TExIniFile &ini)
{
    TfmCDoklad::LoadFromIni(ini);
    m_importDir = ini.ReadString(GetIniSection(), QStringLiteral("ImportDir"), QString());
}

void TfmCBanka::SaveToIni(TExIniFile &ini)
{
    TfmCDoklad::SaveToIni(ini);
    ini.WriteString(GetIniSection(), QStringLiteral("ImportDir"), m_importDir);
}

// --- balance

QString TfmCBanka::ZustatekText() const
{
    if (!IsFirmaOpen() || !twNavig->currentItem())
        return QStringLiteral("Zůstatek");
    const QString rada = SelectedRada();
    double zustatek = 0;
    QString mena;
    if (rada.isEmpty()) {
        zustatek = PrijmyMinusVydaje("CBANKAP", "CastkaVlastni", QString());
        mena = SeriesCurrency(*dm().dbS(), QString());
    } else {
        const bool statement = Header().Active() && !Header().IsEmpty();
        zustatek = PrijmyMinusVydaje(
            "CBANKAP", "Castka",
            statement ? Header().FieldByName(QStringLiteral("DoklRada"))->AsString() : rada);
        if (statement)
            mena = Header().FieldByName(QStringLiteral("CaMena"))->AsString();
    }
    return QStringLiteral("Zůstatek %1 %2").arg(FormatZustatek(zustatek), mena);
}

QString TfmCBanka::ZustatekHint() const
{
    return SelectedRada().isEmpty()
               ? QStringLiteral("Součet zůstatků na všech bankovních účtech, u cizích měn v přepočtu na vlastní měnu.")
               : QStringLiteral("Konečný zůstatek finančních prostředků na bankovním účtu - dokladové řadě.");
}

void TfmCBanka::ZustatekKDatu()
{
    if (!Header().Active() || Header().IsEmpty())
        return;
    const QString rada = Header().FieldByName(QStringLiteral("DoklRada"))->AsString();
    TField *datumField = Header().FieldByName(QStringLiteral("KdyVystaveno"));
    const QDate datum = datumField->IsNull() ? QDate() : datumField->AsDateTime().date();
    const double zustatek = GetZustatekBanky(*dm().dbS(), rada, datum);
    ShowInfoMsg(kBankaCaption, QStringLiteral("Zůstatek na účtu v dokladové řadě %1 k %2:\r\n\r\n%3 %4")
                              .arg(rada, datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                                   FormatZustatek(zustatek),
                                   Header().FieldByName(QStringLiteral("CaMena"))->AsString()));
}

// --- the lines grid's colour and the field assist

void TfmCBanka::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TFTable &t = Items();
    if (&grid != FDBGrid2 || selected || t.State() == dsInsert)
        return;
    const bool pu = isPU();
    const auto neuplna = [&t, pu] {
        const auto s = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name))->AsString(); };
        return IsBankaPNeuplna(pu, t.FieldByName(QStringLiteral("Castka"))->AsFloat(), s("ZpusobUctovani"), s("Druh"),
                               s("UcetMD"), s("UcetD"));
    };
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    const bool current = position < 0 || t.BookmarkAt(position) == t.GetBookmark();
    if (current ? neuplna() : t.TestRecord(position, neuplna))
        colors.Background = QColor(Qt::cyan);
}

// The variable symbol finds the receivable or payable it pays; elsewhere the navigator's own assist.
bool TfmCBanka::ExecFieldAssist()
{
    QWidget *active = ActiveControl();
    const bool onVarSym = active == findChild<QWidget *>(QStringLiteral("fedVarSym")) ||
                          (active == FDBGrid2 && FDBGrid2->SelectedField() &&
                           FDBGrid2->SelectedField()->FieldName() == u"VarSym");
    if (!onVarSym)
        return TfmCDoklad::ExecFieldAssist();
    if (Items().ReadOnly()) {
        ShowInfoMsg(kBankaCaption, QStringLiteral("Navigátor nelze použít pokud není povolen zápis do údaje"));
        return true;
    }
    if (!Items().Active() || Items().FieldByName(QStringLiteral("VarSym"))->AsString().isEmpty())
        return TfmCDoklad::ExecFieldAssist();
    dm().BankaP().VarSymChange();
    return true;
}

// --- imports

void TfmCBanka::ImportHB()
{
    TExchangeServices::ImportHB(*this);
}

void TfmCBanka::ImportAV()
{
    TExchangeServices::ImportAV(*this);
}

QString TfmCBanka::ShowProgress(int max, const QString &text)
{
    const int panel = ZustatekPanel() + 1;
    ProgressBar1->setGeometry(0, 2, 236, 15);
    ProgressBar1->setRange(0, max);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const QString old = StatusBar1->PanelText(panel);
    StatusBar1->SetPanelText(panel, text);
    StatusBar1->update();
    return old;
}

void TfmCBanka::HideProgress(const QString &text)
{
    ProgressBar1->hide();
    StatusBar1->SetPanelText(ZustatekPanel() + 1, text);
    StatusBar1->update();
}
