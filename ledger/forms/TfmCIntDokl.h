#pragma once

#include "ledger/forms/TfmCDoklad.h"

// The internal documents (CINTDOKL) and the items of summary documents (CINTDOKLSD), in the series of
// the agenda "ID". The cash desk's twin on the document frame: no balance, no transfer; the date of the
// accounting event of the last edited document is the next one's issue date. A household keeps no
// internal documents: the window closes there.
class TfmCIntDokl : public TfmCDoklad
{
    Q_OBJECT
public:
    explicit TfmCIntDokl(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCIntDokl() override;

    QString GetReportGroupName() const override { return QStringLiteral("InterniDoklady"); }
    void Precislovani();
    void OnFirmaChanged() override;

protected:
    void OnDbFormCreate() override;

private:
    void buildHeaderEditor();
    void applyFirmaLayout();
    // True when the window is closing because the company is a household.
};
