#pragma once

#include "ledger/forms/TfmCDoklad.h"

struct TPrevodniDoklad;
class QGroupBox;
class QLabel;
class TFDBEdit;

// The cash desk: cash vouchers (CPOKL) and the items of summary vouchers (CPOKLSD), one cash desk per
// document series of the agenda "P". Beside the frame's commands it shows the balance in the status
// bar and at a voucher's date, creates the counterpart voucher of a transfer into another cash desk
// and renumbers the vouchers of a series.
class TfmCPokladna : public TfmCDoklad
{
    Q_OBJECT
public:
    explicit TfmCPokladna(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCPokladna() override;

    QString GetReportGroupName() const override { return QStringLiteral("Pokladna"); }

    // The status bar's balance text and the hint of its panel.
    QString ZustatekText() const override;
    QString ZustatekHint() const override;

    // The commands of the cash desk.
    void PrevodDoJinePokladny();
    // The paired voucher of a transfer, begun in the series the user picks.
    void InsertPrevodniDoklad(const TPrevodniDoklad &prevod);
    void ZustatekKDatu();
    void Precislovani();

    void UpdateMenuItems() override;
    void OnFirmaChanged() override;

protected:
    void OnDbFormCreate() override;

private:
    void buildHeaderEditor();
    void buildHouseholdEditor();
    void buildItemEditor();
    void wireDefaultValues();
    bool firmaKnownOrEmpty() const;
    void applyFirmaSettings();
    void applyFirmaLayout();
    QString relatedKind() const;

    QWidget *m_paStandard = nullptr;
    QWidget *m_scrollBoxDU = nullptr;
    QLabel *m_laVlastniMenaH = nullptr;
};
