/*
 * Lists the stored pension sheets and exports the chosen ones as one XML file. RefreshData fills
 * the grid together with m_sheets and m_marked, one entry per grid row, and the marking, the
 * preview and the choice for export all use the grid's row number as the index into those lists.
 * Sorting or removing rows in the grid alone would therefore pick the wrong sheets. The open
 * window is kept in g_meldp, so OpenFormMELDP can refresh it rather than create a second one.
 */
#include "reports/providers/payroll/forms/TfmMELDP.h"

#include "app/QFMain.h"
#include "data/PrgParam.h"
#include "data/rights/AccessControl.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "office/DataModK.h"
#include "office/forms/OfficeModule.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; null means that no window exists.
TfmMELDP *g_meldp = nullptr;
constexpr int kMeldpEntity = 5020;

} // namespace

TfmMELDP::TfmMELDP(QWidget *parent)
    : TfmAbsMdi(parent)
{
    setObjectName(QStringLiteral("fmMELDP"));
    SetCaption(QStringLiteral("Elektronické podání evidenčních listů důchodového pojištění"));
    setToolTip(QStringLiteral("Průvodce elektronickým podáním evidenčních listů zobrazuje seznam již vytvořených formulářů.\n"
                              "Umožňuje elektronicky odeslat jeden nebo váce formulářů. Více formulářů lze vybrat klávesou F8.\n"
                              "Tlačítkem Odeslat se vytvoří exportní soubor aktuálního nebo vybraných formulářů."));
    auto *splitter = new QSplitter(Qt::Vertical, ClientArea());
    FDBGrid1 = new QTableWidget(splitter);
    FDBGrid1->setObjectName(QStringLiteral("FDBGrid1"));
    FDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    FDBGrid1->setColumnCount(4);
    FDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Vybráno"), QStringLiteral("Období"), QStringLiteral("Název"), QStringLiteral("Popis")});
    // Key presses go to the focused grid, so the form must filter the grid's events to see F8.
    FDBGrid1->installEventFilter(this);
    DBMemo1 = new QPlainTextEdit(splitter);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    Memo1 = new QPlainTextEdit(splitter);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("Odeslat"), ClientArea());
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zavřít"), ClientArea());
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The signal may also come while RefreshData rebuilds the grid, when rows and m_sheets differ
    // in length; showBody checks the row for that reason.
    connect(FDBGrid1, &QTableWidget::currentCellChanged, this, [this] { showBody(); });
    resize(640, 480);
    g_meldp = this;
    // The first load comes last because it writes to the grid and the preview created above.
    RefreshData();
}

TfmMELDP::~TfmMELDP()
{
    // The check keeps the destruction of one window from clearing the pointer to another
    // registered since.
    if (g_meldp == this)
        g_meldp = nullptr;
}

TfmMELDP *TfmMELDP::Instance()
{
    return g_meldp;
}

void TfmMELDP::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kMeldpEntity));
}

void TfmMELDP::RefreshData()
{
    // The marks go with the old rows, so a refresh starts with nothing marked.
    m_sheets.clear();
    m_marked.clear();
    FDBGrid1->setRowCount(0);
    TdmK *office = OfficeModule();
    // Without the office module, its table or a database the list simply stays empty.
    if (office && office->taTskp && office->taTskp->Database()) {
        TQuery q(office->taTskp->Database());
        // The order by Klic fixes the order of the list and with it the order of the exported
        // sheets.
        q.SetSQL(QStringLiteral("SELECT Period, Caption, Characteristics, Body FROM ") + GetSqlTableName(*office->taTskp) +
                 QStringLiteral(" WHERE DefID IN (:p1, :p2, :p3, :p4, :p5) ORDER BY Klic"));
        const char *const defs[] = {"no_03ELDP", "no_04ELDP", "no_05ELDP", "no_06ELDP", "no_07ELDP"};
        // The parameters count from 1 and the array from 0: defs[0] fills p1 and defs[4] fills p5.
        // The array, the loop's bound and the IN list must change together.
        for (int i = 0; i < 5; ++i)
            q.ParamByName(QStringLiteral("p%1").arg(i + 1)) = QString::fromLatin1(defs[i]);
        RunGuarded([&] {
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const int row = FDBGrid1->rowCount();
                FDBGrid1->insertRow(row);
                // The empty item is needed because ToggleMark sets its text without testing for
                // null.
                FDBGrid1->setItem(row, 0, new QTableWidgetItem(QString()));
                // Fields are taken by position: Period, Caption and Characteristics go to columns
                // 1 to 3, so the order in the SELECT matters. Body goes only to m_sheets.
                for (int c = 0; c < 3; ++c)
                    FDBGrid1->setItem(row, c + 1, new QTableWidgetItem(q.Fields(c)->AsString()));
                m_sheets << TEldpSheet{q.FieldByName(QStringLiteral("Caption"))->AsString(), q.FieldByName(QStringLiteral("Body"))->AsString()};
                m_marked << false;
            }
            q.Close();
        });
    }
    // A current row lets a single sheet be exported without marking it.
    if (FDBGrid1->rowCount() > 0)
        FDBGrid1->setCurrentCell(0, 1);
    // An empty list may raise no cell change, so the preview is updated here in any case.
    showBody();
}

void TfmMELDP::showBody()
{
    const int row = FDBGrid1->currentRow();
    DBMemo1->setPlainText(row >= 0 && row < m_sheets.size() ? m_sheets.at(row).Body : QString());
}

void TfmMELDP::ToggleMark(int row)
{
    // F8 in an empty grid passes row -1, which is ignored.
    if (row < 0 || row >= m_marked.size())
        return;
    m_marked[row] = !m_marked[row];
    FDBGrid1->item(row, 0)->setText(m_marked[row] ? QStringLiteral("✓") : QString());
}

QList<TEldpSheet> TfmMELDP::ChosenSheets() const
{
    QList<TEldpSheet> chosen;
    // Marking row 3 and then row 1 still gives the sheets in the order 1, 3.
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_marked.at(i))
            chosen << m_sheets.at(i);
    const int row = FDBGrid1->currentRow();
    // Once a sheet is marked, an unmarked current row is left out.
    if (chosen.isEmpty() && row >= 0 && row < m_sheets.size())
        chosen << m_sheets.at(row);
    return chosen;
}

bool TfmMELDP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FDBGrid1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F8) {
        ToggleMark(FDBGrid1->currentRow());
        return true;
    }
    return TfmAbsMdi::eventFilter(watched, event);
}

void TfmMELDP::Button1Click()
{
    // Clearing first keeps the XML of an earlier export from showing after one that fails.
    Memo1->clear();
    const QList<TEldpSheet> chosen = ChosenSheets();
    if (chosen.isEmpty()) {
        ShowErrorMsg(Caption(), QStringLiteral("Není vybrán žádný evidenční list. Evidenční listy se vytvářejí ve správci "
                                               "sestav mezd (Evidenční list důchodového pojištění)."));
        return;
    }
    RunGuarded([&] {
        // The XML is shown before a file is asked for, so cancelling the dialog still leaves it on
        // view.
        const QString xml = EldpXmlList(chosen);
        Memo1->setPlainText(xml);
        FileDialogRequest request;
        request.Caption = QStringLiteral("Uložit evidenční listy do souboru");
        request.Directory = PrgParam().GetExportDir();
        request.FileName = QStringLiteral("ELDP.xml");
        request.Filter = QStringLiteral("XML soubory (*.xml);;Všechny soubory (*)");
        const QString path = Dialogs().SaveFileName(request);
        if (path.isEmpty())
            return;
        QFile file(path);
        // An existing file is overwritten. Flush is tested as well as write, since buffered data
        // may fail only when it reaches the disk.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(EldpXmlBytes(xml)) < 0 || !file.flush())
            throw Exception(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, file.errorString()));
    });
}

void TfmMELDP::Button2Click()
{
    Close();
}

bool OpenFormMELDP()
{
    if (TfmMELDP *open = TfmMELDP::Instance()) {
        open->RefreshData();
        open->ActivateForm();
        return true;
    }
    // Without a main window nothing is created, and the result is false just as for a newly opened
    // window.
    if (TfmMain *main = MainForm())
        main->AddChild(TForm::Create<TfmMELDP>())->show();
    return false;
}
