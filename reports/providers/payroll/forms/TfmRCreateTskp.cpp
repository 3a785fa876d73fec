/*
 * Shows a prepared list and turns its current row into an official form. ShowCreateTskpWindow
 * closes a window left open, creates a new one and gives it the setup, which Prepare stores and
 * shows in the grid. On a click the grid's row number indexes the master rows, Fill builds the
 * form's text from that row and its details, and m_handOver passes the text on. Grid and master
 * list must keep the same row order, or the form would be made for another row.
 */
#include "reports/providers/payroll/forms/TfmRCreateTskp.h"

#include "app/QFMain.h"
#include "data/rights/AccessControl.h"
#include "lib/util/GuardedCall.h"
#include "office/forms/TfmKTiskopisy.h"
#include "platform/ui/Hourglass.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

TfmRCreateTskp *g_createTskp = nullptr;

constexpr int kCreateTskpEntity = 5020;

} // namespace

// Returns a column's heading, and an empty result tells fillGrid to hide the column. The insurer
// list never hides a column this way: KodZP gets its label and an unlisted field its own name.
// Other kinds show the three employee fields and hide the rest.
QString TskpColumnLabel(TTskpListKind kind, const QString &field)
{
    static const QList<QPair<QString, QString>> employee{{QStringLiteral("Prac"), QStringLiteral("Pracovník")},
                                                         {QStringLiteral("KrestniJmeno"), QStringLiteral("Křestní jméno")},
                                                         {QStringLiteral("Prijmeni"), QStringLiteral("Příjmení")}};
    static const QList<QPair<QString, QString>> insurer{
        {QStringLiteral("Mesic"), QStringLiteral("Měsíc")},          {QStringLiteral("Pojistovna"), QStringLiteral("Pojišťovna")},
        {QStringLiteral("Nazev"), QStringLiteral("Název pojišťovny")}, {QStringLiteral("KodZP"), QStringLiteral("Kód zdrav. poj.")},
        {QStringLiteral("ZaklZP"), QStringLiteral("Základ")},          {QStringLiteral("Pojistne"), QStringLiteral("Pojistné")}};
    if (kind == TTskpListKind::InsurerList) {
        for (const auto &[name, label] : insurer)
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return label;
        // Every column of the insurer list shows; those without a label of their own by name.
        return field;
    }
    for (const auto &[name, label] : employee)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return label;
    // The year tells rows apart only in the year list; for the other employee kinds Rok stays
    // hidden.
    if (kind == TTskpListKind::YearList && field.compare(QStringLiteral("Rok"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Rok");
    return {};
}

TfmRCreateTskp::TfmRCreateTskp(QWidget *parent)
    : TfmAbsMdi(parent)
{
    setObjectName(QStringLiteral("fmRCreateTskp"));
    SetCaption(QStringLiteral("Vytvoření formuláře"));
    FDBGrid1 = new QTableWidget(ClientArea());
    FDBGrid1->setObjectName(QStringLiteral("FDBGrid1"));
    FDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    btnCreate = new QPushButton(QStringLiteral("&Vytvořit"), ClientArea());
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    Button2 = new QPushButton(QStringLiteral("&Zavřít"), ClientArea());
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCreate);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FDBGrid1, 1);
    layout->addLayout(buttons);
    connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The button stays disabled until fillGrid has found at least one row.
    btnCreate->setEnabled(false);
    // The target of the finished text is held as a function, so btnCreateClick does not depend on
    // where it goes.
    m_handOver = [](const QString &text) { CreateTskpFromData(text); };
    resize(560, 401);
    g_createTskp = this;
}

TfmRCreateTskp::~TfmRCreateTskp()
{
    // An old window may be destroyed after its successor has registered, and must not clear the
    // successor's pointer.
    if (g_createTskp == this)
        g_createTskp = nullptr;
}

TfmRCreateTskp *TfmRCreateTskp::Instance()
{
    return g_createTskp;
}

void TfmRCreateTskp::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kCreateTskpEntity));
}

void TfmRCreateTskp::Prepare(TTskpWindowSetup setup)
{
    // The setup is stored first because fillGrid reads it from the member.
    m_setup = std::move(setup);
    fillGrid();
}

void TfmRCreateTskp::fillGrid()
{
    const TTskpList &list = m_setup.Master;
    // clear() removes items and headings but keeps the grid's size, so both counts are set
    // afterwards.
    FDBGrid1->clear();
    FDBGrid1->setColumnCount(int(list.Columns.size()));
    FDBGrid1->setRowCount(int(list.Rows.size()));
    QStringList labels;
    QStringList shown;
    for (int c = 0; c < list.Columns.size(); ++c) {
        const QString label = TskpColumnLabel(m_setup.Kind, list.Columns.at(c));
        // Hidden columns get a heading too; skipping them would shift the later headings onto the
        // wrong columns.
        labels << (label.isEmpty() ? list.Columns.at(c) : label);
        // A field the list carries twice (the card joined to the sums) shows once.
        const bool again = shown.contains(list.Columns.at(c), Qt::CaseInsensitive);
        // Set for every column, so one hidden for an earlier list can show again. With Prac at
        // columns 0 and 5, column 0 shows and 5 is hidden, the same one that TTskpRecord::Value
        // reads.
        FDBGrid1->setColumnHidden(c, label.isEmpty() || again);
        shown << list.Columns.at(c);
    }
    FDBGrid1->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < list.Rows.size(); ++r)
        for (int c = 0; c < list.Columns.size(); ++c) {
            // A row with fewer values than columns gives blank cells at its end.
            const QVariant v = list.Rows.at(r).Values().value(c);
            QString text = v.toString();
            // Dates appear without leading zeros or time, such as 5.3.2024.
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                text = v.toDate().toString(QStringLiteral("d.M.yyyy"));
            FDBGrid1->setItem(r, c, new QTableWidgetItem(text));
        }
    // The first row becomes current so that the button has a row to work on at once.
    if (!list.Rows.isEmpty())
        FDBGrid1->setCurrentCell(0, 0);
    btnCreate->setEnabled(!list.Rows.isEmpty());
}

int TfmRCreateTskp::CurrentRow() const
{
    return FDBGrid1->currentRow();
}

void TfmRCreateTskp::SetCurrentRow(int row)
{
    FDBGrid1->setCurrentCell(row, 0);
}

void TfmRCreateTskp::btnCreateClick()
{
    const int row = CurrentRow();
    // Without a valid row or a Fill function the click does nothing; calling an empty
    // std::function would throw.
    if (row < 0 || row >= m_setup.Master.Rows.size() || !m_setup.Fill)
        return;
    RunGuarded([&] {
        const TTskpRecord &master = m_setup.Master.Rows.at(row);
        QString text;
        {
            // The inner block ends the hourglass before the text is handed over, so it covers only
            // the gathering of details and the filling.
            HourglassScope hourglass;
            // Kinds other than MasterDetail pass Fill an empty list.
            const QList<TTskpRecord> details = m_setup.Kind == TTskpListKind::MasterDetail
                                                   ? TskpDetails(m_setup.Detail, m_setup.DetailLink, master)
                                                   : QList<TTskpRecord>();
            // Fill throws when the form cannot be filled, and then nothing is handed over.
            text = m_setup.Fill(master, details);
        }
        m_handOver(text);
    });
}

void TfmRCreateTskp::Button2Click()
{
    Close();
}

void TfmRCreateTskp::OnFirmaChanged()
{
    // The rows belong to the company that was open before, and the window holds no query to read
    // them again.
    Close();
}

bool ShowCreateTskpWindow(TTskpWindowSetup setup)
{
    // Noted before the old window closes, since closing it can reset the instance.
    const bool wasOpen = TfmRCreateTskp::Instance() != nullptr;
    if (TfmRCreateTskp *old = TfmRCreateTskp::Instance())
        old->Close();
    TfmMain *main = MainForm();
    // By now an old window has been closed, so the result still reports it although no new one
    // opens.
    if (!main)
        return wasOpen;
    TfmRCreateTskp *window = main->AddChild(TForm::Create<TfmRCreateTskp>());
    // The grid is filled before the window shows; the setup is moved and must not be used after
    // this.
    window->Prepare(std::move(setup));
    window->show();
    return wasOpen;
}
