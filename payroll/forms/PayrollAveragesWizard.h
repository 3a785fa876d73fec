#pragma once

#include "payroll/forms/PayrollPeriodWizard.h"
#include "payroll/periods/PeriodAverages.h"

#include "platform/db/TField.h"

#include <memory>
#include <vector>

class QAction;
class TDataSource;
class TFDBGrid;
class TFTable;

// The wizards that compute a new average per employee: the result is a work table of this run's work
// folder, made anew for each calculation and dropped with the window, shown read-only on page "Vyber",
// where F8 marks rows. Finishing writes the new averages of the marked rows, or of all when none is
// marked, into the cards; a row without a new average leaves the card's as it is.
class TfmMPrumeryPruv : public TfmMObdobiPruv
{
    Q_OBJECT
public:
    TfmMPrumeryPruv(TdmM &dm, const QString &caption, int accessEntity, const QString &workTable,
                    const QString &newField, QWidget *parent = nullptr);
    ~TfmMPrumeryPruv() override;

    // The work table while a result is shown; null otherwise.
    TFTable *WorkTable() const { return m_work.get(); }
    // "Opis podkladů": the grid's rows as an automatic report in preview.
    void miOpisClick();

    TFDBGrid *dbgZamest = nullptr;
    QAction *miOpis = nullptr;

protected:
    struct TWorkColumn
    {
        const char *Name;
        const char *Label;
        TFieldType Type;
        int Size = 0; // 0 with a string type: the size of the employee card's field of the name
    };
    // The work table made anew with the columns, open and empty.
    void CreateWorkTable(const std::vector<TWorkColumn> &columns);
    bool HasResult() const override;
    void ClearResult() override;
    bool Finish() override;
    void OnPruvDestroy() override;
    // Writes the chosen averages and the processed period's end (EAbort after a refusal already shown).
    virtual void Zapis(const std::vector<TNovyPrumer> &nove) = 0;

private:
    // The averages of the marked rows, or of all rows, in the table's order; rows without one are left out.
    std::vector<TNovyPrumer> chosen();

    QString m_workTable;
    QString m_newField;
    std::unique_ptr<TFTable> m_work;
    std::unique_ptr<TDataSource> m_source;
};
