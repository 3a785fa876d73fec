/*
 * Checks, posts and unposts a single journal line entered by hand, working from the data set
 * record being edited. The checks add messages to a shared list, and posting turns the record into
 * engine arguments. Posting and unposting each change the journal through the engine and then set
 * the posted flag of the source document, both inside one unit of work, so the flag and the
 * journal change together. The caller is expected to have checked the line first, as posting does
 * not repeat the checks.
 */
#include "ledger/posting/HandPosting.h"

#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/posting/DenikLine.h"
#include "ledger/posting/JournalRules.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"

namespace {

// An empty text passes, so a line without a variable symbol is accepted.
bool handLineDigitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

TPostingKey handLineKey(TDataSet &line)
{
    return {FieldText(line, "DoklRada"), FieldText(line, "DoklCislo"),
            line.FieldByName(QStringLiteral("Klic"))->AsInteger()};
}

// The document whose posted flag follows the line.
TDenikLine handLineDocument(TDataSet &line)
{
    // Agenda and key are all that is filled in. The other fields keep their defaults, so the flag
    // rule can rely on nothing else from this line.
    TDenikLine document;
    document.Agenda = FieldText(line, "Agenda");
    const TPostingKey key = handLineKey(line);
    document.DoklRada = key.Rada;
    document.DoklCislo = key.Cislo;
    document.Klic = key.Klic;
    return document;
}

} // namespace

// Returns true when this call found errors, not when the line is in order. With a field given,
// just that field is checked; with null, the whole record is.
bool CheckHandPostedLine(TDatabase &db, TDataSet &line, const TField *only, TCheckList &errors)
{
    // The list may already hold messages from earlier checks, so the result compares sizes instead
    // of testing for an empty list.
    const int before = errors.size();
    const auto is = [&](const char *name) { return !only || only->FieldName() == QLatin1String(name); };
    // The accounts are required only when the whole record is checked, so leaving one blank while
    // still filling in the line raises no message.
    if (!only) {
        int count = 0;
        CheckRequiredField(*line.FieldByName(QStringLiteral("UcetMD")), errors, count, false);
        CheckRequiredField(*line.FieldByName(QStringLiteral("UcetD")), errors, count, false);
    }
    if (is("VarSym") && !handLineDigitsOnly(FieldText(line, "VarSym")))
        errors.append({QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."),
                       line.FieldByName(QStringLiteral("VarSym"))});
    const QString druh = FieldText(line, "Druh");
    if (is("Druh") && !druh.isEmpty() &&
        !db.SelectValue(QStringLiteral("SELECT 1 FROM LDRUHY WHERE Druh = ?"), {druh}).isValid())
        errors.append(
            {QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(druh),
             line.FieldByName(QStringLiteral("Druh"))});
    for (const char *name : {"UcetMD", "UcetD"}) {
        const QString ucet = FieldText(line, name);
        if (!is(name) || ucet.isEmpty())
            continue;
        // COALESCE turns a null count into 0, so an invalid result can only mean that the account
        // is not in the chart. A count of 0 lets the account be posted to, while a count of 3
        // means it has analytic accounts and is refused.
        const QVariant pocetAU =
            db.SelectValue(QStringLiteral("SELECT COALESCE(PocetAU, 0) FROM LROZVRH WHERE Ucet = ?"), {ucet});
        TField *f = line.FieldByName(name);
        if (!pocetAU.isValid())
            errors.append({QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového "
                                          "rozvrhu.")
                               .arg(ucet),
                           f});
        else if (pocetAU.toInt() != 0)
            errors.append({QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém "
                                          "rozvrhu analytické účty, použijte analytický účet.")
                               .arg(ucet),
                           f});
    }
    return errors.size() > before;
}

void SetHandLineKindDirection(TDatabase &db, TDataSet &line)
{
    // A blank or unknown kind finds no row, and the direction is then set to an empty text, so one
    // left from an earlier kind does not linger.
    const QVariant smer = db.SelectValue(QStringLiteral("SELECT SmerPlatby FROM LDRUHY WHERE Druh = ?"),
                                         {FieldText(line, "Druh")});
    line.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(smer.toString());
}

TPostToDenikArgs HandPostedLineArgs(TDataSet &line)
{
    TPostToDenikArgs args;
    args.Key = handLineKey(line);
    // Old and new key are the same, because the line stays under its document.
    args.OldKey = args.Key;
    const QVariant datum = line.FieldByName(QStringLiteral("KdyUcPripad"))->Value();
    args.KdyUcPripad = datum.isNull() ? QDate() : datum.toDate();
    args.Agenda = FieldText(line, "Agenda");
    args.Doklad = FieldText(line, "Doklad");
    args.DokladS = FieldText(line, "DokladS");
    args.TypDokladuS = FieldText(line, "TypDokladuS");
    args.DoklSRada = FieldText(line, "DoklSRada");
    args.DoklSCislo = FieldText(line, "DoklSCislo");
    args.VarSym = FieldText(line, "VarSym");
    args.ParZnak = FieldText(line, "ParZnak");
    args.Text = FieldText(line, "Text");
    args.Druh = FieldText(line, "Druh");
    args.SmerPlatby = FieldText(line, "SmerPlatby");
    args.Firma = FieldText(line, "Firma");
    args.Stredisko = FieldText(line, "Stredisko");
    args.Vykon = FieldText(line, "Vykon");
    args.Zakazka = FieldText(line, "Zakazka");
    args.Poznamka = FieldText(line, "Poznamka");
    args.UcetMD = FieldText(line, "UcetMD");
    args.UcetD = FieldText(line, "UcetD");
    args.Castka = line.FieldByName(QStringLiteral("Celkem"))->AsFloat();
    args.Uhrada = line.FieldByName(QStringLiteral("Uhrada"))->AsBoolean();
    // ReplaceAll is off and Poradi names the line, since the document may have other journal lines
    // that must stay.
    args.ReplaceAll = false;
    args.Poradi = line.FieldByName(QStringLiteral("Poradi"))->AsInteger();
    // Tells the engine that a unit of work is already open, so these arguments must be used inside
    // one, as PostHandLine does.
    args.InTransaction = true;
    return args;
}

bool PostHandLine(TPostingEngine &engine, TDataSet &line)
{
    const TPostToDenikArgs args = HandPostedLineArgs(line);
    TUnitOfWork unit(engine.Database());
    // Any result other than Posted leaves before Commit, with the document's flag untouched.
    if (engine.PostToDenik(args) != TPostResult::Posted)
        return false;
    TJournalRules(engine).SetPrvotniDokladUctovano(handLineDocument(line), QStringLiteral("R"));
    unit.Commit();
    return true;
}

bool UnpostHandLine(TPostingEngine &engine, TDataSet &line)
{
    const TPostingKey key = handLineKey(line);
    TUnitOfWork unit(engine.Database());
    // Counted before the removal, while the line is still in the journal, so the number includes
    // the line about to go.
    const int count =
        engine.Database()
            .SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? "
                                        "AND Klic = ?"),
                         {key.Rada, key.Cislo, key.Klic})
            .toInt();
    if (engine.UnpostFromDenik(key, false, line.FieldByName(QStringLiteral("Poradi"))->AsInteger(), true) !=
        TPostResult::Posted)
        return false;
    // A count of 1 means the last line has gone and the document becomes "N". With 3 lines before,
    // 2 remain and it stays "R".
    TJournalRules(engine).SetPrvotniDokladUctovano(handLineDocument(line),
                                                   count <= 1 ? QStringLiteral("N") : QStringLiteral("R"));
    unit.Commit();
    return true;
}
