/*
 * Loads the VAT record groups of a return layout, counts the work table rows each one selects and
 * switches their print marks. Load reads the stored rows and then links the parents; the condition
 * and title methods climb those links, so before linking they know only the group itself.
 * CountSkZazPv turns the conditions into SQL and leaves PocetText and MaZaznamy in the groups,
 * where GetCaption and IsPrintable read them. The list owns the groups, so a Nadrazena pointer is
 * good only while the list lives.
 */
#include "ledger/vat/SkZazPv.h"

#include "ledger/DataModL.h"
#include "ledger/vat/GroupCondition.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

namespace {

const QString kGroupsCaption = QStringLiteral("Průvodce zpracováním DPH");

QString skZazPvWithLines(const TSkZazPv &g)
{
    return g.Radky.isEmpty() ? g.Nazev : g.Nazev + QStringLiteral(", ř. ") + g.Radky;
}

} // namespace

QString TSkZazPv::GetPodminka() const
{
    if (!Nadrazena)
        return Podminka;
    return JoinCondition(Nadrazena->GetPodminka(), QStringLiteral("and"), Podminka);
}

TSqlText TSkZazPv::GetPodminkaSql() const
{
    // The group's own text is parsed before its parents', so when both are refused the exception
    // thrown is about its own.
    const TSqlText own = ParseGroupCondition(Podminka);
    if (!Nadrazena)
        return own;
    return JoinCondition(Nadrazena->GetPodminkaSql(), QStringLiteral(" AND "), own);
}

QString TSkZazPv::GetTitle() const
{
    std::vector<const TSkZazPv *> chain;
    // The walk climbs from this group, so inserting at the front leaves the top group first. The
    // chain holds at least this group, which makes front() valid below.
    for (const TSkZazPv *g = this; g; g = g->Nadrazena)
        chain.insert(chain.begin(), g);
    QString title = UpperFirstChar(chain.front()->Nazev);
    for (size_t i = 1; i < chain.size(); ++i)
        title += (i == 1 ? QStringLiteral(" - ") : QStringLiteral(", ")) + skZazPvWithLines(*chain[i]);
    return title;
}

QString TSkZazPv::GetCaption() const
{
    return skZazPvWithLines(*this) + QStringLiteral(" (") + PocetText + QStringLiteral(")");
}

QString SkZazPvSestava(const QVariant &verzeSestavy)
{
    // toInt gives 0 for a blank value, which would pick the template of kind 0, so blanks leave
    // first.
    if (verzeSestavy.isNull() || verzeSestavy.toString().isEmpty())
        return {};
    switch (verzeSestavy.toInt()) {
    case 0:
        return QStringLiteral("ZazPvDPHv0.QR2");
    case 1:
        return QStringLiteral("ZazPvDPHv1.QR2");
    case 2:
        return QStringLiteral("ZazPvDPHv0PoDnech.QR2");
    case 3:
        return QStringLiteral("ZazPvDPHv1PoDnech.QR2");
    default:
        return {};
    }
}

TFTable &SkZazPvTable(TdmL &dm, const QString &verze)
{
    return verze == u"13" ? *dm.taSkZPv11 : *dm.taSkZazPv;
}

TFTable &PointSkZazPvListTable(TdmL &dm, const QString &verze)
{
    TFTable &list = *dm.taSkZazPv;
    list.Close();
    list.SetTableName(SkZazPvTable(dm, verze).TableName());
    list.Open();
    return list;
}

TSkZazPvList TSkZazPvList::Load(TdmL &dm, const QString &verze)
{
    TSkZazPvList list;
    TFTable &table = SkZazPvTable(dm, verze);
    // A table found closed is closed again on the exception path too; one found open stays open.
    const bool wasOpen = table.Active();
    try {
        if (!wasOpen)
            table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
            auto g = std::make_unique<TSkZazPv>();
            const auto text = [&table](const char *name) { return table.FieldByName(QLatin1String(name))->AsString(); };
            g->Poradi = table.FieldByName(QStringLiteral("Poradi"))->AsInteger();
            g->Skupina = text("Skupina");
            g->Nadskupina = text("Nadskupina");
            g->Radky = text("Radky");
            g->Nazev = text("Nazev");
            // Trimmed, so a condition of blanks alone becomes empty.
            g->Podminka = text("Podminka").trimmed();
            g->Tisknout = table.FieldByName(QStringLiteral("Tisknout"))->AsBoolean();
            g->Sestava = SkZazPvSestava(table.FieldByName(QStringLiteral("VerzeSestavy"))->Value());
            list.Add(std::move(g));
        }
    } catch (...) {
        if (!wasOpen)
            table.Close();
        throw;
    }
    if (!wasOpen)
        table.Close();
    // Linking waits for the last row, since a parent may be stored after its child. The groups sit
    // on the heap, so the pointers survive the move of the list to the caller.
    list.LinkNadskupiny();
    return list;
}

void TSkZazPvList::LinkNadskupiny()
{
    for (const auto &g : m_groups)
        g->Nadrazena = g->Nadskupina.isEmpty() ? nullptr : FindSkupina(g->Nadskupina);
}

TSkZazPv *TSkZazPvList::FindSkupina(const QString &skupina) const
{
    for (const auto &g : m_groups)
        if (g->Skupina == skupina)
            return g.get();
    return nullptr;
}

bool CountSkZazPv(TDatabase &db, TFTable &work, TSkZazPvList &list, const std::function<bool(int done)> &step)
{
    const QString from = QStringLiteral("SELECT COUNT(*) FROM ") + GetSqlTableName(work);
    int done = 0;
    for (const auto &g : list.Groups()) {
        try {
            const TSqlText where = g->GetPodminkaSql();
            // An empty condition would leave a bare WHERE, so it counts the whole table.
            const int count =
                (where.isEmpty() ? db.SelectValue(from)
                                 : db.SelectValue(from + QStringLiteral(" WHERE ") + where.Sql, where.Params))
                    .toInt();
            g->PocetText = QString::number(count);
            g->MaZaznamy = count > 0;
        } catch (const Exception &) {
            g->PocetText = QStringLiteral("chyba");
            g->MaZaznamy = false;
            // Both texts go into one arg call, which fills the places in a single pass; with
            // chained calls a condition containing LIKE '%2' would have its own text taken for a
            // place.
            ShowErrorMsg(kGroupsCaption, QStringLiteral("Chyba v podmínce '%1' pro výběr záznamů do\nskupiny záznamní "
                                                        "povinnosti '%2'.")
                                             .arg(g->GetPodminka(), g->GetTitle()));
            return true;
        }
        // Step hears how many groups are counted so far, 1 after the first; the groups after a
        // stop keep their former counts.
        if (step && !step(++done))
            return false;
    }
    return true;
}

void SwitchSkZazPvTisknout(TdmL &dm, const QString &verze, TSkZazPv &group)
{
    TFTable &table = SkZazPvTable(dm, verze);
    const bool wasOpen = table.Active();
    const bool confirm = table.ConfirmUsrPost;
    try {
        if (!wasOpen)
            table.Open();
        table.ConfirmUsrPost = false;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName(QStringLiteral("Poradi"))->AsInteger() != group.Poradi)
                continue;
            table.Edit();
            table.FieldByName(QStringLiteral("Tisknout"))->SetValue(!group.Tisknout);
            table.Post();
            // Changed only after Post went through, so a failed write leaves the group's mark as
            // it was.
            group.Tisknout = !group.Tisknout;
            break;
        }
    } catch (const Exception &e) {
        // A row still being edited is given up before the message; when opening failed there is
        // nothing to cancel.
        if (table.State() != dsBrowse && table.Active())
            table.Cancel();
        ShowErrorMsg(kGroupsCaption, e.Message());
    }
    table.ConfirmUsrPost = confirm;
    if (!wasOpen && table.Active())
        table.Close();
}
