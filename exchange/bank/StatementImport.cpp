/*
 * Writes the statements of a bank file into a series as bank documents with their lines.
 * ImportStatementFile leads: it reads the file, has it parsed in the account's format, compares
 * account and date, calls CreateStatements and moves the file only after that succeeded.
 * CreateStatements groups the flat rows under their headers and hands them to TStatementWriter.
 * The writer saves a header before its lines, since writeLine sets no link to a statement and
 * relies on the one just saved. An exception in a late movement leaves the whole unit of work
 * uncommitted, including the statements before it.
 */
#include "exchange/bank/StatementImport.h"

#include "exchange/bank/BankFileLines.h"
#include "exchange/bank/ImportScope.h"
#include "exchange/bank/StatementText.h"

#include "ledger/Banka.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CompanyContext.h"
#include "data/company/CompanyObjects.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

const char *const kUnsaved = "Není uložen naposled změněný záznam, uložte jej a spusťte import znovu";

// A statement of the file with its movements.
struct TFileStatement
{
    // Header and Movements point into the Rows of the TStatementFile, so that file must outlive
    // this struct and its Rows must not grow or be reordered meanwhile.
    const TStatementRow *Header = nullptr;
    std::vector<const TStatementRow *> Movements;
    // Sums of the movements by side, needed to recognise a statement for which the file gives no
    // number.
    double Kredit = 0, Debet = 0;
};

// Makes one statement per header row, in the order of the file. A header without movements gives a
// statement with zero sums.
std::vector<TFileStatement> statementsOf(const TStatementFile &file)
{
    std::vector<TFileStatement> statements;
    for (const TStatementRow &row : file.Rows) {
        if (row.Hlavicka) {
            statements.push_back({&row, {}, 0, 0});
            continue;
        }
        // Movements above the first header belong to no statement and are left out.
        if (statements.empty())
            continue;
        TFileStatement &s = statements.back();
        s.Movements.push_back(&row);
        // The direction decides which side the amount goes to; the two sums are later compared
        // with the stored CelkemKredit and CelkemDebet.
        const TBankaKreditDebet kd = BankaKreditDebet(row.SmerPlatby, row.Castka);
        s.Kredit += kd.Kredit;
        s.Debet += kd.Debet;
    }
    return statements;
}

// Saves statements and movements through the data module's tables. It keeps references to the
// module and its database, so it must not outlive them. For a statement, writeHeader has to come
// before the writeLine calls of its movements.
class TStatementWriter
{
public:
    TStatementWriter(TdmC &dm, const QString &rada, const QString &fileName)
        : m_dm(dm)
        , m_db(*dm.dbS())
        , m_rada(rada)
        , m_fileName(fileName)
        , m_settings(LoadPostingSettings(dm.Company(), m_db))
    {}

    // The statement's number from the file, or empty when it gives none and the series numbers it.
    QString numberFromFile(const TStatementRow &header) const
    {
        if (header.CisloVypisu.isEmpty())
            return {};
        const QString pristi = m_db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = ?"),
                                                {m_rada})
                                   .toString();
        // The file's number replaces the last three characters of the series' next number:
        // PristiCislo "240017" and CisloVypisu "005" give "240005". When the next number has three
        // characters or fewer, or there is none, the file's number stands alone.
        return pristi.left(std::max<qsizetype>(0, pristi.size() - 3)) + header.CisloVypisu;
    }

    // Refuses a statement imported before: by its number, or, when the file gives none, by its date and
    // movements (a bank issues one statement of an account for a day).
    void refuseImported(const TFileStatement &s, const QString &cislo) const
    {
        // When the file gives a number, that alone decides; date and sums are not compared.
        if (!cislo.isEmpty()) {
            if (!m_db.SelectValue(QStringLiteral("SELECT DoklCislo FROM CBANKA WHERE DoklRada = ? AND DoklCislo = ?"),
                                  {m_rada, cislo})
                     .isNull())
                throw Exception(
                    QStringLiteral("Doklad %1 již existuje, zkontrolujte nebo jej nejprve smažte").arg(m_rada + cislo));
            return;
        }
        // Date, count of movements and both sums must agree. The sums are floating point, so a
        // difference under half a heller counts as equal: 1250.10 matches 1250.104. COALESCE makes
        // missing totals compare as 0.
        const QVariant same = m_db.SelectValue(
            QStringLiteral("SELECT DoklCislo FROM CBANKA WHERE DoklRada = ? AND KdyVystaveno = ? AND "
                           "COALESCE(PocetPolozek, 0) = ? AND ABS(COALESCE(CelkemKredit, 0) - ?) < 0.005 AND "
                           "ABS(COALESCE(CelkemDebet, 0) - ?) < 0.005"),
            {m_rada, s.Header->DatumVypisu, int(s.Movements.size()), s.Kredit, s.Debet});
        if (!same.isNull())
            throw Exception(QStringLiteral("Výpis ze dne %1 se stejnými pohyby již v řadě %2 je (doklad %3), soubor byl "
                                           "patrně již importován.")
                                .arg(QLocale().toString(s.Header->DatumVypisu, QLocale::ShortFormat), m_rada,
                                     m_rada + same.toString()));
    }

    // The statement, saved by its own rules; its designation.
    QString writeHeader(const TFileStatement &s)
    {
        // Number and duplicates are settled before Append, so a refusal leaves no new record open
        // in taBanka.
        const QString cislo = numberFromFile(*s.Header);
        refuseImported(s, cislo);
        TFTable &h = *m_dm.taBanka;
        h.Append();
        if (cislo.isEmpty())
            m_dm.Banka().Rules().ProposeDoklad(m_rada); // its save takes the series' next free number
        else
            h.FieldByName(QStringLiteral("Doklad"))->SetAsString(m_rada + cislo);
        h.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(s.Header->DatumVypisu);
        h.FieldByName(QStringLiteral("Poznamka"))->SetAsString(m_fileName);
        h.Post();
        // Read after Post, because a proposed number becomes final only with the save.
        return h.FieldByName(QStringLiteral("Doklad"))->AsString();
    }

    // A movement as the statement's line, saved by the line's own rules: the paid amounts of the record
    // it settles and its posting go with it.
    void writeLine(const TStatementRow &m)
    {
        TFTable &t = *m_dm.taBankaP;
        const auto f = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
        t.Append();
        f("BaUcet")->SetAsString(m.BaUcet);
        f("KodBanky")->SetAsString(m.KodBanky);
        f("SmerPlatby")->SetAsString(m.SmerPlatby);
        f("Castka")->SetAsFloat(m.Castka);
        f("CastkaVlastni")->SetAsFloat(m.Castka);
        // the rule links the receivable or payable this symbol finds exactly once and takes its data over
        f("VarSym")->SetAsString(m.VS);
        f("KonSym")->SetAsString(m.KS);
        f("SpecSym")->SetAsString(m.SS);
        // Text can already be filled here by the rule that ran on VarSym. That text then stays and
        // the bank's own goes to the note, so VarSym must be set before this test.
        if (f("Text")->AsString().isEmpty())
            f("Text")->SetAsString(m.Text);
        else
            f("Poznamka")->SetAsString(m.Text);
        if (!m.AV.isEmpty()) {
            // An empty note and the message "rent" give ";rent", which the loop trims to "rent";
            // the note "May" gives "May;rent".
            QString poznamka = f("Poznamka")->AsString() + u';' + m.AV;
            while (poznamka.startsWith(u';'))
                poznamka.remove(0, 1);
            f("Poznamka")->SetAsString(poznamka);
        }
        // a payment in the own currency names no other one
        if (!m.MenaPlatby.isEmpty() && m.MenaPlatby != m_settings.Mena) {
            f("MenaCizi")->SetAsString(m.MenaPlatby);
            f("CastkaCizi")->SetAsFloat(m.CastkaPlatby);
        }
        // Zero means that the file gives no rate, so the line's Kurz is left as it is.
        if (m.Kurz != 0)
            f("Kurz")->SetAsFloat(m.Kurz);
        // A movement without a due date is booked on the date of its statement.
        f("KdyUcPripad")->SetValue(m.DatumSpl.isValid() ? m.DatumSpl : m.DatumVypisu);
        if (m.DatumOdepsani.isValid())
            f("DatumOdepsani")->SetValue(m.DatumOdepsani);
        CompleteImportedLine(t, m_settings);
        // Such a line is still saved; the note only asks the user to check it. Further lines of
        // this kind assign the same text again, so it appears once.
        if (m.Castka == 0 || m.SmerPlatby.isEmpty())
            Note = QStringLiteral("Při importu se vyskytla nezadaná částka nebo směr platby. Zkontrolujte vytvořené výpisy.");
        t.Post();
    }

    // Read by CreateStatements after the last line; empty when no movement lacked its amount or
    // direction.
    QString Note;

private:
    TdmC &m_dm;
    TDatabase &m_db;
    QString m_rada, m_fileName;
    TPostingSettings m_settings;
};

} // namespace

// Takes the first LFIRMAUC row of the series. An empty series or no row gives an account with
// Found false, which Usable() refuses.
THBAccount GetHBAccountForRada(TdmC &dm, const QString &rada)
{
    THBAccount account;
    if (rada.isEmpty())
        return account;
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT BaUcet, KodBanky, PouzivaHB, FormatHB, CestaKVypisu, "
                                               "PresunoutVypisPoZprac, CestaProPresunVypisu FROM LFIRMAUC "
                                               "WHERE DoklRada = ?"));
    st.bindAll({rada});
    if (!st.step())
        return account;
    // The indexes below follow the order of the SELECT list, so a change there has to be carried
    // over to them and to the loop's bound.
    QVariantList row;
    for (int k = 0; k < 7; ++k)
        row << st.column(k);
    account.Found = true;
    account.BaUcet = row.at(0).toString();
    account.KodBanky = row.at(1).toString();
    account.CestaKVypisu = row.at(4).toString();
    // CestaKVypisu is filled with or without homebanking. Without it Format stays empty, which
    // makes Usable() false.
    if (row.at(2).toBool()) {
        // IsStatementFormat compares exactly, so a stored " abo" has to become "ABO" here.
        account.Format = row.at(3).toString().trimmed().toUpper();
        account.Presunout = row.at(5).toBool();
        account.CestaProPresun = row.at(6).toString();
    }
    return account;
}

QString CheckStatementDate(TdmC &dm, const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("Chybné datum v iportovaném výpisu. Zkontrolujte importovaný soubor.");
    // the same period the statement's own save keeps to, so that the file is refused before its first line
    const TdmL &l = dm.dmL();
    if (!l.IsDateInZpracObdobi(date)) {
        const QDate start = l.PeriodStart().date(), end = l.PeriodEnd().date();
        // A limit of the period that has no date is shown as empty text.
        const auto text = [](const QDate &d) { return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString(); };
        return QStringLiteral("Iportovaný výpis ze dne %1 je mimo zpracovávanmé období (%2 - %3). Zpracovávané "
                              "období můžete změnit v Nastavení")
            .arg(text(date), text(start), text(end));
    }
    return {};
}

TStatementImport CreateStatements(TdmC &dm, const QString &rada, const QString &seriesAccount,
                                  const QString &fileName, const TStatementFile &file)
{
    TStatementImport result;
    if (!dm.Company().IsFirmaOpen()) {
        result.Message = QStringLiteral("Není otevřena žádná firma.");
        return result;
    }
    if (IsEditing(*dm.taBanka) || IsEditing(*dm.taBankaP)) {
        result.Message = QString::fromUtf8(kUnsaved);
        return result;
    }
    const QString account16 = Account16(seriesAccount);
    // Designations and note stay apart from the result until Commit has passed, so a failed import
    // names no statements that were not kept.
    QStringList doklady;
    QString note;
    try {
        TStatementImportScope scope(dm);
        // Declared after the scope, so it is destroyed before it: the unit of work ends while the
        // import scope still holds.
        TUnitOfWork unit(*dm.dbS());
        TStatementWriter writer(dm, rada, fileName);
        for (const TFileStatement &s : statementsOf(file)) {
            // A file may hold statements of several accounts. Those of other accounts are skipped
            // with their movements, and the note names the last account skipped.
            if (s.Header->BaUcetFirmy != account16) {
                note = QStringLiteral("Importovaný soubor obsahuje ještě pohyby dalšího bankovního účtu %1")
                           .arg(s.Header->BaUcetFirmy);
                continue;
            }
            doklady << writer.writeHeader(s);
            for (const TStatementRow *m : s.Movements)
                writer.writeLine(*m);
        }
        if (!writer.Note.isEmpty())
            note = note.isEmpty() ? writer.Note : note + u'\n' + writer.Note;
        unit.Commit();
    } catch (const EAbort &) {
        // the rule that stopped has shown its reason
        result.Message = QStringLiteral("Import byl zastaven, ze souboru nebylo nic importováno.");
        return result;
    } catch (const Exception &e) {
        result.Message = QStringLiteral("Chyba při importu : %1").arg(e.Message());
        return result;
    }
    result.Ok = true;
    result.Note = note;
    result.Doklady = doklady;
    return result;
}

TStatementImport ImportStatementFile(TdmC &dm, const QString &rada, const THBAccount &account, const QString &path)
{
    TStatementImport result;
    const QString name = QFileInfo(path).fileName();
    const TBankFileLines read = ReadBankFileLines(path);
    if (!read.Ok) {
        result.Message = read.Message;
        return result;
    }
    if (read.Lines.isEmpty()) {
        result.Message = QStringLiteral("Soubor neobsahuje výpis z účtu");
        return result;
    }
    const TStatementFile file = ReadStatementFile(read.Lines, account.BaUcet, account.KodBanky, account.Format);
    if (!file.Ok) {
        result.Message = QStringLiteral("Chyba při importu výpisu. %1").arg(file.Message);
        return result;
    }
    // Both sides are in the sixteen-digit form without a hyphen, so different spellings of one
    // account agree.
    if (file.FileAccount != Account16(account.BaUcet)) {
        result.Message = QStringLiteral("Bankovní účet %1, přiřazený vybrané dokladové řadě, neodpovídá číslu účtu %2 v "
                                        "importovaném výpisu.")
                             .arg(account.BaUcet, file.FileAccount);
        return result;
    }
    // This is the date of the file's last statement; earlier ones meet the period rule when they
    // are saved.
    result.Message = CheckStatementDate(dm, file.DatumVypisu);
    if (!result.Message.isEmpty())
        return result;
    result = CreateStatements(dm, rada, account.BaUcet, name, file);
    if (!result.Ok) {
        result.Message = QStringLiteral("Chyba při zpracování importovaného výpisu. %1").arg(result.Message);
        return result;
    }
    if (account.Presunout) {
        const QString folder = account.CestaProPresun;
        // The empty path needs its own test, because QDir takes it as the working directory, which
        // exists.
        if (!folder.isEmpty() && QDir(folder).exists()) {
            const QString target = QDir(folder).filePath(name);
            QFile::remove(target);
            // The original is removed only after the copy succeeded.
            if (QFile::copy(path, target))
                QFile::remove(path);
            result.Note = QStringLiteral("Soubor %1 byl po importu přesunut do %2.").arg(name, folder);
        } else {
            result.Note = QStringLiteral("Soubor %1 nebylo možné po importu přesunut do %2. Přesuňte jej ručně a "
                                         "zkontrolujte cesty v Nastavení %3, Homebanking.")
                              .arg(name, folder, FirmaSubjectNoun(dm.Company().OpenFirma(), 2));
        }
    }
    return result;
}
