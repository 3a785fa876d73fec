#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

class TdmC;

// The receivables and payables on the database form: the records of CPZ under the series of their
// agendas, kept by the accounting module's rules, with the payment state of the current record in the
// status bar.
class TfmCPZ : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmCPZ(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCPZ() override;

    QString GetReportGroupName() const override { return QStringLiteral("PohledavkyZavazky"); }
    // The payment state of the current record as the user reads it.
    QString StavUhradText() const;
    // Makes the record current; a series chosen in the tree that hides it gives way to the root.
    bool ShowDoklad(const QString &dokladS);
    // Makes one payment order from the marked records (or the current one) and shows it in the payment
    // orders window.
    void VytvoritPrikazKUhrade();

protected:
    void InitAccessEntity() override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;

private:
    void showStav();
    // The designations of the marked records in their order, else of the current one.
    QStringList markedOrCurrent();

    TdmC &m_dm;
};
