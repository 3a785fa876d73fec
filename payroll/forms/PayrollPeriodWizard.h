#pragma once

#include "app/QFAbsMdiPruv.h"

#include <QDate>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;
class TFEdit;
class TFieldDefs;
class TFTable;
class TdmM;

// The payroll wizards over a reference period: page "Obdobi" asks for the period as two dates, page "Vyber"
// shows what the period gives. Next on the first page computes (a period that is no period, or unsaved
// payroll records, keep the wizard there with a Czech message); next on the second finishes. A company
// switch starts the wizard anew, or closes it when no payroll is open.
class TfmMObdobiPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    TfmMObdobiPruv(TdmM &dm, const QString &caption, int accessEntity, QWidget *parent = nullptr);
    ~TfmMObdobiPruv() override;

    bool NextPage() override;
    bool PrevPage() override;
    void StartPruv() override;
    void UpdateButtons() override;
    bool IsStartUpForm() const override { return false; }
    void OnFirmaChanged() override;

    QDate DatumOd() const;
    QDate DatumDo() const;
    void SetObdobi(const QDate &od, const QDate &doDne);

    QStackedWidget *Notebook1 = nullptr;
    QWidget *paObdobi = nullptr, *paVyber = nullptr;
    TFEdit *feDatumOd = nullptr, *feDatumDo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *laObdobiHint = nullptr, *laVyberHint = nullptr;

protected:
    void InitAccessEntity() override;
    // The period page's layout below the dates, and the result page's above its hint.
    QVBoxLayout *ObdobiLayout() const { return m_obdobiLayout; }
    QVBoxLayout *VyberLayout() const { return m_vyberLayout; }

    // The period a new start proposes.
    virtual void SetDefaultObdobi() = 0;
    // Computes the result of the period into page "Vyber"; false keeps the wizard on the first page.
    virtual bool Calculate() = 0;
    // Whether the result allows finishing.
    virtual bool HasResult() const = 0;
    // Writes the result; false keeps the wizard open.
    virtual bool Finish() = 0;
    // Forgets the result of an earlier calculation.
    virtual void ClearResult() {}

    // The progress bar while Body runs, the window repainted after each step.
    void WithProgress(const std::function<void(const std::function<void(int, int)> &)> &body);
    // Posts the processing parameters when the page edits them; false (with the message shown) when it fails.
    bool PostParametry();
    // Runs a write; false after a refusal, whose message has been shown.
    bool Zapsat(const std::function<void()> &write);

    TdmM &m_dm;

private:
    void datesChanged();
    void showPage();
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_accessEntity;
    QVBoxLayout *m_obdobiLayout = nullptr;
    QVBoxLayout *m_vyberLayout = nullptr;
};
