#pragma once

#include "data/dmAbsS.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class TDataSource;
class TField;
class TForm;
class TMzdyRules;
class TNotifyEvents;
class TPayrollListRules;
class TPayrollCalcInputs;
class TPayrollItemAmounts;
class TTable;
class TWageItemAmounts;
class TZamestRules;

// The payroll data module of the open company: every table of its MDATA folder (the processing and
// posting parameters, the code lists, the employee cards with their eight child tables linked by `Prac`,
// attendance, and the monthly wages with their eight child tables linked by `KlicMzdy`), opened with the
// company on the connection it shares with the other modules, so that a payroll change and what it
// carries into other tables are stored in one unit of work.
class TdmM : public TdmAbsS
{
public:
    explicit TdmM(const TDataModuleContext &context);
    ~TdmM() override;

    TFTable *taMParZpr = nullptr;
    TFTable *taMParUct = nullptr;
    TFTable *taFunkce = nullptr;
    TFTable *taOdvody = nullptr;
    TFTable *taPlankal = nullptr;
    TFTable *taPlatidl = nullptr;
    TFTable *taPojist = nullptr;
    TFTable *taPrace = nullptr;
    TFTable *taPracov = nullptr;
    TFTable *taStav = nullptr;
    TFTable *taPlTridy = nullptr;
    TFTable *taVzdel = nullptr;
    TFTable *taSkladby = nullptr;
    TFTable *taZamest = nullptr;
    TFTable *taZa2Prijm = nullptr;
    TFTable *taZa2Deti = nullptr;
    TFTable *taZa2OpSr = nullptr;
    TFTable *taZa2Dovol = nullptr;
    TFTable *taZa2OpSloz = nullptr;
    TFTable *taZa2OpNezdC = nullptr;
    TFTable *taZa2Nesch = nullptr;
    TFTable *taZa2ArMz = nullptr;
    TFTable *taDoch = nullptr;
    TFTable *taMzdy = nullptr;
    TFTable *taMz2Neodpr = nullptr;
    TFTable *taMz2Davky = nullptr;
    TFTable *taMz2Vykaz = nullptr;
    TFTable *taMz2Srazky = nullptr;
    TFTable *taMz2Pripl = nullptr;
    TFTable *taMz2Nahr = nullptr;
    TFTable *taMz2Slozky = nullptr;
    TFTable *taMz2NezdC = nullptr;

    // The employee children (linked to the card by `Prac`) and the wage children (linked to the wage by
    // `KlicMzdy`), in the order the module opens them.
    std::vector<TFTable *> ZamestChildren() const;
    std::vector<TFTable *> MzdyChildren() const;
    // The tables keyed by `Klic` from the company's key generator, in the order their generators are
    // brought up to the tables at every opening.
    std::vector<TFTable *> KeyedTables() const;

    TDataSource *DataSourceOf(const TFTable *table) const;
    TNotifyEvents *NotifierOf(const TDataSource *source) const;
    // The module's table of a file name ("MMZDY.DB" or "MMZDY"); null for another name.
    TFTable *TableByName(const QString &name) const;
    // The caption messages give a table.
    QString Caption(const TFTable *table) const;

    // --- overrides of the base
    void OpenTables() override;
    bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen) override;
    void Disconnect() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("MDATA"); }
    void SetTableDisplayLabels() override;
    // Payroll gives the record checks of the maintenance no master-detail relations.
    void WriteMasterDetails(TExIniFile &) override {}
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override;
    // The payroll steps of the company's data maintenance.
    void CheckData(TUdrzbaItem &item) override;

    // Closes every table but the processing parameters, details before their masters.
    void CloseMTables();

    // The rules of the employee cards and of the monthly wages with their items, live while the company's
    // tables are open (null while they are closed), whichever window or program changes the tables.
    TZamestRules *ZamestRules() const { return m_zamestRules.get(); }
    TMzdyRules *MzdyRules() const { return m_mzdyRules.get(); }
    // The item amounts of the wage calculation the wage totals count with.
    const TWageItemAmounts &ItemAmounts() const;
    // The window of the agenda whose master table is Table (taZamest, taMzdy, a code list) while it is
    // open, where a save's record checks show their list; null otherwise.
    void SetAgendaForm(const TFTable &table, TForm *form);
    TForm *AgendaForm(const TFTable &table) const;
    // Raises the generators of the tables keyed by `Klic` to their highest keys (a missing one is made).
    void CheckKeyGenerators();
    // The processing parameters are kept to one row: surplus rows go, an empty table gets one for the
    // month before today with the defaults.
    void EnsureOneMParZpr();

    // Whether a table of the employee (wage) group holds an unsaved record; Names lists their captions.
    bool HasUnsavedZamestTables(QString &names) const;
    bool HasUnsavedMzdyTables(QString &names) const;
    // The same with the error box naming them; the caller stops its operation on true.
    bool CheckUnsavedZamestTables() const;
    bool CheckUnsavedMzdyTables() const;

    // Shows only the posting parameters of the type; false (and nothing changed) while they are edited.
    bool FilterParUctByTyp(int typPar);

    // The set-text handlers of the payroll fields. A float field with a display format keeps the typed
    // number rounded to the format's zero places (blank: null); without a format a blank is 0.
    static void FloatSetText(TField &field, const QString &text);
    static void UpCaseText(TField &field, const QString &text);
    static void DatumSetText(TField &field, const QString &text);

    // Set while a new monthly wage may still rebuild its first item rows when its employee changes.
    quint8 NewMzda = 0;
    // Whether a user answers the questions of a save; a program's run without one stores nothing half.
    bool Interactive = true;
    // Whether deleting a monthly wage asks first.
    bool AskBeforeMzdaDelete = true;

private:
    struct TTableEntry
    {
        TFTable *Table;
        QString Caption;
    };
    TFTable *addTable(const QString &component, const QString &tableName, const QString &caption);
    void linkDetails();
    // The captions of the group's unsaved tables; nothing while its first table is closed.
    bool collectUnsaved(std::initializer_list<const TFTable *> group, QString &names) const;
    // The run-time link of an employee child (index fields `Prac`) or a wage child (index `ixKlicMzdy`).
    void linkToZamest(TTable &child) const;
    void linkToMzdy(TTable &child) const;
    void guardRights();
    void createRules();
    void dropRules();

    std::vector<TTableEntry> m_entries;
    std::vector<std::unique_ptr<TDataSource>> m_sources;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    std::unique_ptr<TPayrollItemAmounts> m_itemAmounts;
    std::unique_ptr<TPayrollCalcInputs> m_calcInputs;
    std::unique_ptr<TZamestRules> m_zamestRules;
    std::unique_ptr<TMzdyRules> m_mzdyRules;
    std::unique_ptr<TPayrollListRules> m_listRules;
    std::map<const TFTable *, TForm *> m_agendaForms;
};

// The rights of the payroll agendas.
constexpr int kEntityZamest = 5010;
constexpr int kEntityMzdy = 5020;
constexpr int kEntityDoch = 5220;

// The value the fill-default command writes into a field of the processing parameters; an unlisted
// field keeps its own value.
QVariant GetMParZprDefaultValue(const TField &field);
// The caption of a given posting or transfer row; empty for an id not given for its type.
QString GetParUctPopis(int id, int typPar);
