/*
 * Two dialogs for choosing a tax form from a tree, on a common base that owns the tree, the
 * buttons and the keyboard and mouse handling. The new-form chooser stores a pointer to the type
 * in each leaf and returns it. The copy chooser stores only a year in each node and works out the
 * source's counterpart in that year when asked. The trees do not own the types, so these must
 * outlive the dialog, and both Fill methods expect types of one year to stand together in the
 * list.
 */
#include "office/forms/TaxFormChoosers.h"

#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpType.h"

#include "app/QFMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTskpRole = Qt::UserRole + 1; // the type of a leaf
constexpr int kRokRole = Qt::UserRole + 2;  // the year of a year node of the copy chooser

// The source's counterpart in the year among the types; null when it has none there.
const TTskp *counterpartIn(const QList<const TTskp *> &types, const TTskp &source, int year)
{
    // Two steps can fail: the year may have no counterpart code, or the code may be absent from
    // the types offered. Both give null.
    const std::optional<int> code = TskpYearCounterpartCode(source.Tskp, source.RokZdanovaciObdobi, year);
    if (!code)
        return nullptr;
    for (const TTskp *tskp : types)
        if (tskp->Tskp == *code)
            return tskp;
    return nullptr;
}

const TTskp *tskpOf(const QTreeWidgetItem *item)
{
    // A node without the role, such as a year or a group, yields an empty variant and so null. The
    // cast must mirror the const void pointer stored in TfmKVyberNovy::Fill.
    return item ? static_cast<const TTskp *>(item->data(0, kTskpRole).value<const void *>()) : nullptr;
}

} // namespace

TfmKAbsVyber::TfmKAbsVyber(QWidget *parent)
    : TfmAbsDialog(parent)
{
    QWidget *area = ClientArea();
    // Kept as a member because the copy chooser inserts its own widgets into this column; it
    // relies on the buttons being the last item.
    m_column = new QVBoxLayout(area);
    laVyberte = new QLabel(QStringLiteral("&Vyberte"), area);
    m_column->addWidget(laVyberte);
    twTskp = new QTreeWidget(area);
    twTskp->setObjectName(QStringLiteral("twTskp"));
    twTskp->setHeaderHidden(true);
    twTskp->setRootIsDecorated(false);
    twTskp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twTskp->setToolTip(QStringLiteral("Seznam připravených tiskopisů"));
    laVyberte->setBuddy(twTskp);
    m_column->addWidget(twTskp, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), area);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Vytvoří nový tiskopis"));
    btOK->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"), area);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setToolTip(QStringLiteral("Ukončí formulář"));
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    m_column->addLayout(buttons);
    DefaultButton = btOK;
    CancelButton = btStorno;
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // OK only for a leaf; until the first change it stays as it is
    connect(twTskp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        btOK->setEnabled(item && item->childCount() == 0);
        if (TfmMain *main = MainForm())
            main->SetStatusText(item ? item->text(0) : QString());
    });
    connect(twTskp, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A double click goes through the OK button, so it ends the dialog by the same path and
        // only while the button is enabled.
        if (item && item->childCount() == 0 && btOK->isEnabled())
            btOK->click();
    });
    resize(360, 380);
}

// Places the dialog 10 pixels below the button's lower edge, in screen coordinates; without a
// visible button it is centred over the main form.
void TfmKAbsVyber::PlaceUnder(const QWidget *button)
{
    if (!button || !button->isVisible()) {
        CenterOverMainForm();
        return;
    }
    move(button->mapToGlobal(QPoint(0, button->height() + 10)));
}

void TfmKAbsVyber::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Enter on a node with children opens or closes it and goes no further
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier && twTskp->hasFocus()) {
        if (QTreeWidgetItem *item = twTskp->currentItem(); item && item->childCount() > 0) {
            item->setExpanded(!item->isExpanded());
            // The key is cleared through the reference so that Enter is not also taken as a press
            // of the default OK button.
            key = 0;
            return;
        }
    }
    TfmAbsDialog::OnKeyDown(key, shift);
}

TfmKVyberNovy::TfmKVyberNovy(QWidget *parent)
    : TfmKAbsVyber(parent)
{
    setObjectName(QStringLiteral("fmKVyberNovy"));
    SetCaption(QStringLiteral("Pořízení nového tiskopisu"));
    laVyberte->setText(QStringLiteral("&Vyberte tiskopis"));
    btOK->setText(QStringLiteral("&Další >>"));
    twTskp->setRootIsDecorated(true);
}

// Builds year, group and leaf in a single pass, opening a new node whenever the year or the group
// differs from the previous type's. Types 2002/A, 2002/A, 2002/B and 2003 without a group give Rok
// 2002 with A (two leaves) and B (one), then Rok 2003 with its leaf directly under it. A year that
// came back later in the list would get a second node.
void TfmKVyberNovy::Fill(const QList<const TTskp *> &types)
{
    twTskp->clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon leafIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem *year = nullptr;
    QTreeWidgetItem *group = nullptr;
    int lastYear = 0;
    QString lastGroup;
    for (const TTskp *tskp : types) {
        if (!year || tskp->RokZdanovaciObdobi != lastYear) {
            year = new QTreeWidgetItem(twTskp, {QStringLiteral("Rok %1").arg(tskp->RokZdanovaciObdobi)});
            year->setIcon(0, folder);
            // The group of the previous year must be dropped, or a type without a group would be
            // hung under the old year.
            group = nullptr;
            if (!tskp->Skupina.isEmpty()) {
                group = new QTreeWidgetItem(year, {tskp->Skupina});
                group->setIcon(0, folder);
            }
            lastYear = tskp->RokZdanovaciObdobi;
            lastGroup = tskp->Skupina;
        } else if (tskp->Skupina != lastGroup) {
            group = new QTreeWidgetItem(year, {tskp->Skupina});
            group->setIcon(0, folder);
            lastGroup = tskp->Skupina;
        }
        auto *leaf = new QTreeWidgetItem(group ? group : year, {tskp->NazevVeStromu});
        leaf->setIcon(0, leafIcon);
        leaf->setData(0, kTskpRole, QVariant::fromValue(static_cast<const void *>(tskp)));
    }
    // the year most forms are made for opens with its first entry
    for (int i = 0; i < twTskp->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = twTskp->topLevelItem(i);
        if (!node->text(0).startsWith(QLatin1String("Rok 2002")))
            continue;
        // The node is expanded before itemBelow is asked, because that returns the next visible
        // item: in a collapsed year it would be the following year, not the first entry.
        node->setExpanded(true);
        if (QTreeWidgetItem *next = twTskp->itemBelow(node))
            twTskp->setCurrentItem(next);
        break;
    }
}

const TTskp *TfmKVyberNovy::SelectedTskp() const
{
    const QTreeWidgetItem *item = twTskp->currentItem();
    // A year or group node gives null, so callers get a type only from a leaf.
    return item && item->childCount() == 0 ? tskpOf(item) : nullptr;
}

TfmKVyberRokKopie::TfmKVyberRokKopie(QWidget *parent)
    : TfmKAbsVyber(parent)
{
    setObjectName(QStringLiteral("fmKVyberRokKopie"));
    SetCaption(QStringLiteral("Vytvořit kopii"));
    laVyberte->hide();
    btOK->setToolTip(QStringLiteral("Vytvoří kopii tiskopisu"));
    twTskp->setToolTip(QStringLiteral("Seznam roků ve kterých lze vytvořit kopii tiskopisu."));
    QWidget *area = ClientArea();
    auto *period = new QLabel(QStringLiteral("&Vyberte období"), area);
    period->setBuddy(twTskp);
    // Takes the top place in the column, where the hidden label of the base stood, and has the
    // tree as its buddy.
    m_column->insertWidget(0, period);
    auto *pozn = new QLabel(QStringLiteral("Poznámka"), area);
    fePozn = new QLineEdit(area);
    fePozn->setObjectName(QStringLiteral("fePozn"));
    fePozn->setMaxLength(30);
    pozn->setBuddy(fePozn);
    // Position count() - 1 is just before the row of buttons. With four items the label goes in at
    // 3; the count is then 5, so the edit goes in at 4, between the label and the buttons.
    m_column->insertWidget(m_column->count() - 1, pozn);
    m_column->insertWidget(m_column->count() - 1, fePozn);
    // the years have no children: collapsing does nothing
    resize(300, 320);
}

// Offers each year in which the source has a counterpart, and preselects the source's own year if
// it is among them. The list and the source are kept because SelectedTskp searches them again.
void TfmKVyberRokKopie::Fill(const QList<const TTskp *> &types, const TTskp *source, const QString &note)
{
    twTskp->clear();
    m_types = types;
    m_source = source;
    // The note is cut to the 30 characters the edit accepts, and is set even without a source; the
    // tree then stays empty.
    fePozn->setText(note.left(fePozn->maxLength()));
    if (!source)
        return;
    const QIcon leafIcon = style()->standardIcon(QStyle::SP_FileIcon);
    int lastYear = 0;
    bool first = true;
    for (const TTskp *tskp : types) {
        const int year = tskp->RokZdanovaciObdobi;
        // Only neighbouring types are compared, so one year is handled once as long as its types
        // stand together. The flag lets the first type through whatever its year.
        if (!first && year == lastYear)
            continue;
        first = false;
        // Remembered before the search, so a year without a counterpart is not searched again for
        // its other types: with 2002, 2002, 2003 and a counterpart only in 2003, the second 2002
        // is skipped and a single node Rok2003 appears.
        lastYear = year;
        if (!counterpartIn(types, *source, year))
            continue;
        auto *node = new QTreeWidgetItem(twTskp, {QStringLiteral("Rok%1").arg(year)});
        node->setIcon(0, leafIcon);
        node->setData(0, kRokRole, year);
        if (year == source->RokZdanovaciObdobi)
            twTskp->setCurrentItem(node);
    }
}

const TTskp *TfmKVyberRokKopie::SelectedTskp() const
{
    const QTreeWidgetItem *item = twTskp->currentItem();
    // Null when no year is selected or Fill had no source; otherwise the type is found by the same
    // search that let the year into the tree.
    return item && m_source ? counterpartIn(m_types, *m_source, item->data(0, kRokRole).toInt()) : nullptr;
}

QString TfmKVyberRokKopie::Note() const
{
    return fePozn->text();
}
