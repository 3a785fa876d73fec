#pragma once

#include "app/dataforms/QFAbsDb.h"

class QLabel;
class TdmL;
class TFDBGrid;

// The address book: the partners with their card, and the contact persons, further bank accounts and
// further addresses of the current partner on the other tabs; the partner's receivables and payables
// with their totals, e-mail and web links, and the European form of the domestic VAT numbers.
class TfmLAdresy : public TfmAbsDb
{
    Q_OBJECT
public:
    explicit TfmLAdresy(TdmL &dm, QWidget *parent = nullptr);

    QString GetReportGroupName() const override { return QStringLiteral("Adresar"); }
    TDataSource *GetActiveDataSource() const override;

    // The partner's receivables ("P") or payables ("V"): the list's caption with the three totals.
    QString PohledavkyCaption(const QString &smer) const;
    // Shows them; a chosen record is opened in the receivables and payables form.
    void ShowPohledavky(const QString &smer);
    // To the partner's address; Person takes the contact person's on the persons tab when it has one.
    void NapsatEmail(bool person);
    void JitNaWWW();
    void UpravDIC();

    TFDBGrid *FDBGridOsoby = nullptr;
    TFDBGrid *FDBGridUcty = nullptr;
    TFDBGrid *grAdr = nullptr;
    QLabel *laEmail = nullptr;
    QLabel *laWWW = nullptr;
    QAction *miPohledavky = nullptr;
    QAction *miZavazky = nullptr;
    QAction *miNapsatEmail = nullptr;
    QAction *miUpravDIC = nullptr;

protected:
    void InitAccessEntity() override;

private:
    TFDBGrid *addGrid(const char *name, TDataSource *source);
    void showTab(int index);
    QString partner(const char *field) const;

    TdmL &m_dm;
    QList<TFDBGrid *> m_grids;
};
