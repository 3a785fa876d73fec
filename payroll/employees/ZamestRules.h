#pragma once

#include <QString>

#include <functional>
#include <memory>

class TdmM;
class TForm;
class TFTable;
class TPayrollChecks;

// The rules of the employee card and its eight child tables: the record checks before every save, the
// employee's code carried into every dependent table in the card's own unit of work, and the delete of
// a card, refused while the employee has monthly wages and otherwise done with the card's child rows
// in one unit. The rules bind the tables' events while they live; the tables keep their rights guards.
class TZamestRules
{
public:
    explicit TZamestRules(TdmM &dm, std::function<TForm *()> form = {});
    ~TZamestRules();
    TZamestRules(const TZamestRules &) = delete;
    TZamestRules &operator=(const TZamestRules &) = delete;

private:
    void bind();
    void beforeEdit();
    void beforePost();
    void beforeCommit();
    void afterPost();
    void beforeDelete();
    void childBeforePost(TFTable &child, const QString &caption);
    // A code typed that the address book knows brings the person's names, contacts, bank data and
    // address from it; a postcode typed brings its town.
    void pracChanged();
    void pscChanged();
    // The record checks of the table's current record; true when the save stops.
    bool refusedByChecks(const TFTable &table, const QString &caption);

    TdmM &m_dm;
    std::function<TForm *()> m_form;
    std::unique_ptr<TPayrollChecks> m_checks;
    // The code the card had when its edit began; empty for a new card, which never carries a code.
    QString m_editPrac;
    // The user asked for the standing items of the new card being saved.
    bool m_createItems = false;
    // The standing items were written with the card just stored.
    bool m_itemsCreated = false;
};
