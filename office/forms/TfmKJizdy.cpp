#include "office/forms/TfmKJizdy.h"

#include "office/DataModK.h"
#include "office/forms/CodeNavigator.h"
#include "office/forms/OfficeForms.h"
#include "office/vehicles/RepeatedTrips.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "office/vehicles/VehicleLogRules.h"

#include "ledger/EditRoutines.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/NamedFields.h"
#include "ledger/WaitCursor.h"

#include "app/dialogs/RepetitionKeys.h"
#include "app/dialogs/TfmLOpakovani.h"
#include "data/CheckLists.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/EditValueText.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLogEntity = 6030;
const QString kLogCaption = QStringLiteral("Kniha jízd");

bool isField(const TField &field, const char *name)
{
    return field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

TfmKJizdy::TfmKJizdy(TdmK &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmKJizdy"));
    SetCaption(kLogCaption);
    AddDataSource(dm.DataSourceOf(dm.taJizdy));
    AddDokladColumns(*FDBGrid1, {{"Vozidlo", "Vozidlo", 55},
                                 {"Datum", "Odjezd", 75},
                                 {"CasOdjezdu", "Čas", 45},
                                 {"Ridic", "Řidič", 60},
                                 {"Odkud", "Odkud", 120},
                                 {"Kam", "Kam", 120},
                                 {"Ucel", "Účel", 140},
                                 {"Vzdalenost", "Vzdálenost", 65},
                                 {"PocStavTachometru", "Počátek", 70},
                                 {"KonStavTachometru", "Konec", 70},
                                 {"PHM", "Čerpáno PHM", 70},
                                 {"PlacenoPHM", "Placeno PHM", 75},
                                 {"caCelkemNahrady", "Náhrady celkem", 85},
                                 {"Soukrome", "Soukromě", 55}});
    buildDetail();
    wireDefaults();
    m_navigator = std::make_unique<TCodeNavigator>(*this, *dm.taAuta, *dm.taJizdy, QStringLiteral("Vozidlo"));
    m_navigator->Fill();
    twNavig->setToolTip(QStringLiteral("Výběr typu spotřeby (Alt+B), poklepáním otevřete seznam "));
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [] { OpenKAuta(); });
    connect(twNavig, &TObjectTree::nodeChanged, this, [this] { RefreshStatus(); });
    AddFunction(QStringLiteral("&Opakování záznamu"), [this] { OpakovaniZaznamu(); })->setObjectName(QStringLiteral("miOpakovaneZaznamy"));
    if (QAction *opakovani = findChild<QAction *>(QStringLiteral("miOpakovaneZaznamy")))
        opakovani->setStatusTip(QStringLiteral("Otevře dialog pro vytvoření opakované kopie aktuálního záznamu"));
    resize(1100, 720);
    Splitter2->setSizes({170, 930});
}

TfmKJizdy::~TfmKJizdy() = default;

void TfmKJizdy::OnDestroy()
{
    // the module's table outlives the window: it leaves the tree's link
    m_navigator->Release();
    TfmAbsDbNvg::OnDestroy();
}

void TfmKJizdy::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kLogEntity));
}

void TfmKJizdy::buildDetail()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taJizdy);
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);

    QGroupBox *jizda = EditorGroup(DetailPanel(), QStringLiteral(" Jízda "), "gbJizda");
    TEditorRows rows(jizda, source);
    rows.Row(QStringLiteral("Vozidlo"), {{"fedVozidlo", "Vozidlo"}, {"fedNazevAuta", "CaNazevAuta"}});
    rows.Row(QStringLiteral("Řidič"), {{"fedRidic", "Ridic"}, {"fedJmenoRidice", "CaJmenoRidice"}});
    rows.Row(QStringLiteral("Cesta"), {{"fedCesta", "Cesta"}});
    rows.Row(QStringLiteral("Trasa"), {{"fedOdkud", "Odkud"}, {"fedPres", "Pres"}, {"fedKam", "Kam"}});
    rows.Check("cbSoukrome", QStringLiteral("Soukromě"), "Soukrome");
    rows.Check("cbPrives", QStringLiteral("Přívěs"), "Prives");
    rows.Check("cbTamZpet", QStringLiteral("Zpáteční"), "TamZpet");
    // the note is the group's last edit: Enter from it goes on to an edit, which is what adds its text
    // to the standard texts
    rows.Row(QStringLiteral(" Účel "), {{"fedUcel", "Ucel"}});
    rows.Row(QStringLiteral(" Poznámka "), {{"fedPoznamka", "Poznamka"}});
    outer->addWidget(jizda, 4);

    auto *casy = new QVBoxLayout;
    QGroupBox *datum = EditorGroup(DetailPanel(), QStringLiteral(" Datum "), "gbDatum");
    TEditorRows dates(datum, source);
    dates.Row(QStringLiteral("Odjezd"), {{"fedDatum", "Datum"}});
    dates.Row(QStringLiteral("Příjezd"), {{"fedDatumPrij", "DatumPrij"}});
    casy->addWidget(datum);
    QGroupBox *cas = EditorGroup(DetailPanel(), QStringLiteral(" Čas "), "gbCas");
    TEditorRows times(cas, source);
    times.Row(QStringLiteral("Odjezdu"), {{"fedCasOdjezdu", "CasOdjezdu"}});
    times.Row(QStringLiteral("Příjezdu"), {{"fedCasPrijezdu", "CasPrijezdu"}});
    times.Row(QStringLiteral("Doba"), {{"fedZobrDoba", "caZobrDoba"}});
    casy->addWidget(cas);
    casy->addStretch();
    outer->addLayout(casy, 2);

    auto *km = new QVBoxLayout;
    QGroupBox *vzdalenosti = EditorGroup(DetailPanel(), QStringLiteral(" Vzdálenosti "), "gbVzdalenosti");
    TEditorRows distances(vzdalenosti, source);
    distances.Row(QStringLiteral("Počátek"), {{"fedPocStavTachometru", "PocStavTachometru"}});
    distances.Row(QStringLiteral("Konec"), {{"fedKonStavTachometru", "KonStavTachometru"}});
    distances.Row(QStringLiteral("Vzdálenost"), {{"fedVzdalenost", "Vzdalenost"}});
    km->addWidget(vzdalenosti);
    QGroupBox *phm = EditorGroup(DetailPanel(), QStringLiteral(" PHM "), "gbPHM");
    TEditorRows fuel(phm, source);
    fuel.Row(QStringLiteral("Čerpáno PHM"), {{"fedPHM", "PHM"}});
    fuel.Row(QStringLiteral("Placeno PHM"), {{"fedPlacenoPHM", "PlacenoPHM"}});
    fuel.Row(QStringLiteral("Cena litru PHM"), {{"fedCenaPaliva", "caCenaPaliva"}});
    km->addWidget(phm);
    QGroupBox *teorie = EditorGroup(DetailPanel(), QStringLiteral(" Teoretické hodnoty PHM "), "gbTeorie");
    TEditorRows theory(teorie, source);
    theory.Row(QStringLiteral("Spotřeba"), {{"fedSpotreba", "CaSpotreba"}});
    km->addWidget(teorie);
    km->addStretch();
    outer->addLayout(km, 2);

    QGroupBox *nahrady = EditorGroup(DetailPanel(), QStringLiteral(" Náhrady "), "gbNahrady");
    TEditorRows allowances(nahrady, source);
    allowances.Row(QStringLiteral("Sazba za km"), {{"fedNahradyKm", "NahradyKm"}});
    allowances.Row(QStringLiteral("Stravné"), {{"fedStravne", "Stravne"}});
    allowances.Row(QStringLiteral("Náhrada PHM"), {{"fedNakladyPHM", "NakladyPHM"}});
    allowances.Row(QStringLiteral("Další náklady"), {{"fedNaklady", "Naklady"}});
    allowances.Row(QStringLiteral("Celkem"), {{"fedCelkemNahrady", "caCelkemNahrady"}});
    allowances.Row(QStringLiteral("Doklad"), {{"fedCisloVyuctovani", "CisloVyuctovani"}});
    outer->addWidget(nahrady, 2);

    // the note completes from the standard texts while typed, and Enter adds a new one to them
    if (TdmL *ledger = m_dm.Ledger())
        if (auto *poznamka = DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("fedPoznamka"))) {
            connect(poznamka, &QLineEdit::textChanged, this,
                    [ledger, poznamka] { AutoCompleteEditText(*ledger, *poznamka); });
            poznamka->OnKeyEnterPress = [ledger, poznamka](QWidget *, QWidget *&) {
                AddEditTextToTexty(*ledger, *poznamka);
            };
        }

    // Enter on an empty departure time goes to the round trip
    if (auto *casOdjezdu = DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("fedCasOdjezdu")))
        casOdjezdu->OnKeyEnterPress = [this](QWidget *, QWidget *&next) {
            auto *tamZpet = DetailPanel()->findChild<TFDBCheckBox *>(QStringLiteral("cbTamZpet"));
            if (tamZpet && tamZpet->isEnabled() && tamZpet->isVisible() && m_dm.taJizdy->Active() &&
                m_dm.taJizdy->FieldByName(QStringLiteral("CasOdjezdu"))->IsNull())
                next = tamZpet;
        };
}

void TfmKJizdy::wireDefaults()
{
    const auto fill = [this](TField &field) {
        const QVariant value = JizdyDefaultValue(field);
        if (value != field.Value())
            field.SetValue(value);
    };
    FDBGrid1->OnDefaultDBValue = [fill](TFDBGrid &, TDataSet &, TField &field) { fill(field); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [fill](QObject *, TDataSet &, TField &field) { fill(field); };
    for (TFDBCheckBox *check : DetailPanel()->findChildren<TFDBCheckBox *>())
        check->OnDefaultDBValue = [fill](QObject *, TDataSet &, TField &field) { fill(field); };
}

QVariant TfmKJizdy::JizdyDefaultValue(const TField &field) const
{
    if (isField(field, "Datum"))
        return m_lastOdjezd.date();
    if (isField(field, "DatumPrij"))
        return m_lastPrijezd.date() >= m_lastOdjezd.date() ? QVariant(m_lastPrijezd.date()) : QVariant();
    return GetJizdyDefault(m_dm, field);
}

void TfmKJizdy::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    if (!field || field->DataSet() != m_dm.taJizdy || field->IsNull())
        return;
    if (isField(*field, "Datum"))
        m_lastOdjezd = field->AsDateTime();
    else if (isField(*field, "DatumPrij"))
        m_lastPrijezd = field->AsDateTime();
}

void TfmKJizdy::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    const QDateTime now = QDateTime::currentDateTime();
    m_lastOdjezd = ini.ReadDateTime(GetIniSection(), QStringLiteral("LastDatumOdjezdu"), now);
    m_lastPrijezd = ini.ReadDateTime(GetIniSection(), QStringLiteral("LastDatumPrijezdu"), now);
    m_navigator->Load(ini, GetIniSectionFirma());
}

void TfmKJizdy::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    if (twNavig->currentItem())
        ini.WriteDateTime(GetIniSection(), QStringLiteral("LastDatumOdjezdu"), m_lastOdjezd);
    ini.WriteDateTime(GetIniSection(), QStringLiteral("LastDatumPrijezdu"), m_lastPrijezd);
    m_navigator->Save(ini, GetIniSectionFirma());
}

void TfmKJizdy::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        m_navigator->Fill();
}

void TfmKJizdy::ExecNavigatorAssist()
{
    OpenKAuta();
}

void TfmKJizdy::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    m_navigator->FollowCompany(*m_dm.taAuta);
    m_navigator->Fill();
    RefreshStatus();
}

void TfmKJizdy::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    if (QAction *opakovani = findChild<QAction *>(QStringLiteral("miOpakovaneZaznamy")))
        opakovani->setEnabled(m_dm.taJizdy->Active() && !m_dm.taJizdy->IsEmpty() && !m_generating);
}

QStringList TfmKJizdy::VzorKeptFields() const
{
    QStringList kept = TfmAbsDbNvg::VzorKeptFields();
    for (const char *name : {"PocStavTachometru", "KonStavTachometru", "Datum", "DatumPrij", "CasPrijezdu",
                             "CasOdjezdu", "CisloVyuctovani", "PHM", "PlacenoPHM"})
        kept << QString::fromLatin1(name).toUpper();
    return kept;
}

void TfmKJizdy::ApplyVzorText(const QString &text)
{
    TfmAbsDbNvg::ApplyVzorText(text);
    TFTable &t = *m_dm.taJizdy;
    if (t.State() != dsInsert)
        return;
    const QDate today = QDate::currentDate();
    t.FieldByName(QStringLiteral("Datum"))->SetValue(today);
    t.FieldByName(QStringLiteral("DatumPrij"))->SetValue(today);
}

QString TfmKJizdy::GetDefaultVzorName() const
{
    const TFTable &t = *m_dm.taJizdy;
    return t.Active() ? t.FieldByName(QStringLiteral("Ucel"))->AsString() : QString();
}

void TfmKJizdy::OpakovaniZaznamu()
{
    TFTable &t = *m_dm.taJizdy;
    if (!t.Active() || t.IsEmpty() || t.State() != dsBrowse) {
        ShowWarningMsg(kLogCaption,
                       QStringLiteral("Opakovaný záznam lze vytvořit jen podle nějakého již zadaného a uloženého záznamu."));
        return;
    }
    if (SelectedVozidlo(m_dm).isEmpty()) {
        ShowErrorMsg(kLogCaption, QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve řadu "
                                                "dokladů v obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte řadu, "
                                                "stiskněte Enter a můžete pořídit nový záznam."));
        return;
    }
    TCheckList errors;
    CheckJizdyErrors(m_dm, errors, nullptr);
    QList<QDate> dates;
    if (!AskOpakovaniDates(kLogCaption, errors.isEmpty() ? QString() : errors.front().Text,
                           t.FieldByName(QStringLiteral("Datum"))->AsDateTime().date(), dates))
        return;
    const QString chyba = CheckRepeatedTripDates(m_dm, dates);
    if (!chyba.isEmpty()) {
        ShowErrorMsg(kLogCaption, chyba);
        return;
    }

    const TTripVzor vzor = TripVzorOf(t);
    m_generating = true;
    UpdateMenuItems();
    TWaitCursor wait;
    TRepetitionKeys keys;
    const int panel = std::min(2, StatusBar1->PanelCount() - 1);
    const QString panelText = panel >= 0 ? StatusBar1->PanelText(panel) : QString();
    ProgressBar1->setRange(0, int(dates.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    if (panel >= 0)
        StatusBar1->SetPanelText(panel, QStringLiteral("Probíhá vytváření opakovaných záznamů. Lze přerušit klávesou Esc."));
    QStringList failures;
    for (const QDate &datum : dates) {
        const TTripCopy made = CreateRepeatedTrip(m_dm, vzor, datum);
        // a copy that fails leaves nothing; the next date goes on and the failures are told at the end
        if (!made.Ok)
            failures << DateToText(datum) + QStringLiteral(": ") + made.Zprava;
        else if (t.Locate(QStringLiteral("Vozidlo;Klic"),
                          QVariantList{vzor.Hodnoty.value(QStringLiteral("Vozidlo")), made.Klic}))
            t.MarkedRows().SetCurrentMarked(true);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents();
        if (keys.Preruseno()) {
            ShowInfoMsg(kLogCaption, QStringLiteral("Vytváření opakovaných záznamů bylo přerušeno uživatelem"));
            break;
        }
    }
    ProgressBar1->hide();
    if (panel >= 0)
        StatusBar1->SetPanelText(panel, panelText);
    m_generating = false;
    UpdateMenuItems();
    RefreshStatus();
    if (!failures.isEmpty())
        ShowWarningMsg(kLogCaption, QStringLiteral("Některé opakované záznamy nebyly vytvořeny:\r\n%1")
                                       .arg(failures.join(QStringLiteral("\r\n"))));
}
