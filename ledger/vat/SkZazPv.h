#pragma once

#include "lib/util/SqlText.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDatabase;
class TFTable;
class TdmL;

// A VAT record group: the records of the work table its condition (with its parents') selects, printed as
// a record-keeping report.
struct TSkZazPv
{
    int Poradi = 0;
    QString Skupina, Nadskupina, Radky, Nazev, Podminka;
    QString Sestava;   // the report template; empty when the group has none
    QString PocetText; // the count of its rows, "chyba" after a refused condition, empty before counting
    bool MaZaznamy = false;
    bool Tisknout = false; // printed by "Vytisknout vše"
    const TSkZazPv *Nadrazena = nullptr;

    // The stored conditions of the group and its parents, each in parentheses, joined by "and".
    QString GetPodminka() const;
    // The same parsed into SQL with bound values; throws EGroupCondition for a condition outside the grammar.
    TSqlText GetPodminkaSql() const;
    // The report's title: the top group's name, then each lower group's name with its lines.
    QString GetTitle() const;
    // The tree's caption: the name, its lines and the count.
    QString GetCaption() const;
    bool HasReport() const { return !Sestava.isEmpty(); }
    bool IsPrintable() const { return Tisknout && MaZaznamy; }
};

// The template of a report kind: 0 and 1 record by record, 2 and 3 summed per VAT date; empty for any other.
QString SkZazPvSestava(const QVariant &verzeSestavy);

class TSkZazPvList
{
public:
    // The groups of the layout ("10" and "11" one table, "13" the other) in their stored order, parents linked.
    static TSkZazPvList Load(TdmL &dm, const QString &verze);

    void Add(std::unique_ptr<TSkZazPv> group) { m_groups.push_back(std::move(group)); }
    // Each group's parent: the first group whose code is its parent code.
    void LinkNadskupiny();
    TSkZazPv *FindSkupina(const QString &skupina) const;
    const std::vector<std::unique_ptr<TSkZazPv>> &Groups() const { return m_groups; }

private:
    std::vector<std::unique_ptr<TSkZazPv>> m_groups;
};

// The group table of the layout's groups.
TFTable &SkZazPvTable(TdmL &dm, const QString &verze);
// The table the list of record groups edits, pointed at the groups of the layout and open.
TFTable &PointSkZazPvListTable(TdmL &dm, const QString &verze);

// Counts the rows of every group in the work table Work (closed or open). A refused condition marks its group
// "chyba", is shown naming the group, and ends the counting (true still); false when Step asked to stop.
bool CountSkZazPv(TDatabase &db, TFTable &work, TSkZazPvList &list, const std::function<bool(int done)> &step = {});

// Switches the group's print mark in its table and in the group; a failure is shown.
void SwitchSkZazPvTisknout(TdmL &dm, const QString &verze, TSkZazPv &group);
