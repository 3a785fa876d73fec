#pragma once

#include "app/QFAbsMdiPruv.h"

#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TdmM;
struct TDavkaMsgs;

// The wizard that hands a period's wages to the accounting, by four pages: the period, the checks of
// the series and the pay day, the errors of the batch, and the batch itself, which finishing writes.
// The transfer to receivables and payables and the posting to internal documents differ only in what
// they build and write.
class TfmMMzdyPrenos : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    enum
    {
        kObdobi,
        kKontrolyAPar,
        kChybyVDavce,
        kDavka
    };

    ~TfmMMzdyPrenos() override;

    void StartPruv() override;
    bool NextPage() override;
    bool PrevPage() override;
    void UpdateButtons() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    // The period in the edits; false (and 0) when they hold no valid month of a year above 1900.
    bool Period(int &rok, int &mesic) const;
    int Errors() const { return m_errors; }
    int Warnings() const { return m_warnings; }

    QStackedWidget *Notebook1 = nullptr;
    QLineEdit *feMesic = nullptr, *feRok = nullptr;
    QCheckBox *fchkStred = nullptr, *fchkVykony = nullptr, *fchkZakaz = nullptr, *fchkSumMzHot = nullptr;
    QLabel *laChyba = nullptr, *laChybaDR = nullptr;
    QPushButton *btPreviewUO = nullptr, *btPar = nullptr, *btReportChyb = nullptr;
    QProgressBar *pbZpracovani = nullptr;
    QTableWidget *FDBGrid1 = nullptr;

protected:
    struct TTexts
    {
        QString Obdobi, KontrolyAPar, ChybyVDavce, Davka;
        bool SumMzHot = false; // the cash-pay check box
    };
    TfmMMzdyPrenos(TdmM &dm, const TTexts &texts, QWidget *parent);

    // The series and pay-day problems of the period, each a line of the page's label.
    virtual QStringList seriesProblems(int rok, int mesic) = 0;
    // Builds the batch of the period: the grid's rows, the error table, the counts; false when refused.
    virtual bool createBatch(int rok, int mesic) = 0;
    // Writes the batch; false (with the reason shown) when nothing was written.
    virtual bool writeBatch(int rok, int mesic) = 0;
    // The processing parameter that records the last period handed on.
    virtual const char *lastField() const = 0;

    void setBatchRows(const QStringList &headers, const std::vector<QStringList> &rows);
    // The progress bar shown for the period's wages; what steps it by a wage.
    std::function<void()> startProgress(int rok, int mesic);
    // A batch refused before it was made shows its problems captioned "Chyby" (false); a batch made
    // leaves its messages for the report and counts them.
    bool acceptBatch(const QString &refusal, const TDavkaMsgs &msgs);
    TdmM &m_dm;
    int m_errors = 0, m_warnings = 0;
    bool m_hasBatch = false;

private:
    void buildPages(const TTexts &texts);
    void enterPage();
    void periodCheck();
    void seriesCheck();
};
