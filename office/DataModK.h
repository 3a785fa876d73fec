#pragma once

#include "data/dmAbsSTables.h"

#include <QDate>

#include <memory>

class TDataSet;
class TdmL;
class TTripRules;

// The office data module of the open company: the tables of its KDATA folder (vehicles, trips, routes,
// consumption types and readings, the mail book and the tax-form register), opened with the company in
// the order their rules need and closed with it, with the rules of the vehicle log and the consumption book.
class TdmK : public TdmAbsSTables
{
public:
    explicit TdmK(const TDataModuleContext &context);
    ~TdmK() override;

    TFTable *taAuta = nullptr;
    TFTable *taJizdy = nullptr;
    TFTable *taTypySP = nullptr;
    TFTable *taSpotreby = nullptr;
    TFTable *taCesty = nullptr;
    TFTable *taTskp = nullptr;
    TFTable *taPosta = nullptr; // kept for its folder, never opened

    // Set while the readings window is open: the readings' type and end states are checked as they are
    // typed.
    bool ReadingsTypedInWindow = false;

    // Opens the tables, then brings the key generators of the tax-form register, the trips and the readings up to
    // the tables' highest keys (a missing generator is made), and makes the trips' save rules.
    void OpenTables() override;
    // Drops the trips' save rules, then closes the tables.
    void Disconnect() override;
    // The trips' save rules while the tables are open with the company's ledger module; else null.
    TTripRules *TripRules() const { return m_tripRules.get(); }
    // The confirmations of the vehicle log's and consumption book's tables; the register and the mail
    // book never ask.
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    // F12 on a vehicle's category offers "M ... Motocykl", "O ... Osobní vozidlo", "N ... Nákladní
    // vozidlo", "Z ... Zvláštní vozidlo", the current one selected; no other field has a list.
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override;
    // The office steps of the company's data maintenance.
    void CheckData(TUdrzbaItem &item) override;

    // The ledger module of the same company (the address book, the periods); null when it is not there.
    TdmL *Ledger() const;
    // True, after the error box, when the vehicles, the routes or the address book hold an unsaved record.
    bool CheckUnsavedLists();
    // Whether a trip or a reading of the date counts into the running figures (the company's tracked
    // period); every date does while the ledger module is not there.
    bool IsInSledovaneObdobi(const QDate &date) const;

    // In an edit: the record's empty numbers become 0 and its empty logical fields false; dates and texts
    // stay empty.
    static void InitNullFields(TDataSet &dataSet);

private:
    std::unique_ptr<TTripRules> m_tripRules;
};

