#include "ledger/settings/TfmFirmaCodeListPage.h"

#include <QLabel>
#include <QVBoxLayout>

TfmFirmaCodeListPage::TfmFirmaCodeListPage(QWidget *parent)
    : TfmFirmaTablesPage(parent)
    , m_layout(new QVBoxLayout(PageContent()))
{}

TCodeListBlock &TfmFirmaCodeListPage::AddCodeList(const QString &name, const QString &caption, TFTable *table,
                                                  TDataSource *source, std::initializer_list<const char *> columns,
                                                  const QString &listForm, int entity, bool showErrors)
{
    m_blocks.append(NewCodeListBlock(PageContent(), name, caption, source, columns, listForm, entity));
    m_names.append(name);
    m_layout->addWidget(m_blocks.last().Box, 1);
    AddPageTable(table, true, listForm, showErrors);
    return m_blocks.last();
}

QLabel *TfmFirmaCodeListPage::AddText(const QString &text)
{
    auto *label = new QLabel(text, PageContent());
    label->setWordWrap(true);
    m_layout->addWidget(label);
    return label;
}

TCodeListBlock *TfmFirmaCodeListPage::Block(const QString &name) const
{
    const qsizetype index = m_names.indexOf(name);
    return index < 0 ? nullptr : const_cast<TCodeListBlock *>(&m_blocks.at(index));
}

void TfmFirmaCodeListPage::ApplyFormAccess()
{
    TfmFirmaTablesPage::ApplyFormAccess();
    for (TCodeListBlock &block : m_blocks)
        ApplyCodeListAccess(block);
}
