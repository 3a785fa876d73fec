#include "ledger/forms/EditorRows.h"

#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

TEditorRows::TEditorRows(QWidget *group, TDataSource *source)
    : m_group(group)
    , m_source(source)
    , m_layout(new QGridLayout(group))
{
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->setHorizontalSpacing(4);
    m_layout->setVerticalSpacing(2);
    m_layout->setAlignment(Qt::AlignTop);
}

// An edit bound to the field, or none when the dataset has no such field (it differs by kind of books).
TFDBEdit *TEditorRows::boundEdit(QWidget *parent, const char *name, const char *fieldName)
{
    const QString field = QString::fromLatin1(fieldName);
    if (!m_source->DataSet()->FindField(field))
        return nullptr;
    auto *edit = new TFDBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDataSource(m_source);
    edit->SetDataField(field);
    return edit;
}

// The row's caption in the first column, its accelerator leading to the row's first control.
void TEditorRows::addCaption(const QString &caption, const QList<QWidget *> &controls)
{
    auto *label = new TFLabel(m_group);
    label->SetCaption(caption);
    if (!controls.isEmpty())
        label->setBuddy(controls.first());
    m_layout->addWidget(label, m_row, 0);
}

QList<QWidget *> TEditorRows::Row(const QString &caption,
                                  std::initializer_list<std::pair<const char *, const char *>> fields)
{
    QList<QWidget *> controls;
    auto *row = new QWidget(m_group);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(3);
    for (const auto &[name, fieldName] : fields) {
        TFDBEdit *edit = boundEdit(row, name, fieldName);
        if (!edit)
            continue;
        edit->setMinimumWidth(
            MinimumEditWidth(*m_source->DataSet()->FindField(fieldName), edit->fontMetrics()));
        rowLayout->addWidget(edit);
        controls << edit;
    }
    addCaption(caption, controls);
    m_layout->addWidget(row, m_row, 1, 1, -1);
    ++m_row;
    return controls;
}

void TEditorRows::Headings(const QStringList &captions)
{
    int column = 1;
    for (const QString &caption : captions) {
        auto *label = new TFLabel(m_group);
        label->SetCaption(caption);
        label->setAlignment(Qt::AlignCenter);
        m_layout->addWidget(label, m_row, column++);
    }
    ++m_row;
}

QList<QWidget *> TEditorRows::Cells(const QString &caption,
                                    std::initializer_list<std::pair<const char *, const char *>> fields)
{
    QList<QWidget *> controls;
    int column = 1;
    for (const auto &[name, fieldName] : fields) {
        TFDBEdit *edit = boundEdit(m_group, name, fieldName);
        if (!edit)
            continue;
        m_layout->addWidget(edit, m_row, column++);
        controls << edit;
    }
    addCaption(caption, controls);
    ++m_row;
    return controls;
}

TFDBCheckBox *TEditorRows::Check(const char *name, const QString &caption, const char *field)
{
    auto *box = new TFDBCheckBox(m_group);
    box->setObjectName(QString::fromLatin1(name));
    box->setText(caption);
    box->SetDataSource(m_source);
    box->SetDataField(QString::fromLatin1(field));
    m_layout->addWidget(box, m_row++, 1, 1, -1);
    return box;
}

void TEditorRows::Add(QWidget *widget)
{
    m_layout->addWidget(widget, m_row++, 0, 1, 2);
}

int MinimumEditWidth(const TField &field, const QFontMetrics &metrics)
{
    // A code or a short name shows whole; a longer text shows its beginning and scrolls.
    QString sample;
    switch (field.DataType()) {
    case ftDate:
        sample = QStringLiteral("88.88.8888");
        break;
    case ftString:
        sample = QString(std::min(field.DisplayWidth(), 12), QLatin1Char('n'));
        break;
    case ftSmallint:
    case ftInteger:
        sample = QStringLiteral("88888");
        break;
    default:
        sample = QStringLiteral("888 888,88");
    }
    return metrics.horizontalAdvance(sample) + 10;
}

QGroupBox *EditorGroup(QWidget *parent, const QString &title, const char *name)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

TStandardPage AddStandardPage(QWidget *detailPanel)
{
    auto *panels = new QVBoxLayout(detailPanel);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    auto *page = new QWidget(detailPanel);
    page->setObjectName(QStringLiteral("paStandard"));
    panels->addWidget(page);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    return {page, row};
}
