/*
 * Turns a file of postal orders into bank movements in two stages: the lines are first parsed into
 * transfers with their orders, touching no table, and only a file parsed to its end goes on to the
 * database. There the statement line carrying a transfer's symbol is rewritten as the fee, and one
 * line per order is appended. The writing runs in one unit of work, committed only when at least
 * one order was added. A refusal comes back as a message with Ok left false, so callers must test
 * Ok first.
 */
#include "exchange/bank/PostalOrderImport.h"

#include "exchange/bank/BankFileLines.h"
#include "exchange/bank/ImportScope.h"
#include "exchange/bank/StatementText.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/FieldValues.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// Crowns and hellers of two columns as an amount; a field that is not a number of digits (empty, a sign,
// "NaN", an exponent) stops the file.
double crownsAndHellers(const QString &crowns, const QString &hellers, int lineNumber)
{
    try {
        // StatementAmount reads a blank text as 0, so blanks are refused here first. The exception
        // is empty because the handler below words the message.
        if (crowns.trimmed().isEmpty() || hellers.trimmed().isEmpty())
            throw EStatementFile(QString());
        // Crowns "01250" and hellers "50" give 1250 + 50 / 100.0 = 1250.5.
        return StatementAmount(crowns, lineNumber) + StatementAmount(hellers, lineNumber) / 100.0;
    } catch (const EStatementFile &) {
        throw EStatementFile(
            QStringLiteral("Chybná částka \"%1,%2\" na řádku %3.").arg(crowns, hellers).arg(lineNumber));
    }
}

const char *const kStructure = "Importovaný soubor nemá požadovanou strukturu, patrně se nejedná o soubor realizovaných "
                               "poštovních poukázek A-V";

} // namespace

TPostalOrderFile ReadPostalOrderFile(const QStringList &lines)
{
    TPostalOrderFile file;
    if (lines.isEmpty()) {
        file.Message = QStringLiteral("Soubor neobsahuje data");
        return file;
    }
    // Besides recognising the format, this guarantees that a transfer exists before the first
    // record "2" reaches Transfers.back() below.
    if (!lines.first().startsWith(u'1')) {
        file.Message = QString::fromUtf8(kStructure);
        return file;
    }
    try {
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString &line = lines.at(k);
            const int number = int(k) + 1;
            if (line.startsWith(u'1')) {
                // The length is checked before the columns are cut, because Columns gives
                // shortened or empty text on a short line instead of failing.
                RequireLength(line, 71, number);
                TPostalTransfer transfer;
                transfer.VS = Columns(line, 16, 25);
                transfer.Poplatek = crownsAndHellers(Columns(line, 64, 68), Columns(line, 70, 71), number);
                file.Transfers.push_back(transfer);
            } else if (line.startsWith(u'2')) {
                // 46 characters cover the fields up to VS; SS lies beyond them and is empty when
                // the line ends there.
                RequireLength(line, 46, number);
                TPostalOrder order;
                // A date that does not fit the picture gives an invalid QDate and does not stop
                // the file; the import then sets no DatumOdepsani.
                order.Datum = StatementDate(Columns(line, 8, 17), QStringLiteral("DD.MM.YYYY"));
                order.PodaciCislo = ZerosRemoved(Columns(line, 18, 22));
                order.Castka = crownsAndHellers(Columns(line, 23, 29), Columns(line, 31, 32), number);
                order.KS = Columns(line, 33, 36).trimmed();
                order.VS = ZerosRemoved(Columns(line, 37, 46));
                order.SS = ZerosRemoved(Columns(line, 47, 56));
                // An order belongs to the nearest record "1" above it. Lines that start with
                // neither "1" nor "2" are passed over.
                file.Transfers.back().Orders.push_back(order);
            }
        }
    } catch (const EStatementFile &e) {
        file.Message = e.Message();
        // One broken line refuses the whole file, so the transfers read before it are dropped too.
        file.Transfers.clear();
        return file;
    }
    file.Ok = true;
    return file;
}

TPostalOrderImport ImportPostalOrders(TdmC &dm, const QString &rada, const QString &cislo,
                                      const TPostalOrderFile &file)
{
    TPostalOrderImport result;
    if (!dm.Company().IsFirmaOpen()) {
        result.Message = QStringLiteral("Není otevřena žádná firma.");
        return result;
    }
    // Checked before anything moves, because Locate, Edit and Append below work on these same two
    // tables.
    if (IsEditing(*dm.taBanka) || IsEditing(*dm.taBankaP)) {
        result.Message = QStringLiteral("Není uložen naposled změněný záznam, uložte jej a spusťte import znovu");
        return result;
    }
    TDatabase &db = *dm.dbS();
    const TPostingSettings settings = LoadPostingSettings(dm.Company(), db);
    const QString druhPoplatku = db.SelectValue(QStringLiteral("SELECT DruhProPostPoplatky FROM LFIRMA")).toString();
    try {
        TStatementImportScope scope(dm);
        TUnitOfWork unit(db);
        TFTable &h = *dm.taBanka;
        TFTable &t = *dm.taBankaP;
        if (cislo.isEmpty() || !h.Locate(QStringLiteral("DoklRada;DoklCislo"), QVariantList{rada, cislo})) {
            result.Message = QStringLiteral("Vyberte bankovní výpis, do jehož položek se poukázky importují.");
            return result;
        }
        t.Refresh();
        const auto f = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
        for (const TPostalTransfer &transfer : file.Transfers) {
            // the collective transfer of the orders: found by its symbol as written, leading zeros and blanks
            // included; the blanks that fill the file's column after it are no part of it
            QString vs = transfer.VS;
            while (vs.endsWith(u' '))
                vs.chop(1);
            // A column "00012345  " is sought as "00012345". A transfer without a symbol or not
            // found in the statement is skipped together with its orders, and the next one is
            // tried.
            if (vs.isEmpty() || !t.Locate(QStringLiteral("VarSym"), vs))
                continue;
            // The found line changes its meaning from the collected sum to the fee. With a fee of
            // 30 and orders of 500 and 700 it becomes 30 outgoing, followed by new incoming lines
            // of 500 and 700.
            t.Edit();
            f("Druh")->SetAsString(druhPoplatku);
            // the fee is what the post office keeps: an expense
            f("SmerPlatby")->SetAsString(QStringLiteral("V"));
            f("Castka")->SetAsFloat(transfer.Poplatek);
            f("CastkaVlastni")->SetAsFloat(transfer.Poplatek);
            f("Text")->SetAsString(QStringLiteral("Poplatek za poštovní služby"));
            // Taken while the found line is still the current record: after Append the same field
            // name would read the new line.
            const QDate datum = DateOf(f("KdyUcPripad")->Value());
            t.Post();
            for (const TPostalOrder &order : transfer.Orders) {
                t.Append();
                f("SmerPlatby")->SetAsString(QStringLiteral("P"));
                f("Castka")->SetAsFloat(order.Castka);
                f("CastkaVlastni")->SetAsFloat(order.Castka);
                f("VarSym")->SetAsString(order.VS);
                f("KonSym")->SetAsString(order.KS);
                f("SpecSym")->SetAsString(order.SS);
                f("Poznamka")->SetAsString(QStringLiteral("Poukázka AV podací číslo %1").arg(order.PodaciCislo));
                if (order.Datum.isValid())
                    f("DatumOdepsani")->SetValue(order.Datum);
                if (datum.isValid())
                    f("KdyUcPripad")->SetValue(datum);
                // Comes after the fields from the file and before Post, so that it works on a line
                // that already has its amount, direction and symbols.
                CompleteImportedLine(t, settings);
                t.Post();
                ++result.Added;
            }
        }
        // Added counts orders, not transfers. Returning here skips Commit.
        if (result.Added == 0) {
            result.Message = QStringLiteral("Nenalezen soubor s odpovídajícím variabilním symbolem a částkou");
            return result;
        }
        unit.Commit();
    } catch (const EAbort &) {
        result.Message = QStringLiteral("Import byl zastaven, ze souboru nebylo nic importováno.");
        // Lines counted before the failure were not committed, so the count goes back to 0.
        result.Added = 0;
        return result;
    } catch (const Exception &e) {
        result.Message = QStringLiteral("Chyba při importu : %1").arg(e.Message());
        result.Added = 0;
        return result;
    }
    result.Ok = true;
    return result;
}

TPostalOrderImport ImportPostalOrderFile(TdmC &dm, const QString &rada, const QString &cislo, const QString &path)
{
    TPostalOrderImport result;
    const TBankFileLines read = ReadBankFileLines(path);
    if (!read.Ok) {
        result.Message = read.Message;
        return result;
    }
    // Parsing is finished before ImportPostalOrders is called, so a malformed file is refused
    // without touching the statement.
    const TPostalOrderFile file = ReadPostalOrderFile(read.Lines);
    if (!file.Ok) {
        result.Message = file.Message;
        return result;
    }
    return ImportPostalOrders(dm, rada, cislo, file);
}
