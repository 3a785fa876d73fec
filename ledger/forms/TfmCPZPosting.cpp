// The receivables window's posting tab, its row colours and its VAT calculator.
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/forms/TfmZauctovani.h"
#include "ledger/forms/VatCalculator.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessEntity.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/ui/TTabSet.h"

#include <QVBoxLayout>

namespace {

// Joins the posting page to the receivables window, colours the grid's rows and opens the VAT
// calculator. The page is created once, for the first company with double-entry books, and stays
// when another company follows; UpdateZauctovaniTab then decides whether its tab shows.
// TabSet1Change swaps the grid and the page and posts pending edits on the way, while
// reloadZauctovani refreshes the page after changes. This constant is the page's tab index; tab 0
// is the grid.
constexpr int kPostingTab = 1;

} // namespace

// Binds the posting page to the fields of the receivables table by name and places it in
// paZauctovani. Repeated calls are harmless: it returns if the page exists, no company is open or
// the books are not double entry.
void TfmCPZ::createZauctovaniPage()
{
    if (m_page || !IsFirmaOpen() || !CurrentFirma()->IsPU())
        return;
    TZauctovaniBinding b;
    b.Source = m_dm.taPZ;
    b.Agenda = QStringLiteral("PZ");
    // a receivable is a source document itself: its lines name no other one
    b.DoklRada = QStringLiteral("DoklSRada");
    b.DoklCislo = QStringLiteral("DoklSCislo");
    b.KdyUcPripad = QStringLiteral("KdyUcPripad");
    b.VarSym = QStringLiteral("VarSym");
    b.ParZnak = QStringLiteral("ParZnak");
    b.Druh = QStringLiteral("Druh");
    b.Firma = QStringLiteral("Firma");
    b.UcetMD = QStringLiteral("UcetMD");
    b.UcetD = QStringLiteral("UcetD");
    // Posting works with the total in the company's own currency, not with Celkem.
    b.Castka = QStringLiteral("CelkemVlastni");
    b.Stredisko = QStringLiteral("Stredisko");
    b.Vykon = QStringLiteral("Vykon");
    b.Zakazka = QStringLiteral("Zakazka");
    b.Text = QStringLiteral("Text");
    b.Poznamka = QStringLiteral("Poznamka");
    b.WorkTableName = QStringLiteral("ZauctPZ.DB");
    m_page = new TfmZauctovani(m_dm, b, Caption(), paZauctovani);
    paZauctovani->layout()->addWidget(m_page);
    AdoptPageGrid(m_page->FDBGridZauctovani);
    m_page->OnZauctovaniChanged = [this] { reloadZauctovani(); };
    m_page->OnGridDblClick = [this] { TabSet1->setCurrentIndex(0); };
    joinPageSource();
}

// The base class sets the window up first. The flag is raised only afterwards, so a page created
// earlier waits and is joined by the last call here.
void TfmCPZ::OnDbFormCreate()
{
    TfmAbsDbNvg::OnDbFormCreate();
    applyFirmaLayout();
    m_dbFormCreated = true;
    joinPageSource();
}

// The page's table stands among the window's data once the window has joined its own table's
// notifications (as the document windows' pages do).
void TfmCPZ::joinPageSource()
{
    // Called from both places that can complete the pair, the window's creation and the page's;
    // whichever comes later does the joining. The contains test prevents a second entry.
    if (m_dbFormCreated && m_page && !DataSources().contains(m_page->dsZauctovani()))
        AddDataSource(m_page->dsZauctovani());
}

// Loads the postings only while their panel is on screen, as TabSet1Change loads them anyway when
// it is opened. The tabs are repainted in both cases, because their icon depends on the record.
void TfmCPZ::reloadZauctovani()
{
    if (m_page && paZauctovani->isVisible())
        m_page->LoadZauctovani();
    TabSet1->update();
}

void TfmCPZ::UpdateZauctovaniTab()
{
    // The tab needs a page, double-entry books and the user's posting right for this window's
    // entity. m_page alone is not enough, since it outlives a change of company.
    const bool posting = m_page && IsFirmaOpen() && CurrentFirma()->IsPU() && AccessEntity() &&
                         CurrentUser().HasRight(AccessEntity()->Id, frPosting);
    m_switchingTab = true;
    TabSet1->setCurrentIndex(0);
    m_switchingTab = false;
    // Called directly so that the grid is brought back even if tab 0 was already current and no
    // change was reported.
    TabSet1Change(0);
    TabSet1->setVisible(posting);
}

bool TfmCPZ::TabSet1Change(int newTab)
{
    if (IsLoadingOrDestroying())
        return true;
    TFTable &pz = *m_dm.taPZ;
    // Leaving the page stores a posting line still being edited or inserted.
    if (newTab != kPostingTab && m_page && (m_page->taZauctovani().State() == dsEdit ||
                                             m_page->taZauctovani().State() == dsInsert))
        m_page->taZauctovani().Post();
    // The record is stored before its postings are loaded, so the page does not work from unsaved
    // values.
    if (newTab == kPostingTab && (pz.State() == dsEdit || pz.State() == dsInsert))
        pz.Post();
    const bool posting = newTab == kPostingTab && m_page;
    FDBGrid1->setVisible(!posting);
    paZauctovani->setVisible(posting);
    if (posting) {
        m_page->LoadZauctovani();
        m_page->FDBGridZauctovani->setFocus();
    } else {
        FDBGrid1->setFocus();
    }
    TabSet1->update();
    return true;
}

// Gives the posting tab an icon for the record's Uctovano state. Any value other than "A" or "R",
// an empty one included, gets icon 12; other tabs and an empty table get none.
int TfmCPZ::GetTabImageIndex(int tab) const
{
    TFTable &pz = *m_dm.taPZ;
    if (tab != kPostingTab || !pz.Active() || pz.IsEmpty())
        return -1;
    const QString uctovano = pz.FieldByName(QStringLiteral("Uctovano"))->AsString();
    return uctovano == u"A" ? 15 : uctovano == u"R" ? 11 : 12;
}

void TfmCPZ::ApplyFormAccess()
{
    TfmAbsDbNvg::ApplyFormAccess();
    UpdateZauctovaniTab();
}

void TfmCPZ::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    // Comes before the page is created because it sets the window's caption, which the new page
    // receives. The tab is updated last, when it is known whether a page exists.
    applyFirmaLayout();
    // a company that keeps double-entry books may follow one that does not
    createZauctovaniPage();
    UpdateZauctovaniTab();
}

void TfmCPZ::NotifyStateChange(TDataSource &sender)
{
    TfmAbsDbNvg::NotifyStateChange(sender);
    // Back in browse state the record may have been stored or cancelled, so the postings and the
    // tab icon are refreshed.
    if (sender.DataSet() == m_dm.taPZ && m_dm.taPZ->State() == dsBrowse)
        reloadZauctovani();
}

void TfmCPZ::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TFTable &pz = *m_dm.taPZ;
    if (&grid != FDBGrid1 || !pz.Active() || pz.IsEmpty())
        return;
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    const bool current = position < 0 || pz.BookmarkAt(position) == pz.GetBookmark();
    // Field reads refer to the table's current record. For any other row TestRecord runs the same
    // test against the record at that position.
    const auto at = [&](const std::function<bool()> &test) { return current ? test() : pz.TestRecord(position, test); };
    const auto field = [&pz](const char *name) { return pz.FieldByName(QLatin1String(name)); };
    const bool stornovano = at([&] { return field("Stornovano")->AsBoolean(); });
    // Set before the early return, so a cancelled record is struck through even in a selected row,
    // which keeps its own background.
    colors.Font.setStrikeOut(stornovano);
    if (selected || pz.State() == dsInsert || at([&] { return field("DokladS")->AsString().isEmpty(); }))
        return;
    // settled: nothing left to pay of a non-zero total, or set as paid
    const bool settled = at([&] {
        return (RoundEx(-2, field("CaKUhrade")->AsFloat()) == 0 && RoundEx(-2, field("Celkem")->AsFloat()) != 0) ||
               field("UhrazenoVse")->AsBoolean();
    });
    // Grey for settled or cancelled records wins over the lighter shade by agenda. With 0 left to
    // pay of 500 the row is grey; with 0 left of a zero total it is not, unless UhrazenoVse is
    // set.
    if (settled || stornovano)
        colors.Background = QColor(0xC0, 0xC0, 0xC0);
    else if (at([&] {
                 const QString agenda = field("Agenda")->AsString();
                 return agenda == u"PF" || agenda == u"VF";
             }))
        colors.Background = QColor(240, 240, 240);
}

// VAT amount fields of this table get the VAT calculator, which works with the record's VAT date
// and a test of which fields may be changed. Everything else, a null field included, goes to the
// base class.
bool TfmCPZ::EditFieldByKalkulacka(TField *field)
{
    if (!field || field->DataSet() != m_dm.taPZ || !IsVatAmountField(*field))
        return TfmAbsDbNvg::EditFieldByKalkulacka(field);
    return EditVatAmountByCalculator(*field, m_dm.taPZ->FieldByName(QStringLiteral("DatumDPH"))->AsDateTime().date(),
                                     [](const TField &f) { return f.CanModify(); });
}
