#include "app/update/TfmDefGr.h"

#include "data/update/DefGroupSelection.h"
#include "data/update/UpdateLists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmDefGr::TfmDefGr(TDefGroupSelection &groups, QWidget *parent)
    : TfmAbs(parent)
    , m_groups(groups)
{
    setObjectName(QStringLiteral("fmDefGr"));
    SetCaption(QStringLiteral("Skupiny formulářů"));
    auto *layout = new QVBoxLayout(ClientArea());
    grDefGr = new QTableWidget(0, 2, ClientArea());
    grDefGr->setObjectName(QStringLiteral("grDefGr"));
    grDefGr->setHorizontalHeaderLabels({QStringLiteral("Skupina"), QStringLiteral("Používat")});
    grDefGr->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grDefGr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grDefGr->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grDefGr);
    auto *buttons = new QHBoxLayout;
    btnFormOzn = new QPushButton(QStringLiteral("Označit vše"), ClientArea());
    btnFormZrus = new QPushButton(QStringLiteral("Zrušit vše"), ClientArea());
    bibOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    bibOK->setDefault(true);
    buttons->addWidget(btnFormOzn);
    buttons->addWidget(btnFormZrus);
    buttons->addStretch();
    buttons->addWidget(bibOK);
    layout->addLayout(buttons);
    connect(btnFormOzn, &QPushButton::clicked, this, [this] { MarkAll(true); });
    connect(btnFormZrus, &QPushButton::clicked, this, [this] { MarkAll(false); });
    connect(bibOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    // Only the use of a group changes: a click on its box.
    connect(grDefGr, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1 && item->row() < m_groups.Table.Rows.size())
            m_groups.Table.Rows[item->row()][GroupCol::Select] = item->checkState() == Qt::Checked;
    });
    resize(360, 320);
    Fill();
}

TfmDefGr::~TfmDefGr() = default;

void TfmDefGr::Fill()
{
    const QSignalBlocker blocker(grDefGr);
    const int current = grDefGr->currentRow();
    grDefGr->setRowCount(int(m_groups.Table.Rows.size()));
    for (int r = 0; r < grDefGr->rowCount(); ++r) {
        const ListRow &row = m_groups.Table.Rows.at(r);
        grDefGr->setItem(r, 0, new QTableWidgetItem(ListText(row.value(GroupCol::Group))));
        auto *use = new QTableWidgetItem;
        use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        const QVariant select = row.value(GroupCol::Select);
        use->setCheckState(select.isNull() || select.toBool() ? Qt::Checked : Qt::Unchecked);
        grDefGr->setItem(r, 1, use);
    }
    if (current >= 0 && current < grDefGr->rowCount())
        grDefGr->setCurrentCell(current, 0);
}

void TfmDefGr::MarkAll(bool select)
{
    m_groups.MarkAll(select);
    Fill();
}

void ShowDefGroupsDialog(TDefGroupSelection &groups, const QString &cfgFile)
{
    {
        auto dialog = TForm::Create<TfmDefGr>(groups);
        dialog->ShowModal();
    }
    groups.Save(cfgFile);
}
