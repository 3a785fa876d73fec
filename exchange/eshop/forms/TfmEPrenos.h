#pragma once

#include "app/QFAbs.h"

#include "exchange/eshop/EShopFiles.h"
#include "exchange/eshop/EShopSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TdmS;

// The transfer with the shop: in receive mode customers, orders and the catalogue are taken from the
// files the shop's connector leaves in its folder; the send mode tells that sending is not available.
// The settings (the connector's folder, the shop's number, the kinds checked) are the company's, read
// when the window is made and written when it closes. The connector's folder changes only with the
// right to change the company's settings.
class TfmEPrenos : public TfmAbs
{
    Q_OBJECT
public:
    TfmEPrenos(TdmS &dm, bool send, const QString &settingsFile, QWidget *parent = nullptr);
    ~TfmEPrenos() override;

    bool SendMode() const { return m_send; }
    TEShopSettings Settings() const;
    // The confirmation: receives the checked kinds (nothing when none is), or nothing in send mode.
    void Confirm();
    bool Busy() const { return m_busy; }

    QTabWidget *pcPrenos = nullptr;
    QCheckBox *cbObjednavky = nullptr, *cbZakaznici = nullptr, *cbKatalog = nullptr;
    QLineEdit *edCesta = nullptr, *edProdejna = nullptr;
    QToolButton *btCesta = nullptr;
    QPushButton *btOk = nullptr, *btZrusit = nullptr;
    QLabel *laNedostupne = nullptr;

protected:
    bool IsStartUpForm() const override { return false; }
    void OnCloseQuery(bool &canClose) override;
    void OnDestroy() override;

private:
    void receive();
    void chooseFolder();
    void setBusy(bool busy);

    TdmS &m_dm;
    bool m_send;
    QString m_settingsFile;
    TEShopSettings m_loaded;
    bool m_busy = false;
    bool m_stop = false;
};

// Opens the window of the open company in send or receive mode and shows it modally.
void RunEShopTransfer(bool send);
