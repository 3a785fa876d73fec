#include "ledger/DoklRadyChecks.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"

#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

QString agendaName(TdmL &dm, const QString &agenda)
{
    TSqlStatement select(*dm.taAgendy->Database(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(QuoteIdentifier(QStringLiteral("Nazev")), GetSqlTableName(*dm.taAgendy),
                                  QuoteIdentifier(QStringLiteral("Agenda"))));
    select.bind(1, agenda);
    return select.step() ? select.column(0).toString() : QString();
}

} // namespace

QString DefaultTypDokladu(const QString &agenda)
{
    return agenda == u"PF" || agenda == u"VF" ? QStringLiteral("F") : QString();
}

void CheckDoklRadaRecord(TdmL &dm, TCheckLists &lists, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return;
    TFTable &t = *dm.taDoklRady;
    TField &rada = *t.FieldByName(QStringLiteral("Rada"));
    TField &agenda = *t.FieldByName(QStringLiteral("Agenda"));
    TField &pristi = *t.FieldByName(QStringLiteral("PristiCislo"));
    TField &typ = *t.FieldByName(QStringLiteral("TypDokladu"));
    TField &ucet = *t.FieldByName(QStringLiteral("Ucet"));
    TField &mena = *t.FieldByName(QStringLiteral("Mena"));
    const auto checks = [field](const TField &f) { return !field || field == &f; };
    const auto error = [&lists](const QString &text, TField &f) { lists.Errors << TCheckEntry{text, &f}; };
    const auto warning = [&lists](const QString &text, TField &f) { lists.Warnings << TCheckEntry{text, &f}; };
    int count = 0;
    if (!field) {
        CheckRequiredField(rada, lists.Errors, count, false);
        CheckRequiredField(agenda, lists.Errors, count, false);
    }
    const QString agendaCode = agenda.AsString();
    if (checks(agenda) && !agendaCode.isEmpty() && !RowExists(*dm.taAgendy, {QStringLiteral("Agenda")}, {agendaCode}))
        error(QStringLiteral("Chybný typ agendy %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(agendaCode),
              agenda);
    if (checks(pristi)) {
        if (!IsDigitsOnly(pristi.AsString()))
            error(QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), pristi);
        else if (pristi.AsString().size() <= 3)
            warning(QStringLiteral("Krátké číslo dokladu %1. Pro srávné třídění používejte alespoň 4 místná čísla s "
                                   "levostrannými nulami nebo 6 místná s předčíslím roku.")
                        .arg(pristi.AsString()),
                    pristi);
    }
    if (checks(typ)) {
        const QString typDokladu = typ.AsString();
        const bool typed = agendaCode == u"PF" || agendaCode == u"VF" || agendaCode == u"SO" || agendaCode == u"O";
        static const QStringList known{QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("I"),
                                       QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("O"),
                                       QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("S"),
                                       QStringLiteral("V"), QStringLiteral("Z")};
        if (typed && !known.contains(typDokladu))
            error(
                QStringLiteral("Chybný typ dokladu %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(typDokladu),
                typ);
        else if (!typed && !typDokladu.isEmpty())
            error(QStringLiteral("Chybný typ dokladu %1 (u agendy \"%2\" nevyplňujte typ dokladu).")
                      .arg(typDokladu, agendaName(dm, agendaCode)),
                  typ);
    }
    if (checks(ucet) && dm.Company().IsPU() && !ucet.AsString().isEmpty() &&
        !RowExists(*dm.taRozvrh, {QStringLiteral("Ucet")}, {ucet.AsString()}))
        error(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                  .arg(ucet.AsString()),
              ucet);
    if (checks(mena)) {
        const QString code = mena.AsString();
        if (code.isEmpty()) {
            warning(QStringLiteral("Nezadaná hodnota údaje Měna. Dokladová řada by měla mít přiřazenou měnu. Pokud "
                                   "není měna pro dokladovou řadu specifická, zadejte vlastní měnu."),
                    mena);
        } else {
            if (!RowExists(*dm.taMeny, {QStringLiteral("Mena")}, {code}))
                error(QStringLiteral("Měna %1 není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn.")
                          .arg(code),
                      mena);
            if (!dm.taFirma->FieldByName(QStringLiteral("PouzitCiziMeny"))->AsBoolean() &&
                code != dm.taFirma->FieldByName(QStringLiteral("Mena"))->AsString())
                error(QStringLiteral("Použitá cizí měna při nastavení, kdy se cizí měny nepoužívají. Zadejte tuzemskou "
                                     "měnu nebo opravte nastavení firmy."),
                      mena);
        }
    }
}
