#pragma once

#include "ledger/settings/FirmaPageControls.h"
#include "ledger/settings/TfmFirmaTablesPage.h"

#include <QList>

class QLabel;
class QVBoxLayout;

// A page that shows code lists of the company in grids, so that they can be prepared while the company
// is set up, with the options of the company record that belong to them. The grids stay editable (the
// lists keep their own rights); a list the user may not see is hidden with its button.
class TfmFirmaCodeListPage : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmFirmaCodeListPage(QWidget *parent = nullptr);

    void ApplyFormAccess() override;

    // The block of a list by the name it was added under.
    TCodeListBlock *Block(const QString &name) const;

protected:
    QVBoxLayout *PageLayout() const { return m_layout; }
    // Adds a list's block to the page and its table to the page's tables; a list whose rules explain a
    // refused row themselves shows no error of its own (showErrors false).
    TCodeListBlock &AddCodeList(const QString &name, const QString &caption, TFTable *table, TDataSource *source,
                                std::initializer_list<const char *> columns, const QString &listForm, int entity,
                                bool showErrors = true);
    QLabel *AddText(const QString &text);

private:
    QVBoxLayout *m_layout;
    QList<TCodeListBlock> m_blocks;
    QStringList m_names;
};
