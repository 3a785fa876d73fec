#pragma once

#include "app/QFAbsMdiPruv.h"

#include "platform/db/TFieldDefs.h"

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QAction;
class QStackedWidget;
class TDataSource;
class TFDBGrid;
class TFTable;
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

    // A column of the batch: its field, type and size, and its width in characters (0: the field's own).
    struct TBatchColumn
    {
        QString Name;
        TFieldType Type = ftString;
        int Size = 0;
        int Width = 0;
    };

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
    TFDBGrid *FDBGrid1 = nullptr;
    QAction *miOpis = nullptr;
    // The batch shown on the last page, a work table of the run; null before a batch is made.
    TFTable *taDavka() const { return m_davka.get(); }
    // "Opis dokladů": the batch grid as an automatic report in preview.
    void miOpisClick();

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

    // The batch made anew as the work table `table` with the columns and rows, shown in the grid.
    void setBatchRows(const QString &table, const std::vector<TBatchColumn> &columns,
                      const std::vector<QVariantList> &rows);
    // The label of a batch column, as the field catalogue names the field in the target agenda.
    virtual QString batchLabel(const QString &field) const = 0;
    // The catalogue's label of a field of a table ("CPZ.DB"); empty when the catalogue lacks it.
    static QString catalogueLabel(const QString &table, const QString &field);
    // The progress bar shown for the period's wages; what steps it by a wage.
    std::function<void()> startProgress(int rok, int mesic);
    // A batch refused before it was made shows its problems captioned "Chyby" (false); a batch made
    // leaves its messages for the report and counts them.
    bool acceptBatch(const QString &refusal, const TDavkaMsgs &msgs);
    TdmM &m_dm;
    int m_errors = 0, m_warnings = 0;
    bool m_hasBatch = false;
    std::unique_ptr<TFTable> m_davka;
    std::unique_ptr<TDataSource> m_dsDavka;

private:
    void dropBatch();
    void buildPages(const TTexts &texts);
    void enterPage();
    void periodCheck();
    void seriesCheck();
};
