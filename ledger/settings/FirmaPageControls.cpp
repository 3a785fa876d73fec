#include "ledger/settings/FirmaPageControls.h"

#include "app/AgendaRegistry.h"
#include "data/AgendaForms.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FLabel.h"
#include "lib/util/GuardedCall.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

TFDBEdit *AddFieldEdit(QGridLayout &grid, int row, int column, const QString &caption, const QString &field,
                       TDataSource *source)
{
    QWidget *parent = grid.parentWidget();
    auto *edit = new TFDBEdit(parent);
    edit->setObjectName(QStringLiteral("fe") + field);
    edit->SetDataField(field);
    edit->SetDataSource(source);
    auto *label = new TFLabel(parent);
    label->SetCaption(caption);
    label->setBuddy(edit);
    grid.addWidget(label, row, column * 2);
    grid.addWidget(edit, row, column * 2 + 1);
    return edit;
}

TFDBCheckBox *NewFieldCheck(QWidget *parent, const QString &caption, const QString &field, TDataSource *source)
{
    auto *check = new TFDBCheckBox(parent);
    check->setObjectName(QStringLiteral("fcb") + field);
    check->setText(caption);
    check->SetDataField(field);
    check->SetDataSource(source);
    return check;
}

TFDBRadioGroup *NewFieldRadio(QWidget *parent, const QString &title, const QStringList &items,
                              const QStringList &values, const QString &field, TDataSource *source)
{
    auto *radio = new TFDBRadioGroup(parent);
    radio->setObjectName(QStringLiteral("rbg") + field);
    radio->setTitle(title);
    radio->SetItems(items);
    radio->SetValues(values);
    radio->SetDataField(field);
    radio->SetDataSource(source);
    return radio;
}

namespace {

// The widest a code list's column is made, in digits: a name of thirty letters.
constexpr int kWidestCodeListColumn = 30;

} // namespace

TCodeListBlock NewCodeListBlock(QWidget *parent, const QString &name, const QString &caption, TDataSource *source,
                                std::initializer_list<const char *> columns, const QString &listForm, int entity)
{
    TCodeListBlock block;
    block.Entity = entity;
    block.ListForm = listForm;
    block.Box = new QWidget(parent);
    auto *layout = new QGridLayout(block.Box);
    layout->setContentsMargins(0, 0, 0, 0);
    block.Grid = new TFDBGrid(block.Box);
    block.Grid->setObjectName(QStringLiteral("fdbg") + name);
    block.Grid->SetDataSource(source);
    // A column is as wide as its field's values, so that a series or agenda name shows whole; a long text
    // (a formula, a note) no wider than a name, the rest is read in the list's own window.
    TDataSet *dataSet = source ? source->DataSet() : nullptr;
    const int widest = block.Grid->fontMetrics().horizontalAdvance(u'0') * kWidestCodeListColumn + 4;
    TGridColumns &gridColumns = block.Grid->Columns();
    gridColumns.BeginUpdate();
    for (const char *column : columns) {
        const TField *field = dataSet ? dataSet->FindField(QLatin1String(column)) : nullptr;
        gridColumns.Add(QString::fromLatin1(column), {},
                        field ? std::min(block.Grid->DefaultColumnWidth(*field), widest) : 64);
    }
    gridColumns.EndUpdate();
    block.Label = new QLabel(caption, block.Box);
    block.Label->setObjectName(QStringLiteral("la") + name);
    block.Label->setBuddy(block.Grid);
    block.Button = new QToolButton(block.Box);
    block.Button->setObjectName(QStringLiteral("sbt") + name);
    block.Button->setText(QStringLiteral("..."));
    block.Button->setToolTip(QStringLiteral("Otevře seznam v samostatném okně"));
    QObject::connect(block.Button, &QToolButton::clicked, block.Button,
                     [listForm] { RunGuarded([&listForm] { OpenAgenda(listForm); }); });
    layout->addWidget(block.Label, 0, 0);
    layout->addWidget(block.Button, 0, 1, Qt::AlignRight);
    layout->addWidget(block.Grid, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    return block;
}

void ApplyCodeListAccess(TCodeListBlock &block)
{
    const bool shown = block.Entity == 0 || !CurrentUser().HasRight(block.Entity, rlNoAccess);
    for (QWidget *w : std::initializer_list<QWidget *>{block.Grid, block.Label, block.Button})
        w->setVisible(shown);
    block.Grid->SetReadOnly(false);
    block.Label->setEnabled(true);
    block.Button->setEnabled(IsAgendaRegistered(block.ListForm));
}

bool IsListFormOpen(const QString &listForm)
{
    bool activated = false;
    bool known = false;
    return GetAgendaForm(listForm, activated, false, known) != nullptr;
}
