#include "app/dataforms/FilterBoxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

enum Column
{
    cField,
    cOperator,
    cValue1,
    cValue2,
    cJoin,
    cCount
};

} // namespace

TFilterBoxEdit::TFilterBoxEdit(QWidget *parent)
    : QTableWidget(0, cCount, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Údaj"), QStringLiteral("Podmínka"), QStringLiteral("Hodnota"),
                               QStringLiteral("Hodnota 2"), QString()});
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(cField, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    addRow();
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row == rowCount() - 1)
            AddCondition();
    });
}

void TFilterBoxEdit::addRow()
{
    insertRow(rowCount());
    auto *item = new QTableWidgetItem(AddText);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setForeground(palette().color(QPalette::PlaceholderText));
    setItem(rowCount() - 1, cField, item);
    setSpan(rowCount() - 1, cField, 1, cCount);
}

void TFilterBoxEdit::SetFields(const QList<TFilterField> &fields)
{
    const TFilterBox box = Box();
    m_fields = fields;
    SetBox(box);
}

void TFilterBoxEdit::changed()
{
    if (!m_loading)
        Q_EMIT conditionsChanged();
}

void TFilterBoxEdit::fillOperators(int row, const QString &field, const QString &selected)
{
    auto *combo = qobject_cast<QComboBox *>(cellWidget(row, cOperator));
    const QSignalBlocker block(combo);
    combo->clear();
    for (const TFilterField &f : std::as_const(m_fields))
        if (f.Name == field)
            for (const TFilterTemplate *t : FilterTemplatesFor(f.Kind))
                combo->addItem(t->Caption);
    combo->setCurrentIndex(std::max(0, combo->findText(selected)));
    const TFilterTemplate *t = FindFilterTemplate(combo->currentText());
    cellWidget(row, cValue1)->setEnabled(t && t->Values >= 1);
    cellWidget(row, cValue2)->setEnabled(t && t->Values >= 2);
}

void TFilterBoxEdit::setRow(int row, const TFilterCondition &c)
{
    auto *field = new QWidget(this);
    auto *check = new QCheckBox(field);
    check->setObjectName(QStringLiteral("check"));
    check->setChecked(c.Checked);
    auto *fieldCombo = new QComboBox(field);
    fieldCombo->setObjectName(QStringLiteral("field"));
    for (const TFilterField &f : std::as_const(m_fields))
        fieldCombo->addItem(f.Label.isEmpty() ? f.Name : f.Label, f.Name);
    fieldCombo->setCurrentIndex(std::max(0, fieldCombo->findData(c.Field)));
    auto *layout = new QHBoxLayout(field);
    layout->setContentsMargins(4 + 16 * c.Level, 0, 0, 0);
    layout->addWidget(check);
    layout->addWidget(fieldCombo, 1);
    setCellWidget(row, cField, field);
    auto *op = new QComboBox(this);
    setCellWidget(row, cOperator, op);
    auto *v1 = new QLineEdit(c.Value1, this);
    auto *v2 = new QLineEdit(c.Value2, this);
    setCellWidget(row, cValue1, v1);
    setCellWidget(row, cValue2, v2);
    auto *join = new QComboBox(this);
    join->addItems({QStringLiteral("a"), QStringLiteral("nebo")});
    join->setCurrentIndex(c.Or ? 1 : 0);
    setCellWidget(row, cJoin, join);
    m_levels.insert(row, c.Level);
    fillOperators(row, fieldCombo->currentData().toString(), c.Template);
    connect(check, &QCheckBox::toggled, this, &TFilterBoxEdit::changed);
    connect(fieldCombo, &QComboBox::currentIndexChanged, this, [this, field, op] {
        const int r = indexAt(field->pos()).row();
        fillOperators(
            r,
            qobject_cast<QComboBox *>(field->findChild<QComboBox *>(QStringLiteral("field")))->currentData().toString(),
            op->currentText());
        changed();
    });
    connect(op, &QComboBox::currentIndexChanged, this, [this, op] {
        const int r = indexAt(op->pos()).row();
        const TFilterTemplate *t = FindFilterTemplate(op->currentText());
        cellWidget(r, cValue1)->setEnabled(t && t->Values >= 1);
        cellWidget(r, cValue2)->setEnabled(t && t->Values >= 2);
        changed();
    });
    connect(v1, &QLineEdit::textChanged, this, &TFilterBoxEdit::changed);
    connect(v2, &QLineEdit::textChanged, this, &TFilterBoxEdit::changed);
    connect(join, &QComboBox::currentIndexChanged, this, &TFilterBoxEdit::changed);
}

TFilterCondition TFilterBoxEdit::condition(int row) const
{
    TFilterCondition c;
    QWidget *field = cellWidget(row, cField);
    c.Checked = field->findChild<QCheckBox *>(QStringLiteral("check"))->isChecked();
    c.Field = field->findChild<QComboBox *>(QStringLiteral("field"))->currentData().toString();
    const auto *op = qobject_cast<QComboBox *>(cellWidget(row, cOperator));
    c.Template = op->currentText();
    const TFilterTemplate *t = FindFilterTemplate(c.Template);
    if (t && t->Values >= 1)
        c.Value1 = qobject_cast<QLineEdit *>(cellWidget(row, cValue1))->text();
    if (t && t->Values >= 2)
        c.Value2 = qobject_cast<QLineEdit *>(cellWidget(row, cValue2))->text();
    c.Or = qobject_cast<QComboBox *>(cellWidget(row, cJoin))->currentIndex() == 1;
    c.Level = m_levels.value(row);
    return c;
}

TFilterBox TFilterBoxEdit::Box() const
{
    TFilterBox box(m_fields);
    for (int row = 0; row < ConditionCount(); ++row)
        box.Conditions.append(condition(row));
    return box;
}

void TFilterBoxEdit::SetBox(const TFilterBox &box)
{
    m_loading = true;
    while (ConditionCount() > 0)
        removeRow(0);
    m_levels.clear();
    for (const TFilterCondition &c : box.Conditions) {
        const int row = ConditionCount();
        insertRow(row);
        setRow(row, c);
    }
    m_loading = false;
    changed();
}

void TFilterBoxEdit::LoadFromText(const QString &text)
{
    TFilterBox box(m_fields);
    box.LoadFromText(text);
    SetBox(box);
}

void TFilterBoxEdit::AddCondition(const TFilterCondition &condition)
{
    if (m_fields.isEmpty())
        return;
    TFilterCondition c = condition;
    if (c.Field.isEmpty())
        c.Field = m_fields.first().Name;
    const int row = ConditionCount();
    insertRow(row);
    setRow(row, c);
    selectRow(row);
    changed();
}

void TFilterBoxEdit::DeleteCondition(int row)
{
    if (row < 0 || row >= ConditionCount())
        return;
    removeRow(row);
    m_levels.removeAt(row);
    changed();
}

void TFilterBoxEdit::Indent(int row, int delta)
{
    if (row < 0 || row >= ConditionCount())
        return;
    TFilterCondition c = condition(row);
    c.Level = std::max(0, c.Level + delta);
    removeRow(row);
    m_levels.removeAt(row);
    insertRow(row);
    setRow(row, c);
    selectRow(row);
    changed();
}

void TFilterBoxEdit::UncheckAll()
{
    for (int row = 0; row < ConditionCount(); ++row)
        cellWidget(row, cField)->findChild<QCheckBox *>(QStringLiteral("check"))->setChecked(false);
}

void TFilterBoxEdit::ClearConditions()
{
    SetBox(TFilterBox(m_fields));
}

void TFilterBoxEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert) {
        AddCondition();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        DeleteCondition(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}
