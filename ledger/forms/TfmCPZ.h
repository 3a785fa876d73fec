#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

class TdmC;
class TfmZauctovani;
class QGroupBox;
class QLabel;
class TTabSet;
class TField;

// The receivables and payables on the database form: the records of CPZ under the series of their
// agendas, kept by the accounting module's rules, with the payment state of the current record in the
// status bar.
class TfmCPZ : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmCPZ(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCPZ() override;

    QString GetReportGroupName() const override { return QStringLiteral("PohledavkyZavazky"); }
    // The payment state of the current record as the user reads it.
    QString StavUhradText() const;
    // Makes the record current; a series chosen in the tree that hides it gives way to the root.
    bool ShowDoklad(const QString &dokladS);
    // Makes one payment order from the marked records (or the current one) and shows it in the payment
    // orders window.
    void VytvoritPrikazKUhrade();
    // The payments that name the current record; an opened one is shown in its agenda.
    void ZobrazitPlatby();
    // The records related to the current one through their related designation.
    void SouvisejiciPZ();
    // Settle a paid advance against the current invoice by internal documents: without VAT (paid before
    // May 2004) from the journal, with VAT from the paying documents.
    void ZuctovatZalohuBezDPH();
    void ZuctovatZalohuSDPH();
    // Writes off the small remainders and exchange differences of all records, with a protocol.
    void ZuctovatRozdilyPlateb();
    // Stores copies of the current record at the dates of a repetition the user describes; Esc stops it.
    void OpakovaniZaznamu();
    // Sets the posting method of the current record ("A" posts it, "N" removes its posting) and saves.
    void NastavitZauctovani(const QString &zpusob);
    void OtevritZauctovani();

    // The posting tab ("&Zaúčtování"): the journal lines of the current record on a posting page, in
    // double-entry books for a user with the right to post.
    QWidget *paZauctovani = nullptr;
    TfmZauctovani *ZauctovaniPage() const { return m_page; }
    bool TabSet1Change(int newTab);
    void UpdateZauctovaniTab();
    int GetTabImageIndex(int tab) const override;
    // The VAT calculator on the four VAT amounts, at the record's VAT date.
    bool EditFieldByKalkulacka(TField *field) override;
    // On the bank account where the money goes to the partner: his accounts; on the related document:
    // his other records.
    bool ExecFieldAssist() override;
    // The VAT tab ("DP&H") or the currency tab ("M&ěna") of the detail.
    void ShowMenaPanel(bool mena);

protected:
    void InitAccessEntity() override;
    void OnDbFormCreate() override;
    void ApplyFormAccess() override;
    void OnFirmaChanged() override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyStateChange(TDataSource &sender) override;
    // Settled and cancelled records are drawn grey (cancelled ones struck out), those of invoices light grey.
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;

    void UpdateMenuItems() override;

private:
    void showStav();
    void buildGridColumns();
    void buildDetail();
    void buildHouseholdDetail();
    void applyDefaultValue(TField &field);
    void applyFirmaLayout();
    void zuctovatZalohu(bool sDph);
    QAction *function(const char *name, const QString &caption, std::function<void()> run,
                      const QKeySequence &shortcut = {});
    // The designations of the marked records in their order, else of the current one.
    QStringList markedOrCurrent();

    void choosePartnerAccount();
    void chooseSouvisejiciDoklad();
    // Enter in the partner, the VAT date and the kind goes where the record needs the user next.
    void bindKeyEnterFlow();
    void createZauctovaniPage();
    void joinPageSource();
    void reloadZauctovani();

    TdmC &m_dm;
    QWidget *m_paStandard = nullptr;
    QWidget *m_scrollBoxDU = nullptr;
    QGroupBox *m_laCelkem = nullptr;
    QLabel *m_laVlastniMena = nullptr;
    QLabel *m_laVlastniMenaH = nullptr;
    TTabSet *m_tabSetDPHCizi = nullptr;
    TfmZauctovani *m_page = nullptr;
    bool m_switchingTab = false;
    bool m_dbFormCreated = false;
};
