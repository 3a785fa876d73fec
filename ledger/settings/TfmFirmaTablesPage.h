#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

#include <QList>
#include <QString>

// A page that edits its settings only through data-aware controls over its tables. A pending edit of a
// list counts as a change of the page only while the list's own window is not open (that window then
// owns the edit).
class TfmFirmaTablesPage : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmFirmaTablesPage(QWidget *parent = nullptr);

    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;

protected:
    struct TTableEntry
    {
        TFTable *Table = nullptr;
        bool List = false; // a list is posted without the confirmation question
        QString ListForm;  // the list's own window, if it has one
        bool ShowErrors = true;
    };
    // The tables in the order they are saved.
    void AddPageTable(TFTable *table, bool list, const QString &listForm = QString(), bool showErrors = true);
    // Replaces the tables by lists in the given order.
    void ResetPageTables(std::initializer_list<TFTable *> lists);
    const QList<TTableEntry> &PageTables() const { return m_tables; }

private:
    QList<TTableEntry> m_tables;
};
