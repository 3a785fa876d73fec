#pragma once

#include "payroll/forms/PayrollDetailForm.h"

class QTabWidget;

// The personnel records: the employee card with its pages "Pracovní poměr" and "Zařazení", the list of
// employees and the card's eight detail lists on the tabs, and the employee commands of the year change.
class TfmMZamest : public TfmMDetailForm
{
    Q_OBJECT
public:
    explicit TfmMZamest(TdmM &dm, QWidget *parent = nullptr);
    ~TfmMZamest() override;

    QTabWidget *TbSZam = nullptr;
    TFDBGrid *dbgOpSloz = nullptr;
    TFDBGrid *dbgOpSr = nullptr;
    TFDBGrid *dbgOpNezdC = nullptr;
    TFDBGrid *dbgDovol = nullptr;
    TFDBGrid *dbgDeti = nullptr;
    TFDBGrid *dbgPrijm = nullptr;
    TFDBGrid *dbgNesch = nullptr;
    TFDBGrid *dbgArMz = nullptr;

    // Shows a page of the card and focuses its first field.
    void ShowPage(int page);

    // The last employee code and category typed, which the next new card proposes.
    static QString LastZaPrac;
    static QString LastZaOdvod;

    QString GetReportGroupName() const override { return QStringLiteral("Personalistika"); }
    QString GetDefaultVzorName() const override;
    bool ExecFieldAssist() override;
    bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const override;
    QString LookupTargetFields(const TField &field) const override;
    void ApplyLookupSelection() override;
    void OnFirmaChanged() override;
    void UpdateState() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;

protected:
    void InitAccessEntity() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QTabWidget *CardPages() const override { return TbSZam; }
    QWidget *CardFocus() const override;

private:
    void buildCard();
    void applyDefault(TField &field);
    void followCompany();
};
