/*
 * Runs a query and lets the user pick from its rows in a read-only grid, or shows a message when
 * there are none. SelectQueryRecord shows the query itself and returns one row. SelectQueryRecords
 * first copies the rows to a work table, where several can be marked, and shows that table
 * instead. Both ways go through the one data source, so Shown and CurrentRow follow whichever
 * dataset is attached. OpenQuery has to run before ShowInWorkTable, which reads the open query and
 * the labels set on it.
 */
#include "app/dialogs/TfmRecordList.h"

#include "data/PostingRoutines.h"
#include "data/ProgramFolders.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Hourglass.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Later datasets win, as each one overwrites what the earlier gave.
void CopyLabels(TDataSet &query, const QList<const TDataSet *> &tables)
{
    // Fields are matched by name; one that a table does not have keeps its present label.
    for (const TDataSet *table : tables) {
        for (int i = 0; i < query.FieldCount(); ++i) {
            TField *field = query.Fields(i);
            const TField *source = table->FindField(field->FieldName());
            if (!source)
                continue;
            field->SetDisplayLabel(source->DisplayLabel());
            // A display format is taken over only between numeric fields, as a format for another
            // type would not suit the values.
            if (isNumericType(field->DataType()) && isNumericType(source->DataType()))
                field->SetDisplayFormat(source->DisplayFormat());
        }
    }
}

} // namespace

TfmRecordList::TfmRecordList(TDatabase &database, QWidget *parent)
    : TfmAbs(parent)
    , Q(std::make_unique<TQuery>(&database))
    , dsQ(std::make_unique<TDataSource>(Q.get()))
    , taQ(std::make_unique<TFTable>(&database))
{
    setObjectName(QStringLiteral("fmRecordList"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(ClientArea());
    // The grid and the message share one place, and OpenQuery decides which of them is seen.
    m_stack = new QStackedLayout;
    auto *stack = m_stack;
    FDBGrid1 = new TFDBGrid(ClientArea());
    FDBGrid1->setObjectName(QStringLiteral("FDBGrid1"));
    FDBGrid1->SetReadOnly(true);
    FDBGrid1->SortOnTitleClick = false;
    paMsg = new QFrame(ClientArea());
    paMsg->setObjectName(QStringLiteral("paMsg"));
    paMsg->setFrameStyle(QFrame::Panel | QFrame::Raised);
    laMsg = new QLabel(paMsg);
    laMsg->setAlignment(Qt::AlignCenter);
    auto *msg = new QVBoxLayout(paMsg);
    msg->addWidget(laMsg);
    stack->addWidget(FDBGrid1);
    stack->addWidget(paMsg);
    column->addLayout(stack, 1);

    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&Otevřít záznam"), ClientArea());
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("&Zavřít"), ClientArea());
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    column->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    FDBGrid1->installEventFilter(this);
    connect(FDBGrid1, &QAbstractItemView::doubleClicked, btOK, [this] {
        // OpenQuery hides the button when nothing was found, and a double click then does nothing.
        if (btOK->isVisible())
            btOK->click();
    });
    resize(512, 276);
}

TfmRecordList::~TfmRecordList()
{
    // The members are destroyed before the child widgets, so the grid must let go of the data
    // source while it still exists.
    FDBGrid1->SetDataSource(nullptr);
}

bool TfmRecordList::eventFilter(QObject *watched, QEvent *event)
{
    // The grid is where the user picks the row; Enter there chooses it with the default button, as in
    // any dialog, instead of moving to the next column as it does in a data window.
    if (watched == FDBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries the keypad modifier, which is masked out so that
        // both keys count as plain Enter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const auto buttons = ClientArea()->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    // Answering true keeps the key from the grid; without a usable default button
                    // it goes on as usual.
                    return true;
                }
        }
    }
    return TfmAbs::eventFilter(watched, event);
}

// Answers whether there are rows and prepares the window for either case. Without rows the
// choosing button is hidden and closing becomes the default, so the window can still be shown.
bool TfmRecordList::OpenQuery(const QString &sql, const QVariantMap &params, const QList<const TDataSet *> &tables,
                              bool openRecordMode, bool rowSelect)
{
    HourglassScope hourglass;
    btOK->setText(u'&' + (openRecordMode ? QStringLiteral("Otevřít záznam") : QStringLiteral("Vybrat")));
    btOK->setMinimumWidth(openRecordMode ? 95 : 75);
    Q->SetSQL(sql);
    // The parameters belong to the statement, so they are bound after the SQL is set and before
    // the query opens.
    for (auto it = params.begin(); it != params.end(); ++it)
        Q->ParamByName(it.key()) = it.value();
    Q->Open();
    const bool found = !Q->IsEmpty();
    if (found) {
        btOK->show();
        btOK->setDefault(true);
        btCancel->setDefault(false);
        if (rowSelect)
            FDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        CopyLabels(*Q, tables);
        FDBGrid1->SetDataSource(dsQ.get());
        FDBGrid1->setFocus();
    } else {
        laMsg->setText(QStringLiteral("Nenalezen žádný odpovídající záznam."));
        btOK->hide();
        btCancel->setDefault(true);
        btCancel->setFocus();
    }
    m_stack->setCurrentWidget(found ? static_cast<QWidget *>(FDBGrid1) : paMsg);
    return found;
}

// Copies each row of the query into the work table, which must be open, and then switches the grid
// to it. Fields are matched by name, and a work field that the query lacks gets no value here.
void TfmRecordList::ShowInWorkTable(bool showFirstField)
{
    HourglassScope hourglass;
    QStringList columns;
    // Leaving out the first field only hides its column: with three fields, fields 1 and 2 are
    // shown, yet field 0 is copied and returned with the row.
    for (int i = showFirstField ? 0 : 1; i < taQ->FieldCount(); ++i)
        columns << taQ->Fields(i)->FieldName();
    for (Q->First(); !Q->Eof(); Q->Next()) {
        taQ->Append();
        for (int i = 0; i < taQ->FieldCount(); ++i) {
            TField *target = taQ->Fields(i);
            if (const TField *source = Q->FindField(target->FieldName())) {
                target->SetValue(source->Value());
                target->SetDisplayLabel(source->DisplayLabel());
            }
        }
        PostWithoutConfirm(*taQ);
    }
    taQ->First();
    // From here on Shown answers the work table instead of the query.
    dsQ->SetDataSet(taQ.get());
    FDBGrid1->SetColumns(columns);
    FDBGrid1->SetDataSource(dsQ.get());
}

TDataSet &TfmRecordList::Shown() const
{
    return *dsQ->DataSet();
}

// The values come in field order and include fields that have no column in the grid, so callers
// can rely on positions.
QVariantList TfmRecordList::RowOf(const TDataSet &dataSet)
{
    QVariantList row;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        row << dataSet.Fields(i)->Value();
    return row;
}

QVariantList TfmRecordList::CurrentRow() const
{
    return RowOf(Shown());
}

// Walks the work table itself from one marked row to the next, as RowOf reads the current record.
// With no marks it returns an empty list.
QList<QVariantList> TfmRecordList::MarkedRows() const
{
    QList<QVariantList> rows;
    TMarkedRows &marked = taQ->MarkedRows();
    if (!marked.First())
        return rows;
    do
        rows << RowOf(*taQ);
    while (marked.Next());
    return rows;
}

// The result of OpenQuery is not needed, because the window shows its own message when there are
// no rows. The row stays empty unless the user confirms.
bool SelectQueryRecord(const QString &caption, TDatabase &database, const QString &sql, const QVariantMap &params,
                       const QList<const TDataSet *> &tables, bool openRecordMode, QVariantList &row, bool rowSelect)
{
    row.clear();
    FormPtr<TfmRecordList> form = TForm::Create<TfmRecordList>(database);
    form->SetCaption(caption);
    form->OpenQuery(sql, params, tables, openRecordMode, rowSelect);
    if (form->ShowModal() != mrOk)
        return false;
    row = form->CurrentRow();
    return true;
}

bool SelectQueryRecords(const QString &caption, TDatabase &database, const QString &sql, const QVariantMap &params,
                        const QString &workTableName, const QList<const TDataSet *> &tables, bool openRecordMode,
                        QList<QVariantList> &rows, int &count, bool rowSelect, bool showFirstField)
{
    rows.clear();
    FormPtr<TfmRecordList> form = TForm::Create<TfmRecordList>(database);
    form->SetCaption(caption);
    TFTable &work = *form->taQ;
    work.SetDatabaseName(GetRunWorkDir());
    work.SetTableName(workTableName);
    // Exclusive use is requested before opening, and the table is then emptied so that rows of an
    // earlier run do not mix with the new ones.
    work.SetExclusive(true);
    work.Open();
    work.EmptyTable();
    if (form->OpenQuery(sql, params, tables, openRecordMode, rowSelect))
        form->ShowInWorkTable(showFirstField);
    if (form->ShowModal() != mrOk)
        return false;
    rows = form->MarkedRows();
    // The count is taken before the fallback below. Three marked rows give count 3 and three rows;
    // no marks give count 0 and one row, the current one.
    count = int(rows.size());
    if (rows.isEmpty())
        rows << form->CurrentRow();
    return true;
}
