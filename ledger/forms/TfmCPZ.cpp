/*
 * Runs the window of receivables and payables: its commands, the posting tab, the payment state in
 * the status bar and the ways to related records. Everything works on the current record of the
 * shared table taPZ, so moving the cursor changes what the commands act on. The constructor gives
 * each command an object name, and UpdateMenuItems later finds it by that name to show or enable
 * it. Scrolling refreshes the payment state and, for taPZ, the posting page. Commands for several
 * records take their list from markedOrCurrent, while the others read the fields of the current
 * record when they run.
 */
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/posting/DenikLine.h"
#include "ledger/DataSetStates.h"
#include "ledger/PZPayments.h"
#include "ledger/PZRules.h"
#include "ledger/PZStavUhrad.h"
#include "ledger/PrevPrikZPZ.h"
#include "ledger/WaitCursor.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/InvoiceServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/SeriesChoice.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/forms/TfmCPrevPrik.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/CompanyContext.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QVBoxLayout>

TfmCPZ::TfmCPZ(TdmC &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCPZ"));
    SetCaption(dm.dmL().TextPZ);
    AddDataSource(dm.DataSourceOf(dm.taPZ));
    buildGridColumns();
    buildDetail();
    // Finds the editors by their object names and quietly passes over missing ones, so it must run
    // after buildDetail.
    bindKeyEnterFlow();
    PrepareNavigRady(*this, dm.dmL());
    BindNavigRady(*this);
    FillNavigRadyForAgendas(*this, {QStringLiteral("PZ"), QStringLiteral("PF"), QStringLiteral("VF")});
    StatusBar1->AddPanel(320, false);
    // The module calls these functions to reach the window and its navigator. They capture this,
    // so they are usable only while the window lives.
    m_dm.PZ().Form = [this] { return static_cast<TForm *>(this); };
    m_dm.PZ().Navigator = [this] { return NavigatorTable(); };
    function("miZobrazitPlatby", QStringLiteral("&Provedené úhrady"), [this] { ZobrazitPlatby(); }, Qt::Key_F7)
        ->setStatusTip(QStringLiteral("Zobrazí úhrady vybraného dokladu"));
    function("miSouvisejiciPZ", QStringLiteral("&Související pohledávky a závazky"), [this] { SouvisejiciPZ(); })
        ->setStatusTip(QStringLiteral("Zobrazí záznamy se stejným souvisejícím dokladem"));
    function("miOpakovaneZaznamy", QStringLiteral("Op&akování záznamu"), [this] { OpakovaniZaznamu(); })
        ->setStatusTip(QStringLiteral("Otevře dialog pro vytvoření opakované kopie aktuálního záznamu"));
    // The fields are read when the command runs, not when it is added, so the invoice opened
    // belongs to the record current at that moment.
    function("miPrvotniDokladFaktura", QStringLiteral("&Otevřít prvotní doklad (fakturu)"),
             [this] {
                 TFTable &pz = *m_dm.taPZ;
                 TInvoiceServices::OpenFaktura(pz.FieldByName(QStringLiteral("Agenda"))->AsString(),
                                               pz.FieldByName(QStringLiteral("DokladS"))->AsString());
             },
             QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F7))
        ->setStatusTip(QStringLiteral("Otevře agendu přijatých nebo vydaných faktur a vyhledá odpovídající doklad (jen "
                                      "u dokladových řad přijatých a vydaných faktur)"));
    function("miZuctovatZalohysDPH", QStringLiteral("Zúčto&vat zálohu s DPH"), [this] { ZuctovatZalohuSDPH(); })
        ->setStatusTip(QStringLiteral("Otevře dialog pro výběr záloh zaplacených po 1.5.2004, na které byl vystaven "
                                      "daňový doklad, k jejich zúčtování (funkce je aktivní pouze u typu dokladu F "
                                      "faktura, není aktivní u dobropisů, proforma a zálohových faktur)"));
    function("miZuctovatZalohyBezDPH", QStringLiteral("Z&účtovat zálohu bez DPH"), [this] { ZuctovatZalohuBezDPH(); })
        ->setStatusTip(QStringLiteral("Otevře dialog pro výběr záloh zaplacených do 1.5.2004 k jejich zúčtování (funkce "
                                      "je aktivní pouze u typu dokladu F faktura, není aktivní u dobropisů, proforma a "
                                      "zálohových faktur)"));
    function("miZuctovatRozdilyPlateb", QStringLiteral("Zúčtovat roz&díly plateb"), [this] { ZuctovatRozdilyPlateb(); })
        ->setStatusTip(QStringLiteral("Provede zúčtování kurzových rozdílů a haléřového vyrovnání u všech pohledávek a "
                                      "závazků, které mají nedoplatek, resp. přeplatek menší než určená hodnota"));
    function("miPrenestDoPrevPrik", QStringLiteral("Vytvoři&t příkaz k úhradě"), [this] { VytvoritPrikazKUhrade(); });
    function("miZauctovani", QStringLiteral("&Zaúčtovat"), [this] { NastavitZauctovani(QStringLiteral("A")); })
        ->setStatusTip(QStringLiteral("Zaúčtovat záznam do deníku nebo aktualizovat zaúčtování"));
    function("miOpenDenik", QStringLiteral("O&tevřít zaúčtování"), [this] { OtevritZauctovani(); },
             QKeySequence(Qt::CTRL | Qt::Key_F7))
        ->setStatusTip(QStringLiteral("Otevřít deník se záznamem zaúčtování"));
    function("miOductovat", QStringLiteral("Z&rušit zaúčtování"), [this] { NastavitZauctovani(QStringLiteral("N")); })
        ->setStatusTip(QStringLiteral("Zrušit zaúčtování"));
    function("miPrenestOznaceniDoFak", QStringLiteral("&Přenést označení záznamů do fakturace"),
             [this] { TInvoiceServices::PrenestOznaceni(*this, markedOrCurrent()); },
             QKeySequence(Qt::CTRL | Qt::Key_F8));

    paZauctovani = new QWidget(paGrid);
    paZauctovani->setObjectName(QStringLiteral("paZauctovani"));
    // Given the widget as its parent, the layout installs itself there and is owned by it, so the
    // pointer need not be kept.
    new QVBoxLayout(paZauctovani);
    paZauctovani->layout()->setContentsMargins(0, 0, 0, 0);
    paZauctovani->hide();
    // The posting panel takes the second place in the grid panel's layout. The static cast relies
    // on paGrid having a QVBoxLayout.
    static_cast<QVBoxLayout *>(paGrid->layout())->insertWidget(1, paZauctovani, 1);
    TabSet1->addTab(QStringLiteral("&Seznam"));
    TabSet1->addTab(QStringLiteral("&Zaúčtování"));
    // Connected only after both tabs are added, because QTabBar already emits currentChanged when
    // its first tab arrives. While m_switchingTab is set, a change of tab does not run
    // TabSet1Change.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_switchingTab)
            TabSet1Change(tab);
    });
    createZauctovaniPage();
}

// The object name is the only link between a command and UpdateMenuItems. If the two spellings
// differ, the lookup finds nothing and the command keeps its state without any message.
QAction *TfmCPZ::function(const char *name, const QString &caption, std::function<void()> run,
                          const QKeySequence &shortcut)
{
    QAction *action = AddFunction(caption, std::move(run), shortcut);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void TfmCPZ::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    TFTable &pz = *m_dm.taPZ;
    const bool zaznam = pz.Active() && !pz.IsEmpty();
    // Without a record this gives an empty string, so the comparisons below fail and the commands
    // depending on them are disabled without a separate test. Values are trimmed, so padding does
    // not spoil a comparison.
    const auto text = [&](const char *name) { return zaznam ? pz.FieldByName(name)->AsString().trimmed() : QString(); };
    const bool pu = m_dm.Company().IsPU();
    const bool domacnost = m_dm.Company().IsDomacnost();
    const bool faktura = text("Agenda") == u"PF" || text("Agenda") == u"VF";
    const bool uctovano = text("Uctovano") == u"A" || text("Uctovano") == u"R";
    // A hidden command is also disabled. For example, a double-entry company on a record with
    // Agenda "VF", TypDokladu "F" and Uctovano "N" gets the two advance settlements and the
    // invoice command enabled, while repeating the record and opening its posting are disabled.
    const auto set = [this](const char *name, bool visible, bool enabled) {
        if (QAction *action = findChild<QAction *>(QString::fromLatin1(name))) {
            action->setVisible(visible);
            action->setEnabled(visible && enabled);
        }
    };
    set("miZobrazitPlatby", true, zaznam);
    set("miSouvisejiciPZ", !domacnost, zaznam);
    set("miOpakovaneZaznamy", true, zaznam && !faktura);
    set("miPrvotniDokladFaktura", !domacnost, faktura);
    set("miZuctovatZalohysDPH", pu, text("TypDokladu") == u"F");
    set("miZuctovatZalohyBezDPH", pu, text("TypDokladu") == u"F");
    set("miZuctovatRozdilyPlateb", pu, true);
    set("miPrenestDoPrevPrik", true, zaznam);
    set("miZauctovani", pu, zaznam);
    set("miOpenDenik", pu, uctovano);
    set("miOductovat", pu, uctovano);
    set("miPrenestOznaceniDoFak", true, zaznam);
}

TfmCPZ::~TfmCPZ()
{
    if (m_dm.taPZ->Active()) {
        m_dm.PZ().Form = nullptr;
        m_dm.PZ().Navigator = nullptr;
    }
}

void TfmCPZ::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1050));
}

QString TfmCPZ::StavUhradText() const
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return {};
    // The leading :: picks the free function; without it the name would mean this method. The
    // company's own currency and today's date go in, so the text can change from one day to the
    // next.
    return ::StavUhradText(PZUhradyOf(pz), m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString(),
                           QDate::currentDate());
}

// Searches first under the series now chosen, so the tree stays put when the record is already in
// view. Only a miss selects the root and searches again. A false result therefore leaves the tree
// on the root, if it has one.
bool TfmCPZ::ShowDoklad(const QString &dokladS)
{
    TFTable &pz = *m_dm.taPZ;
    if (pz.Locate(QStringLiteral("DokladS"), dokladS))
        return true;
    if (QTreeWidgetItem *root = twNavig->FirstNode())
        twNavig->setCurrentItem(root);
    return pz.Locate(QStringLiteral("DokladS"), dokladS);
}

void TfmCPZ::showStav()
{
    // The state goes to the last panel, the one the constructor added. A panel added after it
    // would receive the text instead.
    StatusBar1->SetPanelText(StatusBar1->PanelCount() - 1, StavUhradText());
}

void TfmCPZ::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterScroll(dataSet);
    showStav();
    // The state text is refreshed for any data set that scrolls, but the posting page is reloaded
    // only when the records themselves move.
    if (&dataSet == m_dm.taPZ)
        reloadZauctovani();
}

void TfmCPZ::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    showStav();
}

// Marks take precedence over the cursor: with three marked records and the cursor on a fourth, the
// result holds the three and not the fourth. With no marks it holds the current record alone, and
// with no record it is empty.
QStringList TfmCPZ::markedOrCurrent()
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return {};
    const auto dokladS = [&pz] { return pz.FieldByName(QStringLiteral("DokladS"))->AsString(); };
    TMarkedRows &marks = pz.MarkedRows();
    if (marks.Count() == 0)
        return {dokladS()};
    QStringList result;
    // Walking through the marks moves the table's cursor, as each designation is read from the
    // current record. The bookmark brings the user back to where he was.
    const TBookmark current = pz.GetBookmark();
    for (bool more = marks.First(); more; more = marks.Next())
        result << dokladS();
    pz.GotoBookmark(current);
    return result;
}

void TfmCPZ::VytvoritPrikazKUhrade()
{
    const QString caption = Caption();
    if (ShowQuestionMsg(caption, QStringLiteral("Chcete vytvořit příkaz k úhradě?"), MB_YESNO) != IDYES)
        return;
    // Both the orders and their items are checked, since a new order would meet a record still
    // being edited in those shared tables.
    if (::IsEditing(*m_dm.taPrevPrik) || ::IsEditing(*m_dm.taPrevPrikP)) {
        ShowInfoMsg(caption, QStringLiteral("V agendě Příkazy k úhradě není uložen záznam. Nejprve jej uložte."));
        return;
    }
    // refused before the user chooses anything
    m_dm.Company().RequireAppend(1030);
    QString rada;
    // Cancelling the choice of series ends the command before anything is created.
    if (!SelectDoklRada(m_dm.dmL(), caption, QStringLiteral("PP"), rada, QString()))
        return;
    const QStringList doklady = markedOrCurrent();
    TPrevPrikZPZ result;
    try {
        // The wait cursor lives only inside the try block, so it is already gone when an error
        // message is shown.
        TWaitCursor wait;
        result = CreatePrevPrikZPZ(m_dm, rada, doklady, QDate::currentDate());
    } catch (const EAbort &) {
        // A silent abort is passed on to the caller instead of being shown as an error, which is
        // why its handler stands before the general one.
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
        return;
    }
    // The order has been created by now; the warning only names the records listed in
    // NejsouPlatbou and does not stop the rest.
    if (!result.NejsouPlatbou.isEmpty())
        ShowWarningMsg(caption, NejsouPlatbouText(result.NejsouPlatbou));
    OpenCPrevPrik();
    // If the orders window cannot be found, the order stays created and is just not shown.
    auto *orders = dynamic_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
    if (!orders)
        return;
    // A series selected in that window could hide the new order from Locate, so the root is chosen
    // first.
    if (QTreeWidgetItem *root = orders->twNavig->FirstNode())
        orders->twNavig->setCurrentItem(root);
    orders->ShowSeznam();
    m_dm.taPrevPrik->Locate(QStringLiteral("Doklad"), result.Doklad);
}

// The user picks a payment from a query on the record's series and number. Column 2 of the chosen
// row is the paying document and column 3 its key, hence the need for at least four columns. The
// document is then split into series and number, and the series gives the agenda.
void TfmCPZ::ZobrazitPlatby()
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return;
    const TPZPaymentsQuery query = PZPaymentsQuery(pz.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                                   pz.FieldByName(QStringLiteral("DoklSCislo"))->AsString());
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Úhrady"), *m_dm.dbS(), query.Sql, query.Params,
                           {m_dm.taPokladna, m_dm.taBanka, m_dm.taBankaP, m_dm.taIntDokl, m_dm.taDenik}, true, row) ||
        row.size() < 4)
        return;
    TDenikLine line;
    line.Doklad = row.at(2).toString();
    line.Klic = row.at(3).toInt();
    if (!SplitDoklad(m_dm.dmL(), line.Doklad, line.DoklRada, line.DoklCislo))
        return;
    line.Agenda = m_dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT Agenda FROM LDOKLADY WHERE Rada = ?"), {line.DoklRada})
                      .toString()
                      .trimmed();
    // only the paying agendas open
    if (line.Agenda == u"P" || line.Agenda == u"B" || line.Agenda == u"ID")
        ShowPrvotniDoklad(Caption(), line);
}

// Three kinds of relatives are listed. If the current record is F2 and names F1, the query finds
// F1 itself, other records naming F1, and records naming F2; F2 is left out. The chosen row is
// opened through ShowDoklad, which may move the tree to the root.
void TfmCPZ::SouvisejiciPZ()
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return;
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Související pohledávky a závazky"), *m_dm.dbS(),
                           QStringLiteral("SELECT DokladS, KdyVystaveno, CelkemVlastni, Text FROM CPZ WHERE (DokladS = "
                                          ":souvisejici OR SouvisejiciDoklad = :doklad OR SouvisejiciDoklad = "
                                          ":souvisejici) AND DokladS <> :doklad ORDER BY KdyVystaveno"),
                           {{QStringLiteral("doklad"), pz.FieldByName(QStringLiteral("DokladS"))->AsString()},
                            {QStringLiteral("souvisejici"),
                             pz.FieldByName(QStringLiteral("SouvisejiciDoklad"))->AsString()}},
                           {&pz}, true, row) ||
        row.isEmpty())
        return;
    ShowDoklad(row.at(0).toString());
}

void TfmCPZ::NastavitZauctovani(const QString &zpusob)
{
    TFTable &pz = *m_dm.taPZ;
    // The menu hides these commands outside double entry, but the method is public and so checks
    // for itself.
    if (!m_dm.Company().IsPU() || !pz.Active() || pz.IsEmpty())
        return;
    pz.Edit();
    // Only the method of posting is stored here; this code writes no journal lines itself.
    pz.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(zpusob);
    pz.Post();
}

void TfmCPZ::OtevritZauctovani()
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return;
    const QString uctovano = pz.FieldByName(QStringLiteral("Uctovano"))->AsString().trimmed();
    // The same two values, "A" and "R", enable the command in UpdateMenuItems; keep both places in
    // step.
    if (uctovano != u"A" && uctovano != u"R") {
        ShowWarningMsg(Caption(), QStringLiteral("Nelze otevřít zaúčtování. Doklad nebyl dosud zaúčtován."));
        return;
    }
    ShowDokladVDeniku(Caption(), pz.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                      pz.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), 0);
}
