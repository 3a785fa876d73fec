#pragma once

#include <QString>

#include <memory>
#include <optional>

class TDocumentRules;
class TdmK;
class TdmL;
class TField;

// The rules of the trips of the vehicle log, on the shared document save: rights, what a new trip and
// an edit begin with, what a trip takes over from its vehicle and route as they are typed, the record
// checks, and the vehicles' running figures kept with every stored or deleted trip in the trip's unit
// of work. Made when the office tables open with the company's ledger module (its processed period)
// and dropped before they close.
class TTripRules
{
public:
    TTripRules(TdmK &dm, TdmL &ledger);
    ~TTripRules();
    TTripRules(const TTripRules &) = delete;
    TTripRules &operator=(const TTripRules &) = delete;

    TDocumentRules &Rules() const { return *m_rules; }

    // With no ledger module the trips have no processed period nor address book to follow: every change
    // of a trip is refused with its message, no trip is stored without its vehicle's figures.
    static void RefuseWithoutLedger(TdmK &dm);

private:
    void bindFields();
    void began(bool isNew);
    void keepVehicleFigures(bool deleting, QString &context);
    void roundTripSwitched(TField &tamZpet);

    TdmK &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
    // The round-trip state the switch last saw (none: nothing remembered), and the vehicle a stored
    // trip had when its edit began (empty for a new trip).
    std::optional<bool> m_tamZpet;
    QString m_vozidloOld;
};
