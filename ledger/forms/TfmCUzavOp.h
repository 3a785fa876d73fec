#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

class TdmC;

// The closing operations of single-entry books (CUZAVOP) under the series of the agenda "UO": the
// series tree, the list and the record editor, kept by the accounting module's rules. No posting page,
// VAT or posting commands: the operations are not posted. In a company that does not keep single-entry
// books the window closes.
class TfmCUzavOp : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmCUzavOp(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCUzavOp() override;

    QString GetReportGroupName() const override { return QStringLiteral("UzaverkoveOperace"); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnFirmaChanged() override;
    void TableChanged(TTable &table) override;
    void ExecNavigatorAssist() override;

protected:
    void InitAccessEntity() override;
    void OnDbFormCreate() override;

private:
    void buildEditor();
    // True when the window is closing because the company keeps no single-entry books.
    bool closeOutsideSingleEntry(bool creating);

    TdmC &m_dm;
};
