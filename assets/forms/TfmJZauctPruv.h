#pragma once

#include "app/QFAbsMdiPruv.h"

#include <QDate>
#include <QStringList>

#include <utility>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class TFEdit;
class TdmJ;

// The wizard of the asset module's two batch runs over a period: in posting mode it posts every asset
// event not posted yet as internal documents (RunZauctovaniMajetku), in transfer mode it makes payables of
// the leasing instalments (PrenestSplatkyDoPZ). Three pages: what the run does, the period (and the days
// the payables fall due earlier), and the run with its result, protocol and the agenda it filled. One
// instance; opened again it starts anew on its first page in the mode asked for. The window cannot be
// closed while a run is in progress. It keeps no module of a company: each run asks for the open one,
// and a company switch starts it anew (or closes it when no company is open).
class TfmJZauctPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    explicit TfmJZauctPruv(QWidget *parent = nullptr);
    ~TfmJZauctPruv() override;

    static TfmJZauctPruv *Instance();

    bool Prenos() const { return m_prenos; }
    void SetPrenos(bool prenos) { m_prenos = prenos; }
    bool Running() const { return !m_canClose; }

    void StartPruv() override;
    bool NextPage() override;
    bool PrevPage() override;
    void UpdateButtons() override;

    // The checks before the run leaves page 2 (the period, the days, the series of the mode and the
    // records being typed); each refusal is shown and keeps the wizard on that page.
    bool CheckParametry();
    const QStringList &Protocol() const { return m_protocol; }
    // Whether the last run found anything, and whether all of it went through.
    int LastTotal() const { return m_total; }
    bool LastOk() const { return m_ok; }

    QStackedWidget *Notebook1 = nullptr;
    QWidget *paZauctStr1 = nullptr, *paPZStr1 = nullptr;
    QPushButton *btSestavyKontrol = nullptr, *btPar = nullptr, *btSestavyKontrolLeas = nullptr, *Button2 = nullptr;
    QWidget *paZauctStr2Obdobi = nullptr, *paPZStr2Obdobi = nullptr, *paZauctStr2Popis = nullptr,
            *paPZStr2Popis = nullptr, *paPredstihPZ = nullptr;
    TFEdit *fedDatumOd = nullptr, *fedDatumDo = nullptr, *fePredstihPZ = nullptr;
    QWidget *paZauctStr3 = nullptr, *paPZStr3 = nullptr;
    QLabel *laPrubeh = nullptr, *laDokonceno = nullptr, *laDokoncenoErr = nullptr;
    QLabel *laPrubehPZ = nullptr, *laDokoncenoPZ = nullptr, *laDokoncenoPZErr = nullptr;
    QPushButton *btProtokol = nullptr, *btOpenID = nullptr, *btProtokolPZ = nullptr, *btOpenPZ = nullptr;

protected:
    void OnCloseQuery(bool &canClose) override;
    void OnPruvDestroy() override;
    void OnFirmaChanged() override;

private:
    void buildPages();
    void showPage();
    void setDefaultDates();
    void run();
    bool runZauctovani(TdmJ &dm);
    bool runPrenosPZ(TdmJ &dm);
    void showResult(bool ok);
    void showProtocol();
    QString modeSeries(TdmJ &dm) const;

    bool m_prenos = false;
    int m_previousPage = -1;
    bool m_canClose = true;
    QStringList m_protocol;
    int m_total = 0;
    bool m_ok = true;
};

// The first and the last day of the month before Today's (December of the year before for January).
std::pair<QDate, QDate> AssetWizardDefaultPeriod(const QDate &today);

// Opens the wizard in its mode (transfer when Prenos), or brings the open one forward and starts it anew
// in that mode (true). Nothing while no company is open.
bool OpenJZauctPruv(bool prenos);
