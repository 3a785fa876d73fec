/*
 * Builds the leasing register over taLeasing: the list, the detail tabs of the instalment calendar
 * (taSplatKal) and the tax costs (taDanNakl), and a card of one page. The frame's TabChange calls
 * LinkDetails, which ties both details to the current row or releases them. Two commands create
 * detail rows: GenDanNakl hands the work to the plans' command, while OpakovaniZaznamu copies the
 * current instalment to dates the user picks and marks the copies. During the copying events are
 * still processed, so m_generating and the frame's busy flag hold back what would disturb it.
 */
#include "assets/forms/TfmJLeasMaj.h"

#include "assets/DataModJ.h"
#include "assets/data/LeasingRules.h"
#include "assets/data/SplatKalRepeat.h"
#include "assets/forms/AssetCard.h"
#include "assets/forms/AssetsModule.h"
#include "assets/plans/PlanCommands.h"

#include "app/dialogs/RepetitionKeys.h"
#include "app/dialogs/TfmLOpakovani.h"
#include "data/CheckLists.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>
#include <QGridLayout>
#include <QProgressBar>
#include <QTabBar>

namespace {

const QString kRepeatCaption = QStringLiteral("Leasingový majetek - splátkový kalendář");

} // namespace

TfmJLeasMaj::TfmJLeasMaj(TdmJ &dm, QWidget *parent)
    : TfmJRegisterForm(dm, *dm.taLeasing, parent)
{
    setObjectName(QStringLiteral("fmJLeasMaj"));
    SetCaption(kCaptionLeasing);
    SetListColumns({{"InvCislo", "Inv. číslo", 80},
                    {"Nazev", "Název", 220},
                    {"DatumZarazeni", "Zařazeno", 75},
                    {"CenaCelkem", "Cena", 90},
                    {"Poznamka", "Poznámka", 200}});
    // Tabs are numbered in the order of these calls, and TabSplatKal is compared with that number,
    // so the order must not change. PocRecSplatKal is the field of the leasing row that decides
    // the tab's image.
    FDBGridSplatKal = AddDetailTab(QStringLiteral("S&plátkový kalendář"), "FDBGridSplatKal", *dm.taSplatKal,
                                   "PocRecSplatKal",
                                   {{"PorCislo", "Č.", 35},
                                    {"Datum", "Datum", 75},
                                    {"Castka", "Částka", 80},
                                    {"SazbaDPH", "Sazba", 40},
                                    {"DPH", "DPH", 70},
                                    {"Druh", "Druh", 45},
                                    {"UcetMD", "Má dáti", 55},
                                    {"UcetDal", "Dal", 55},
                                    {"CastkaFinCin", "Fin. činnost", 80},
                                    {"SazbaDPHFinCin", "Sazba", 40},
                                    {"DPHFinCin", "DPH", 70},
                                    {"caSplatkaCelkem", "Splátka", 80},
                                    {"ZpracovatDPH", "Zprac. DPH", 45},
                                    {"TypDPH", "Typ DPH", 45},
                                    {"DatumUct", "Zaúčtováno", 75},
                                    {"DokladUct", "Doklad", 80},
                                    {"CastkaZaloha", "Záloha", 80},
                                    {"DruhZaloha", "Druh", 45},
                                    {"UcetMDZaloha", "Má dáti", 55},
                                    {"UcetDalZaloha", "Dal", 55},
                                    {"DokladUctZaloha", "Doklad zálohy", 80},
                                    {"caKUhrade", "K úhradě", 80},
                                    {"DatumPZ", "Do PZ", 75},
                                    {"DokladPZ", "Doklad PZ", 80},
                                    {"Text", "Text", 150}});
    FDBGridDanNakl = AddDetailTab(QStringLiteral("&Daňové náklady"), "FDBGridDanNakl", *dm.taDanNakl, "PocRecDanNakl",
                                  {{"Datum", "Datum", 75},
                                   {"Castka", "Částka", 90},
                                   {"DatumUplatneni", "Uplatněno", 75},
                                   {"Druh", "Druh", 45},
                                   {"UcetMD", "Má dáti", 55},
                                   {"UcetDal", "Dal", 55},
                                   {"DokladUct", "Doklad", 80}});
    // The card comes before WireDefaults and FollowCompany, which look for its edits and for
    // paZauctovano.
    buildCard();
    WireDefaults();
    miOpakovaniZaznamu = AddFunction(QStringLiteral("&Opakování záznamu splátkového kalendáře"), [this] { OpakovaniZaznamu(); });
    miOpakovaniZaznamu->setStatusTip(QStringLiteral("Otevře dialog pro vytvoření opakované kopie aktuálního záznamu"));
    miGenDanNakl = AddFunction(QStringLiteral("&Vytvořit daňové náklady"), [this] { GenDanNakl(); });
    miGenDanNakl->setStatusTip(QStringLiteral("Vygeneruje záznamy daňových nákladů. Pokud existují nějaké záznamy v "
                                              "záložce Daňové náklady,\r\nje třeba je nejprve smazat."));
    dm.LeasingForm = [this]() -> TForm * { return this; };
    // The window starts on the list, so the details begin unlinked. Calls from this constructor,
    // also those made through TabChange, already reach this class's LinkDetails.
    LinkDetails(false);
    FollowCompany(DoubleEntry());
    TabChange(TabSeznam);
    ShowPage(0);
    resize(1000, 600);
}

TfmJLeasMaj::~TfmJLeasMaj()
{
    // The module is touched only while it is still the current one; the window can outlive it.
    if (AssetsModule() == &m_dm)
        m_dm.LeasingForm = nullptr;
}

void TfmJLeasMaj::buildCard()
{
    TAssetCard card(*this, m_dm.DataSourceOf(&m_master));
    card.Acquisition({{QStringLiteral("Cena"), {{"feCenaCelkem", "CenaCelkem"}}},
                      {QStringLiteral("Doklad"), {{"feDokladPorizeni", "DokladPorizeni"}}},
                      {QStringLiteral("Odečíst %, v roce"),
                       {{"feOdecetZCenyProc", "OdecetZCenyProc"}, {"feOdecetZCenyVRoce", "OdecetZCenyVRoce"}}},
                      {QStringLiteral("Firma"), {{"feFirma", "Firma"}, {"feCaFirmaNazev", "caFirmaNazev"}}}});
    // one page: the placement, with the instalments' totals under it
    TAssetPage zarazeni = card.Page(QStringLiteral("&Zařazení"), QStringLiteral(" Zařazení "), "paZarazeni");
    zarazeni.Row(QStringLiteral("Pracoviště"), {{"fePracoviste", "Pracoviste"}, {"feCaPracovisteNazev", "caPracovisteNazev"}});
    zarazeni.Row(QStringLiteral("Smlouva"), {{"feSmlouvaVarSym", "SmlouvaVarSym"}});
    zarazeni.Row(QStringLiteral("Datum zař."), {{"feDatumZarazeni", "DatumZarazeni"}});
    zarazeni.Row(QStringLiteral("Doba leas. (měs)"), {{"fePocMesicuLeasingu", "PocMesicuLeasingu"}});
    zarazeni.Row(QStringLiteral("Dat. ukonč."), {{"feDatumUkonceni", "DatumUkonceni"}});
    zarazeni.Row(QStringLiteral("Středisko"), {{"feStredisko", "Stredisko"}});
    zarazeni.Row(QStringLiteral("Výkon"), {{"feVykon", "Vykon"}});
    zarazeni.Row(QStringLiteral("Zakázka"), {{"feZakazka", "Zakazka"}});
    zarazeni.Row(QStringLiteral("Splátky celkem"), {{"feSplatkyCelkem", "SplatkyCelkem"}}, true);
    zarazeni.Row(QStringLiteral("Daň.nák."), {{"feCelkoveNajemne", "CelkoveNajemne"}});
    zarazeni.Row(QStringLiteral("Přen. do PZ, %"),
                 {{"fePrenesenoDoPZCelkem", "PrenesenoDoPZCelkem"}, {"feCaPrenesenoDoPZCelProc", "caPrenesenoDoPZCelProc"}},
                 true);
    // Row returns the widgets of the row, and the parent of the first is the container that holds
    // both values. FollowCompany hides that container as a whole.
    const QList<QWidget *> zauctovano = zarazeni.Row(
        QStringLiteral("Zaúčtováno, %"),
        {{"feZauctovanoCelkem", "ZauctovanoCelkem"}, {"feCaZauctovanoCelkemProc", "caZauctovanoCelkemProc"}}, true);
    paZauctovano = zauctovano.isEmpty() ? nullptr : zauctovano.front()->parentWidget();
    SetPageFocus(0, "fePracoviste");
    card.Finish();
    // With a single page the bar is of no use. Hiding the bar does not hide its tab, so
    // IsPageShown(0) stays true and ShowPage(0) works.
    PageTabs()->hide();
    OfferStandardTexts({"fePoznamka"});
}

void TfmJLeasMaj::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityLeasing));
}

// Runs at each TabChange, so going from one detail tab to the other links again, and returning to
// the list releases both tables.
void TfmJLeasMaj::LinkDetails(bool linked)
{
    if (linked)
        m_dm.RelinkLeasingDetails();
    else
        m_dm.UnlinkLeasingDetails();
}

QVariant TfmJLeasMaj::DefaultValue(const TField &field)
{
    // The field is passed on whatever its table, because the detail grids ask for their defaults
    // here too.
    return GetLeasingDefaultValue(m_dm, field);
}

void TfmJLeasMaj::FollowCompany(bool doubleEntry)
{
    // the posted total and its share are a double-entry company's; their row's caption goes with them
    if (!paZauctovano)
        return;
    paZauctovano->setVisible(doubleEntry);
    // The caption is a separate widget in the parent's grid layout. The container's position gives
    // the row, and the caption is the item in column 0 of that row. When the container is not in
    // the layout the index is -1 and only the container changes.
    if (auto *rows = qobject_cast<QGridLayout *>(paZauctovano->parentWidget()->layout())) {
        const int index = rows->indexOf(paZauctovano);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        if (index >= 0) {
            rows->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            if (QLayoutItem *caption = rows->itemAtPosition(row, 0); caption && caption->widget())
                caption->widget()->setVisible(doubleEntry);
        }
    }
}

void TfmJLeasMaj::UpdateMenuItems()
{
    TfmJRegisterForm::UpdateMenuItems();
    // The actions are created late in the constructor, after the tabs and the card, so an earlier
    // call finds them null.
    if (miOpakovaniZaznamu)
        miOpakovaniZaznamu->setVisible(CurrentTab() == TabSplatKal);
    // The copying of instalments lets events through, and this command must not start in the
    // middle of it.
    if (miGenDanNakl)
        miGenDanNakl->setEnabled(!m_generating);
}

void TfmJLeasMaj::GenDanNakl()
{
    GenDanNakladyCommand(m_dm);
    // The new rows can change the count in the leasing row, and with it the tab's image.
    TabSet1->update();
}

void TfmJLeasMaj::OpakovaniZaznamu()
{
    TFTable &s = *m_dm.taSplatKal;
    // The copy needs a stored row as its pattern: a row still being edited or inserted is refused,
    // as is an empty or closed calendar.
    if (!s.Active() || s.IsEmpty() || s.State() != dsBrowse || CurrentTab() != TabSplatKal) {
        ShowWarningMsg(kRepeatCaption, QStringLiteral("Opakovaný záznam lze vytvořit jen podle nějakého již zadaného a "
                                                      "uloženého záznamu."));
        return;
    }
    TCheckList errors;
    CheckSplatKalErrors(m_dm, errors, nullptr);
    const QDate sourceDate = s.FieldByName(QStringLiteral("Datum"))->AsDateTime().date();
    QList<QDate> dates;
    // Only the first error found in the source row is passed to the dialog. When the dialog is not
    // confirmed nothing has been changed yet, so there is nothing to restore.
    if (!AskOpakovaniDates(kRepeatCaption, errors.isEmpty() ? QString() : errors.front().Text, sourceDate, dates))
        return;
    // An empty text means that the dates are accepted.
    if (const QString refusal = CheckSplatKalRepeatDates(m_dm, dates, sourceDate); !refusal.isEmpty()) {
        ShowErrorMsg(kRepeatCaption, refusal);
        return;
    }

    // The pattern is taken while the table still stands on the source row; its InvCislo is needed
    // again to find the copies.
    const TSplatKalVzor vzor = SplatKalVzorOf(s);
    // Both flags go up before the run, because its progress callback calls processEvents and the
    // user can click meanwhile. m_generating disables the tax cost command, and the busy flag
    // stops the focus in a detail grid from posting the leasing row.
    m_generating = true;
    SetBusy(true);
    UpdateMenuItems();
    const HourglassScope hourglass;
    TRepetitionKeys keys;
    // The third panel is used, or the last one if there are fewer: 5 panels give 2, 2 panels give
    // 1, and none gives -1, which skips the text.
    const int panel = std::min(2, StatusBar1->PanelCount() - 1);
    const QString panelText = panel >= 0 ? StatusBar1->PanelText(panel) : QString();
    ProgressBar1->setRange(0, int(dates.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    if (panel >= 0)
        StatusBar1->SetPanelText(panel, QStringLiteral("Probíhá vytváření opakovaných záznamů. Lze přerušit klávesou Esc."));
    TSplatKalCopies copies;
    // The handlers let the code below run after an error, so that the panel text and the flags are
    // restored. EAbort is caught first and ends the run without a message. After an exception
    // copies keeps its initial state.
    try {
        // The callback gets the number of dates done. processEvents lets the bar repaint and the
        // Esc key arrive; a false answer asks the run to stop.
        copies = RepeatSplatKal(m_dm, vzor, dates, [&](int done) {
            ProgressBar1->setValue(done);
            QCoreApplication::processEvents();
            return !keys.Preruseno();
        });
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(kRepeatCaption, e.Message());
    } catch (const std::exception &e) {
        ShowErrorMsg(kRepeatCaption, QString::fromLocal8Bit(e.what()));
    }
    ProgressBar1->hide();
    if (panel >= 0)
        StatusBar1->SetPanelText(panel, panelText);
    // The flags must be down before UpdateMenuItems is called below, or the tax cost command would
    // stay disabled.
    m_generating = false;
    SetBusy(false);
    // the copies are marked, so that the user sees what was made
    for (int porCislo : copies.PorCisla)
        if (s.Locate(QStringLiteral("InvCislo;PorCislo"), QVariantList{vzor.InvCislo, porCislo}))
            s.MarkedRows().SetCurrentMarked(true);
    // Locate has moved the table through the copies, so the last one found is now the current row
    // and the menu and status line are refreshed for it.
    UpdateMenuItems();
    RefreshStatus();
    TabSet1->update();
    if (copies.Preruseno)
        ShowInfoMsg(kRepeatCaption, QStringLiteral("Vytváření opakovaných záznamů bylo přerušeno uživatelem"));
    // An interrupted run can also have failures, so both messages may appear. Each failure stands
    // on its own line.
    if (!copies.Failures.isEmpty())
        ShowWarningMsg(kRepeatCaption, QStringLiteral("Některé opakované záznamy nebyly vytvořeny:\r\n%1")
                                           .arg(copies.Failures.join(QStringLiteral("\r\n"))));
}

namespace {

// Each entry names the table as a member of the module, so the list can be constant while the
// table is looked up in the window's own module. The frame reads the texts as UTF-8.
const TDetailCsv kLeasingCsv[] = {
    {&TdmJ::taSplatKal, "Splátkový kalendář leasingového majetku",
     "Splátkový kalendář k aktuálnímu předmětu leasingového majetku"},
    {&TdmJ::taDanNakl, "Daňové náklady leasingového majetku", "Daňové náklady k aktuálnímu předmětu lesingového majetku"},
};

} // namespace

TCsvTableOptions TfmJLeasMaj::CsvExportOptions(const TDataSet &table) const
{
    // The box starts ticked, so the rows of all leased assets are exported unless the user clears
    // it.
    return DetailCsvExport(table, kLeasingCsv, "leasingového", true);
}

TCsvTableOptions TfmJLeasMaj::CsvImportOptions(const TDataSet &table) const
{
    // The box is offered only while the calendar or the costs are linked, that is, with a detail
    // tab shown; on the list no single asset limits the rows.
    return DetailCsvImport(table, kLeasingCsv, true);
}
