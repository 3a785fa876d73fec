#pragma once

#include "payroll/forms/PayrollDetailForm.h"

#include <QDate>

class QAction;
class QScrollArea;
class QTabWidget;
class TTabSet;

// The monthly wages: the wage of an employee and month with its pages "Rekapitulace", "Pojistné",
// "Neplacené volno" and "Daň", the list of wages and the wage's eight item lists on the tabs (the
// absences with a detail of their own), and the commands that lock and unlock finished wages.
class TfmMMzdy : public TfmMDetailForm
{
    Q_OBJECT
public:
    static constexpr int kTabNeodpr = 7;

    explicit TfmMMzdy(TdmM &dm, QWidget *parent = nullptr);
    ~TfmMMzdy() override;

    QTabWidget *TbSSloz = nullptr;
    QWidget *paNeodpr = nullptr;
    TTabSet *tsNeodpr = nullptr;
    QScrollArea *sbNeodpr = nullptr;
    TFDBGrid *dbgVykaz = nullptr;
    TFDBGrid *dbgPripl = nullptr;
    TFDBGrid *dbgNahr = nullptr;
    TFDBGrid *dbgSlozky = nullptr;
    TFDBGrid *dbgNezdC = nullptr;
    TFDBGrid *dbgSrazky = nullptr;
    TFDBGrid *dbgNeodpr = nullptr;
    TFDBGrid *dbgDavky = nullptr;
    QAction *miMZamknout = nullptr;
    QAction *miMOdemnkout = nullptr;
    QAction *miZamknoutdodata = nullptr;
    QAction *miOdemknoutoddata = nullptr;

    // Shows a page of the wage and focuses its first field.
    void ShowPage(int page);
    // The absences as a list (0) or the current absence's detail (1); false when the absence being left
    // cannot be stored.
    bool ShowNeodprPage(int page);

    // The lock of the current wage, and of the wages up to or from a date asked for.
    void Zamknout();
    void Odemknout();
    void ZamknoutDoData();
    void OdemknoutOdData();

    // The progress of filling a new wage, in the status bar.
    void BeginProgress(int max);
    void EndProgress();

    // The date last typed into a work-report row, which the next row proposes.
    static QDate LastVyDatum;

    QString GetReportGroupName() const override { return QStringLiteral("MesMzdy"); }
    QString GetDefaultVzorName() const override;
    bool ExecFieldAssist() override;
    bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const override;
    void OnFirmaChanged() override;
    void UpdateState() override;
    void UpdateMenuItems() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;

protected:
    void InitAccessEntity() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QTabWidget *CardPages() const override { return TbSSloz; }
    QWidget *CardFocus() const override;
    bool TabHasRows(int tab) const override;
    void ShowTab(int tab) override;
    bool CardFollowsChildren() const override;

private:
    void buildCard();
    void buildNeodpr();
    void applyDefault(TField &field);
    void followCompany();
    // The lock commands run only with the right to change wages.
    bool mayLock();
    // Asks the date of a lock command, remembered for the next run.
    bool askLockDate(const QString &prompt, QDate &date);
};
