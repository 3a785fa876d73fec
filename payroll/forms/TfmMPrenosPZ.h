/*
 * Declares two wizards that fill in the same set of base class hooks: the checks of the period,
 * the building and writing of the batch, and its labels. Each carries its rows from createBatch to
 * writeBatch in a member of its own.
 */
#pragma once

#include "payroll/forms/TfmMMzdyPrenos.h"
#include "payroll/transfer/IDTransfer.h"
#include "payroll/transfer/PZTransfer.h"

// The wizard that transfers a period's wages to receivables and payables.
class TfmMPrenosPZ : public TfmMMzdyPrenos
{
    Q_OBJECT
public:
    explicit TfmMPrenosPZ(TdmM &dm, QWidget *parent = nullptr);
    void InitAccessEntity() override;

protected:
    QStringList seriesProblems(int rok, int mesic) override;
    bool createBatch(int rok, int mesic) override;
    bool writeBatch(int rok, int mesic) override;
    // Differs from the posting wizard's field, so the last period handed on is recorded separately
    // for each.
    const char *lastField() const override { return "LastPZ"; }
    QString batchLabel(const QString &field) const override;

private:
    // Replaced as a whole by each accepted batch.
    std::vector<TPZDavkaRow> m_rows;
};

// The wizard that posts a period's wages to internal documents.
class TfmMZauctovani : public TfmMMzdyPrenos
{
    Q_OBJECT
public:
    explicit TfmMZauctovani(TdmM &dm, QWidget *parent = nullptr);
    void InitAccessEntity() override;

protected:
    QStringList seriesProblems(int rok, int mesic) override;
    bool createBatch(int rok, int mesic) override;
    bool writeBatch(int rok, int mesic) override;
    const char *lastField() const override { return "LastZauct"; }
    QString batchLabel(const QString &field) const override;

private:
    std::vector<TIDDavkaRow> m_rows;
};
