/*
 * Composes a file of two sections, the client and the bank accounts, and writes it to the forms
 * folder. WriteFormKompasPar joins the texts of the two section builders, encodes them and
 * replaces the file. Each value passes through oneLine on its way, and account values are also
 * quoted where commas would confuse them. The builders open their tables when closed and leave
 * them open.
 */
#include "ledger/FormKompasPar.h"

#include "ledger/CsvFields.h"
#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"

#include "data/company/TBoFirma.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/EditValueText.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <utility>
#include <vector>

namespace {

const QString kEol = QStringLiteral("\r\n");

// A line break inside a value would start a key of its own in the file.
QString oneLine(QString value)
{
    // The characters are removed, not replaced by a blank: a value of two lines "a" and "b"
    // becomes "ab".
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

// An unset flag gives an empty value, which stays distinct from "False".
QString fieldFlag(TDataSet &table, const char *name)
{
    const TField *field = table.FieldByName(name);
    if (field->IsNull())
        return {};
    return field->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
}

QString fieldDate(TDataSet &table, const char *name)
{
    const TField *field = table.FieldByName(name);
    if (field->IsNull())
        return {};
    return DateToText(field->AsDateTime().date());
}

// A blank, a comma, a quote or a control character calls for quotes, and inner quotes are doubled:
// 5" disk becomes "5"" disk". An empty value stays unquoted.
QString quotedIfNeeded(const QString &value)
{
    bool needs = false;
    for (const QChar c : value)
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() < 0x20)
            needs = true;
    if (!needs)
        return value;
    QString inner = value;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Opens the table when needed but does not move in it; the caller reads the row it stands on.
TFTable &firmaRow(TdmL &dm)
{
    TFTable &firma = *dm.taFirma;
    if (!firma.Active())
        firma.Open();
    return firma;
}

} // namespace

QString GetClientInfoText(TdmL &dm)
{
    // Without an open company there is nothing to describe, and the exception comes before any
    // table is opened.
    TBoFirma *open = dm.Company().OpenFirma();
    if (!open)
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    const TBoFirma &f = *open;
    TFTable &l = firmaRow(dm);
    // The order here is the order in the file, and the keys are written exactly as spelled. An
    // empty pair of braces still writes its key, with nothing after the equals sign. Values come
    // partly from the company object and partly from the row of its table.
    const std::vector<std::pair<const char *, QString>> keys = {
        {"ID", {}},
        {"Description", f.Oznaceni},
        {"Name", f.Nazev},
        {"Division", f.Oddeleni},
        {"Prefix", f.Titul},
        {"FirstName", f.Jmeno},
        {"LastName", f.Prijmeni},
        {"Suffix", {}},
        {"Street", f.Ulice},
        {"PBox", f.POBox},
        {"ZipCode", f.PSC},
        {"City", f.Misto},
        {"District", f.Okres},
        {"Country", f.Stat},
        {"Phone", f.Telefon},
        {"Fax", f.Fax},
        {"Mobile", f.Mobil},
        {"Email", f.Email},
        {"WWW", f.WWW},
        {"CIN", f.ICO},
        {"TIN", f.DIC},
        {"Code", {}},
        {"LegalNature", {}},
        {"PayerAddedValue", BoolToText(f.PlatDPH)},
        {"Client", {}},
        {"Corporation", BoolToText(f.PravnickaOsoba)},
        {"RegisterWrited", fieldFlag(l, "RejstrikZapsana")},
        {"RegisterOffice", FieldText(l, "RejstrikSoud")},
        {"RegisterDate", fieldDate(l, "RejstrikDatum")},
        {"RegisteMark", FieldText(l, "RejstrikZnacka")},
        {"TAVQuarter", BoolToText(f.CtvrtletniPlatceDPH)},
        {"TAVRoundUp", {}},
        {"FOCity", FieldText(l, "TskpFU")},
        {"HICode", FieldText(l, "TskpZPKod")},
        {"HIName", FieldText(l, "TskpZP")},
        {"CSSAVarSym", FieldText(l, "TskpOsszVS")},
        {"FPPersonalName", f.RodnePrijmeni},
        {"FPPersonalNo", f.RodneCislo},
        {"FPCitizenship", f.StatniPrislusnost},
        {"FPPassportNumber", f.CisloOP},
        {"FPDateCommend", fieldDate(l, "DatumZahajeni")},
        {"fillStr", FieldText(l, "OKEC")},
        {"fillStr2", FieldText(l, "OKEC1")},
        {"MajorArticle", FieldText(l, "PredmetPodnikaniHlavni")},
        {"SecondaryArticle", FieldText(l, "PredmetPodnikaniDalsi")},
        {"CommercialName", f.ObchJmeno},
        {"AppComName", f.DodatekObJmena},
        {"AgentFirstName", FieldText(l, "ZastupceJmeno")},
        {"AgentLastName", FieldText(l, "ZastupcePrijmeni")},
        {"AgentPosition", FieldText(l, "ZastupcePostaveni")},
        {"UserName", dm.Company().User().DisplayName()},
        {"Comment", f.Poznamka},
    };
    QString text = QStringLiteral("[ClientInfo]") + kEol;
    for (const auto &[key, value] : keys)
        text += QString::fromLatin1(key) + QLatin1Char('=') + oneLine(value) + kEol;
    // The second line end leaves a blank line between this section and the next.
    return text + kEol;
}

// The position gives a value its meaning, so an empty one still keeps its comma: 123, 0100,
// nothing, Main and Old Town give 123,0100,,Main,"Old Town".
QString BankAccountLine(const QString &baUcet, const QString &kodBanky, const QString &specSym,
                        const QString &nazevUctu, const QString &misto)
{
    QStringList values;
    for (const QString &value : {baUcet, kodBanky, specSym, nazevUctu, misto})
        values << quotedIfNeeded(oneLine(value));
    return values.join(QLatin1Char(','));
}

QString GetBankAccountsText(TdmL &dm)
{
    TFTable &ucty = *dm.taFirmaUct;
    if (!ucty.Active())
        ucty.Open();
    // Without accounts even the section's heading is left out.
    if (ucty.IsEmpty())
        return {};
    QString text = QStringLiteral("[BankAccounts]");
    // One walk over the whole table for each value of the flag: the first writes the main account,
    // the second the others, whatever order the table has.
    const auto addLines = [&](bool hlavni) {
        for (ucty.First(); !ucty.Eof(); ucty.Next()) {
            if (ucty.FieldByName(QStringLiteral("Hlavni"))->AsBoolean() != hlavni)
                continue;
            // The line end goes in front of each account because the heading was added without
            // one; the last line gets its own at the return.
            text += kEol + BankAccountLine(FieldText(ucty, "BaUcet"), FieldText(ucty, "KodBanky"),
                                           FieldText(ucty, "SpecSym"), FieldText(ucty, "NazevUctu"),
                                           FieldText(ucty, "Misto"));
        }
    };
    addLines(true);
    addLines(false);
    return text + kEol;
}

void WriteFormKompasPar(TdmL &dm, const QString &formsFolder)
{
    // The whole text is built before the file is touched, so an exception from the builders leaves
    // an existing file as it was.
    const QString content = GetClientInfoText(dm) + GetBankAccountsText(dm) + kEol;
    const QString path = QDir(formsFolder).filePath(QStringLiteral("FormKompas.par"));
    // QSaveFile writes to a temporary file and puts it in place of the old one only on commit, so
    // a failed write does not leave half a file.
    QSaveFile file(path);
    // The file carries birth numbers and identity-card numbers: nobody but its owner may read it.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(ToCp1250(content)) >= 0 && file.commit() &&
                         QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failure of opening, writing, committing or setting the permissions ends in the same
    // exception.
    if (!written)
        throw Exception(QStringLiteral("Nelze vytvořit soubor %1.").arg(QDir::toNativeSeparators(path)));
}
