#pragma once

#include "app/QFAbsMdiPruv.h"

#include "closing/DataClosing.h"

#include <QDate>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TBoFirmy;
class TFEdit;

// The data closing wizard: an introduction, the settings of the new period, and the closing itself, which
// makes the company of the new period as a copy of the open one, opens it and runs there the year-end of
// every module, then its data maintenance. The closed company stays as it was. A closing stopped on the
// new company is continued there: the wizard then makes no company and goes on with the steps not done.
class TfmLUzavPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    explicit TfmLUzavPruv(QWidget *parent = nullptr);
    ~TfmLUzavPruv() override;

    static TfmLUzavPruv *Instance();

    void StartPruv() override;
    bool NextPage() override;
    bool PrevPage() override;
    void UpdateButtons() override;
    void InitAccessEntity() override;

    QDate DatumUzaverky() const;
    // The step list's captions, in order.
    QStringList Steps() const;
    // Whether the settings hold; false after the error list was shown.
    bool ValidateSettings();
    void CheckNazevFirmy();

    QStackedWidget *Notebook1 = nullptr;
    QLabel *laPopisStr1JUPU = nullptr, *laPopisStr1DU = nullptr, *laPopisStr2 = nullptr, *laNazevFirmy = nullptr;
    QLabel *laFirmaExist = nullptr, *laPokracovani = nullptr, *laDoklRadaForIntDoklPS = nullptr;
    QCheckBox *fcbProvestUdrzbuPredUzaverkou = nullptr, *ckNazevSlozky = nullptr, *cbZmenitTyp = nullptr;
    QLineEdit *feNazevFirmy = nullptr, *feNazevSlozky = nullptr, *feDoklRadaForIntDoklPS = nullptr,
              *feDoklRadaForPrij = nullptr, *feDruhForPrij = nullptr;
    TFEdit *feDatumDo = nullptr;
    QListWidget *clbSteps = nullptr;
    QLabel *laHotovo1 = nullptr, *laHotovo2 = nullptr;
    QPushButton *btPreviewUO = nullptr;

protected:
    void OnCloseQuery(bool &canClose) override;
    void OnPruvDestroy() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPages();
    void showPage();
    void fillDefaults();
    void RunClosing();
    void FillSteps(const std::vector<TDataClosingStep> &steps);
    void AddStep(const QString &caption);
    void MarkStepRunning(int index);
    void MarkStepDone(int index, bool checked = true);
    bool CreateNewFirma();
    bool RunClosingSteps();
    bool ChangeTypUcetnictvi();
    void FinishClosing();
    void nameChanged();

    std::unique_ptr<TBoFirmy> m_firmy;
    QDate m_unfinished; // the day of a closing this company carries unfinished
    int m_previous = -1;
    bool m_canClose = true;
    bool m_setting = false;
};

// Opens the wizard, or brings the one open to the front.
void OpenLUzavPruv();
