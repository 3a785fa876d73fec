#pragma once

#include "stock/forms/PriceListEntryMemory.h"

#include "app/dataforms/QFAbsDbNvg.h"

#include <memory>

class QLabel;
class QTabWidget;
class TdmS;
class TFDBGrid;
class TWarehouseNavigator;

// The agenda window of the price list: the warehouses in the navigator, the card above on its pages
// (stock, prices, further data, picture), and below the list of cards, the card's movements, its
// blockings, reservations and orders, and its serial numbers. The card rules are the stock module's;
// the window shows and edits the fields and shows the card's picture.
class TfmSCenik : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmSCenik(TdmS &dm, QWidget *parent = nullptr);
    ~TfmSCenik() override;

    TdmS &dmS() const { return m_dm; }
    TWarehouseNavigator &Navigator() const { return *m_navigator; }
    TFDBGrid *grPohyby = nullptr;
    TFDBGrid *grRezervace = nullptr;
    TFDBGrid *grVyrCis = nullptr;
    QTabWidget *TabSet2 = nullptr;
    QLabel *imgObrazek = nullptr;
    QLabel *lblPath = nullptr;

    // The lower part: 0 the cards, 1 the movements, 2 the reservations, 3 the serial numbers; false when
    // the record being left could not be saved.
    bool ShowPage(int page);
    int Page() const { return m_page; }
    void ChangeGrid();
    // Opens the stock operation of the current movement at that document.
    void OpenSklOper();
    // The document a reservation comes from: its order or its issued invoice.
    void OpenRezervaceDoklad();
    // Loads the picture of the current card; an empty picture when it has none.
    void LoadPicture();

    QString GetReportGroupName() const override { return QStringLiteral("Cenik"); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void TableChanged(TTable &table) override;
    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyAfterInsert(TDataSet &dataSet) override;
    void UpdateMenuItems() override;
    // A choice for an empty item starts on the card confirmed last; every confirmed card is remembered at once.
    void BeginChoice(TfmAbsMdiData *requester) override;
    void LocateLookupValue(const QString &keyFields, const QVariant &value) override;
    void ConfirmChoice() override;
    // A cancelled movement is struck out, one that left the stock below zero or came out of time order is
    // red; the reservations of issued invoices are silver.
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;

protected:
    void InitAccessEntity() override;
    void OnDbFormCreate() override;

private:
    void buildDetail();
    void buildLowerPart();
    void fillDetailPages();
    void chooseFile();
    // The value last entered, else the card rules' offer.
    void fillDefault(TField &field);
    QString pictureFolder() const;

    TdmS &m_dm;
    std::unique_ptr<TWarehouseNavigator> m_navigator;
    int m_page = 0;
    QWidget *m_paEObchod = nullptr; // a tab only where the e-shop is used
    QWidget *m_paIntrastat = nullptr; // a tab only where the company reports Intrastat
    TPriceListEntryMemory m_memory;
    QString m_lastSklad, m_lastPolozka; // the card confirmed last, as the settings held it when the choice began
};
