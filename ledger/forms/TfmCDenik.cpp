#include "ledger/forms/TfmCDenik.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DenikTableRules.h"
#include "ledger/DocumentTable.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/GridDetailColumns.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/posting/AgendaServices.h"
#include "ledger/posting/JournalRules.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/PostingSettings.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TObjectTree.h"

#include <QAction>
#include <QColor>
#include <QLocale>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

bool hasBooks()
{
    return IsFirmaOpen() && !CurrentFirma()->IsDomacnost();
}

bool isPU()
{
    return IsFirmaOpen() && CurrentFirma()->IsPU();
}

} // namespace

TfmCDenik::TfmCDenik(TdmC &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCDenik"));
    SetCaption(dm.dmL().TextDenik);
    AddDataSource(dm.DataSourceOf(dm.taDenik));
    const auto defaultValue = [this](TField &field) {
        QVariant value;
        if (field.FieldName() == u"KdyUcPripad" && m_datum.isValid())
            value = m_datum;
        else
            m_dm.Denik().GetDenikDefaultValue(field, value);
        if (value != field.Value())
            field.SetValue(value);
    };
    if (IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        SetGridDetailColumns(*this, MainDataSource(),
                             {{"Doklad", "Doklad", 80},
                              {"KdyUcPripad", "Datum", 75},
                              {"Druh", "Druh", 50},
                              {"Text", "Text", 180},
                              {"Celkem", "Částka", 72},
                              {"Firma", "Firma", 70},
                              {"CaFirmaNazev", "Název firmy", 150},
                              {"SmerPlatby", "Směr", 35},
                              {"Stredisko", "Místo", 50},
                              {"Vykon", "Činnost", 50},
                              {"Zakazka", "Osoba", 70},
                              {"Sloupec", "Skupina", 40},
                              {"CaNazevSloupce", "Název skupiny", 150}},
                             defaultValue);
    else
        SetGridDetailColumns(*this, MainDataSource(),
                             {{"Doklad", "Doklad", 80},
                              {"KdyUcPripad", "Datum", 75},
                              {"Druh", "Druh", 50},
                              {"Text", "Text", 180},
                              {"UcetMD", "Má dáti", 60},
                              {"UcetD", "Dal", 60},
                              {"Celkem", "Celkem", 72},
                              {"DokladS", "Uhrazovaný doklad", 80},
                              {"Firma", "Firma", 70},
                              {"CaFirmaNazev", "Název firmy", 150},
                              {"VarSym", "Var.sym.", 80},
                              {"ParZnak", "Pár.zn.", 80},
                              {"SmerPlatby", "Směr", 35},
                              {"Sloupec", "Sloupec", 40},
                              {"DPH", "DPH", 70},
                              {"Stredisko", "Středisko", 50},
                              {"Vykon", "Výkon", 50},
                              {"Zakazka", "Zakázka", 70}},
                             defaultValue);
    PrepareNavigRady(*this, dm.dmL());
    BindNavigRady(*this);
    FillNavig();
    miPrvotniDoklad = AddFunction(
        QStringLiteral("&Prvotní doklad"), [this] { OpenPrvotniDoklad(); }, QKeySequence(Qt::CTRL | Qt::Key_F7));
    miPrvotniDoklad->setObjectName(QStringLiteral("miPrvotniDoklad"));
    miPrvotniDoklad->setStatusTip(QStringLiteral("Otevřít doklad v prvotní evidenci (lze i poklepáním na tabulku)"));
    miRozuctovani = AddFunction(QStringLiteral("&Rozúčtovat"), [this] {
        if (hasBooks())
            Rozuctovat();
    });
    miRozuctovani->setObjectName(QStringLiteral("miRozuctovani"));
    miRozuctovani->setStatusTip(QStringLiteral("Vytvořit nový záznam pro rozúčtování dokladu"));
    miZustatekKDatu = AddFunction(QStringLiteral("Zůstatek účtů k datu"), [this] { ShowZustatekUctu(); });
    miZustatekKDatu->setObjectName(QStringLiteral("miZustatekKDatu"));
    miZustatekKDatu->setStatusTip(QStringLiteral("Zobrazit zůstatek na účtech MD a Dal k datu aktuálního záznamu"));

    TDenikTableRules &rules = m_dm.Denik();
    rules.Form = [this] { return static_cast<TForm *>(this); };
    // The insert rule asks inside the journal's insert: the allocation line starts after it.
    rules.CreateRozuctovani = [this] { QTimer::singleShot(0, this, [this] { Rozuctovat(); }); };
    rules.SelectedRada = [this] { return NavigRadaOf(*this, twNavig->currentItem()); };
    m_dm.taDenik->FieldByName(QStringLiteral("KdyUcPripad"))->OnChange = [this](TField &field) {
        if (!field.IsNull())
            m_datum = field.AsDateTime().date();
    };
}

TfmCDenik::~TfmCDenik()
{
    // The journal outlives the window: it must not keep following the window's series navigator.
    if (m_dm.taDenik->MasterSource() == NavigatorSource()) {
        m_dm.taDenik->SetMasterSource(nullptr);
        m_dm.taDenik->SetMasterFields(QString());
    }
    if (!m_dm.taDenik->Active())
        return;
    TDenikTableRules &rules = m_dm.Denik();
    rules.Form = nullptr;
    rules.CreateRozuctovani = nullptr;
    rules.SelectedRada = nullptr;
    m_dm.taDenik->FieldByName(QStringLiteral("KdyUcPripad"))->OnChange = nullptr;
}

bool IsDenikRowShaded(const QString &doklRada, const QString &doklCislo, int poradi, bool doubleEntry)
{
    if (doklRada.isEmpty() || doklCislo.isEmpty())
        return false;
    if (doubleEntry)
        return doklCislo.back().unicode() % 2 == 1;
    return poradi == 0;
}

void TfmCDenik::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TFTable &t = *m_dm.taDenik;
    if (selected || t.State() == dsInsert)
        return;
    const auto shaded = [&t] {
        return IsDenikRowShaded(t.FieldByName(QStringLiteral("DoklRada"))->AsString(),
                                t.FieldByName(QStringLiteral("DoklCislo"))->AsString(),
                                t.FieldByName(QStringLiteral("Poradi"))->AsInteger(), isPU());
    };
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    const bool current = position < 0 || t.BookmarkAt(position) == t.GetBookmark();
    if (current ? shaded() : t.TestRecord(position, shaded))
        colors.Background = QColor(240, 240, 240);
}

QStringList TfmCDenik::VzorKeptFields() const
{
    return {QStringLiteral("DOKLAD"), QStringLiteral("KDYUCPRIPAD"), QStringLiteral("DOKLRADA"),
            QStringLiteral("DOKLCISLO")};
}

void TfmCDenik::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    const QDate datum = QDate::fromString(ini.ReadString(GetIniSection(), QStringLiteral("Datum"), QString()),
                                          QStringLiteral("dd.MM.yyyy"));
    m_datum = datum.isValid() ? datum : QDate::currentDate();
    const QList<QTreeWidgetItem *> nodes = twNavig->AllNodes();
    if (!nodes.isEmpty())
        twNavig->setCurrentItem(nodes.at(
            std::clamp(ini.ReadInteger(GetIniSection(), QStringLiteral("SelectedRada"), 1), 0, int(nodes.size()) - 1)));
}

void TfmCDenik::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    if (m_datum.isValid())
        ini.WriteString(GetIniSection(), QStringLiteral("Datum"), m_datum.toString(QStringLiteral("dd.MM.yyyy")));
    if (QTreeWidgetItem *node = twNavig->currentItem())
        ini.WriteInteger(GetIniSection(), QStringLiteral("SelectedRada"), int(twNavig->AllNodes().indexOf(node)));
}

void TfmCDenik::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1070));
}

void TfmCDenik::FillNavig()
{
    QStringList agendas{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("ID")};
    if (isPU())
        agendas << QStringLiteral("PF") << QStringLiteral("VF") << QStringLiteral("PZ");
    FillNavigRadyForAgendas(*this, agendas);
}

void TfmCDenik::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    if (miRozuctovani)
        miRozuctovani->setVisible(hasBooks());
    if (miZustatekKDatu)
        miZustatekKDatu->setVisible(isPU());
}

void TfmCDenik::Rozuctovat()
{
    TFTable &t = *m_dm.taDenik;
    const QString caption = m_dm.dmL().TextDenik;
    if (t.State() != dsBrowse) {
        ShowWarningMsg(caption, QStringLiteral("Záznam není uložen. Před rozúčtováním dokladu nejprve uložte změny v "
                                               "rozpracovaném záznamu."));
        return;
    }
    if (t.IsEmpty())
        return;
    const TDenikLine line = m_dm.Denik().CurrentLine();
    TPostingEngine engine(*m_dm.dbS(), LoadPostingSettings(*m_dm.dbS()));
    const int poradi = TJournalRules(engine).NextPoradi(line);
    m_dm.Denik().AppendDenikRow();
    const auto set = [&t](const char *name, const QVariant &value) {
        t.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    set("Doklad", line.Doklad);
    set("DoklRada", line.DoklRada);
    set("DoklCislo", line.DoklCislo);
    set("Agenda", line.Agenda);
    set("Druh", line.Druh);
    set("SmerPlatby", line.SmerPlatby);
    set("Klic", line.Klic);
    set("KdyUcPripad", line.KdyUcPripad);
    set("Poradi", poradi);
}

void TfmCDenik::OpenPrvotniDoklad()
{
    if (m_dm.taDenik->IsEmpty())
        return;
    ShowPrvotniDoklad(m_dm.dmL().TextDenik, m_dm.Denik().CurrentLine());
}

void TfmCDenik::ShowZustatekUctu()
{
    TFTable &rozvrh = *m_dm.dmL().taRozvrh;
    if (rozvrh.Active() && rozvrh.State() != dsBrowse) {
        ShowErrorMsg(Caption(), QStringLiteral("Operaci nelze provést, v účtovém rozvrhu je neuložený záznam. Uložte "
                                               "nejprve rozpracovaný záznam v účtovém rozvrhu."));
        return;
    }
    const TDenikLine line = m_dm.Denik().CurrentLine();
    TDatabase &db = *m_dm.dbS();
    const QLocale locale;
    const auto row = [&](const QString &ucet) -> QString {
        return QString(ucet + QStringLiteral("   ")).left(6) + QStringLiteral(" ... ") +
               locale.toString(GetZustatekUctu(db, ucet, line.KdyUcPripad), 'f', 2).rightJustified(9);
    };
    ShowInfoMsg(m_dm.dmL().TextDenik,
                QStringLiteral("Zůstatek na účtech k %1:\r\n\r\n%2\r\n%3")
                    .arg(line.KdyUcPripad.toString(QStringLiteral("d.M.yyyy")), row(line.UcetMD), row(line.UcetD)));
}
