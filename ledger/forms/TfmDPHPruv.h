#pragma once

#include "app/QFAbsMdiPruv.h"
#include "ledger/vat/SkZazPv.h"
#include "ledger/vat/VatPeriod.h"
#include "ledger/vat/VatReturnLines.h"

#include <QList>

#include <memory>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFTable;
class TObdobiDPHLockHold;
class TdmC;
class TdmL;

// The wizard through which a VAT payer processes one VAT period: the period, the checks of the records,
// the collection of the VAT records with the return's lines, the record groups with their reports, and
// the return and EC sales list handed to the tax forms. The period stays locked from the checks until
// the computation is left; every way out of those steps releases it.
class TfmDPHPruv : public TfmAbsMdiPruv
{
    Q_OBJECT
public:
    TfmDPHPruv(TdmL &dmL, TdmC &dmC, QWidget *parent = nullptr);
    ~TfmDPHPruv() override;

    static TfmDPHPruv *Instance();

    bool NextPage() override;
    bool PrevPage() override;
    void StartPruv() override;
    void UpdateButtons() override;
    void FinishPruv(bool finished) override;

    TVatPeriod Period() const;
    void SetPeriod(const TVatPeriod &period);
    QString Verze() const { return GetVerzePriznani(Period().Od); }
    bool PeriodLocked() const;
    const TVatReturnLines &Lines() const { return m_lines; }
    const TSkZazPvList &Groups() const { return m_groups; }

    QStackedWidget *Notebook = nullptr;
    QDateEdit *edOd = nullptr, *edDo = nullptr;
    QList<QPushButton *> btMesice, btCtvrtleti;
    QCheckBox *ckSkipChk = nullptr, *ckSetObd = nullptr;
    QList<QLabel *> laAgendy; // the six agendas and the return
    QList<QLabel *> laZaznamu, laChyby, laVarovani, laHotovo, laVypocet;
    QLabel *laVysledek = nullptr, *laInfo1 = nullptr, *laInfo2 = nullptr;
    QProgressBar *pbKontroly = nullptr, *pbVypocet = nullptr, *pbTiskVse = nullptr;
    QPushButton *btZobrazit = nullptr;
    QTreeWidget *tvSkupiny = nullptr;
    QRadioButton *rbDatum = nullptr, *rbDoklad = nullptr;
    QPushButton *btNahled = nullptr, *btTisk = nullptr, *btTiskVse = nullptr;
    QListWidget *lbVzory = nullptr, *lbHlaseni = nullptr, *lbRadky = nullptr;
    QPushButton *btVytvorit = nullptr, *btOtevrit = nullptr;
    QDateEdit *edNoveOd = nullptr, *edNoveDo = nullptr;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnCloseQuery(bool &canClose) override;
    void OnPruvDestroy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPeriodPage();
    void buildChecksPage();
    void buildComputationPage();
    void buildGroupsPage();
    void buildFormPage();
    void showStep();
    void updateState();
    void recheckPeriodButtons();
    bool lockPeriod();
    void unlockPeriod();
    void runChecks();
    void compute();
    void fillTree();
    TSkZazPv *selectedGroup() const;
    void runGroup(bool preview);
    void printAll();
    void editGroupDefinitions();
    void showErrors();
    void createReturn();
    void openSouhrnneHlaseni();
    QString periodText() const;

    TdmL &m_dmL;
    TdmC &m_dmC;
    std::unique_ptr<TObdobiDPHLockHold> m_lock;
    TVatReturnLines m_lines;
    TSkZazPvList m_groups;
    std::vector<TSouhrnneHlaseniList> m_hlaseni;
    std::unique_ptr<TFTable> m_work; // the work table of the last computation, closed
    bool m_errors = false;
    bool m_running = false;
    bool m_stop = false;
    bool m_settingPeriod = false;
};

// Opens the wizard, or brings the open one to the front (true). Refused while an agenda of receivables,
// bank statements, cash or internal documents holds an unsaved record: that agenda comes forward instead.
bool OpenDPHPruv();
void RegisterDPHPruv();
void UnregisterDPHPruv();
