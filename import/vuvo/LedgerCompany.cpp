/*
 * Fills the company's own parameters, either from the DOS parameter file or from an INI file.
 * ConvertDosFirma chooses the field names by version, checks them, and writes the first record to
 * LFIRMA, LFIRMAUC and MPARZPR before it changes the company object. Below version 10 the record
 * also holds the company's identity and bank account. From version 10 it holds only a short code,
 * which is left in the import INI file so that the address book conversion can find the company's
 * own entry. ImportFirmaFromIni goes through the same row and account helpers without any version
 * logic.
 */
#include "import/vuvo/LedgerCompany.h"

#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "data/company/TBoFirma.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDir>

#include <cmath>
#include <optional>

namespace {

// The names of GSHRPAR's fields by the old program's version; empty where the version has none.
struct TDosFirmaFields
{
    QString Nazev, Oddeleni, Ulice, Telefon, Fax, PSC, Misto, ICO, DIC, Ucet, SpecSym, PlatceDPH;
    QString TypOrg, S, V, Z, Mena, ZaokDPH, PrefVarSym, PrefKonSym, DatOtev, UcetPocRoz, UcetKonRoz;
    QString OsszVS, ZkrFy, MalaOrg; // optional but ZkrFy
};

// A name left empty means that the version has no such field. requiredDosFirmaFields and firmaText
// both rely on this, so a new field needs a name only for the versions that have it.
TDosFirmaFields dosFirmaFields(int version)
{
    TDosFirmaFields f;
    const bool v7 = version == 7;
    // From version 10 these names stay empty, because DosAdresyConverter then takes identity and
    // account from the address book.
    if (version < 10) {
        f.Nazev = QStringLiteral("Firma");
        f.Oddeleni = v7 ? QStringLiteral("Oddelení") : QStringLiteral("Oddělení");
        f.Ulice = QStringLiteral("Ulice");
        f.Telefon = QStringLiteral("Telefon");
        f.Fax = QStringLiteral("Fax");
        f.PSC = v7 ? QStringLiteral("PSC") : QStringLiteral("PSČ");
        f.Misto = QStringLiteral("Místo");
        f.ICO = version < 7 ? QStringLiteral("IČO") : v7 ? QStringLiteral("ICO") : QStringLiteral("IČO10");
        f.DIC = v7 ? QStringLiteral("DIC") : QStringLiteral("DIČ");
        f.Ucet = v7 ? QStringLiteral("Ucet") : QStringLiteral("Účet");
        f.SpecSym = QStringLiteral("SpecSym");
        f.PlatceDPH = QStringLiteral("PlátceDPH");
    }
    f.TypOrg = QStringLiteral("TypOrg");
    f.S = QStringLiteral("S");
    f.V = QStringLiteral("V");
    f.Z = QStringLiteral("Z");
    f.Mena = v7 ? QStringLiteral("Mena") : QStringLiteral("Měna");
    f.ZaokDPH = version < 7 ? QStringLiteral("ZaokDPH") : QStringLiteral("ZaoDPH");
    f.PrefVarSym = QStringLiteral("PrefVarSym");
    f.PrefKonSym = QStringLiteral("PrefKonSym");
    f.DatOtev = version < 7 ? QStringLiteral("DatumOtevKnih") : QStringLiteral("DatOtevKni");
    f.UcetPocRoz = version < 7 ? QStringLiteral("ÚčetPočRozv") : v7 ? QStringLiteral("UcetPocRoz") : QStringLiteral("ÚčetPočRoz");
    f.UcetKonRoz = version < 7 ? QStringLiteral("ÚčetKonRozv") : v7 ? QStringLiteral("UcetKonRoz") : QStringLiteral("ÚčetKonRoz");
    if (version < 7)
        f.OsszVS = QStringLiteral("ČísOrgOSSZ");
    if (version >= 10) {
        f.ZkrFy = QStringLiteral("ZkrFy");
        f.MalaOrg = QStringLiteral("MaláOrg");
    }
    return f;
}

// OsszVS and MalaOrg are left out on purpose: they may be missing even in versions that name them,
// and ConvertDosFirma looks for them before use.
QStringList requiredDosFirmaFields(const TDosFirmaFields &f)
{
    QStringList names;
    for (const QString &name : {f.Nazev, f.Oddeleni, f.Ulice, f.Telefon, f.Fax, f.PSC, f.Misto, f.ICO, f.DIC, f.Ucet, f.SpecSym,
                                f.PlatceDPH, f.TypOrg, f.S, f.V, f.Z, f.Mena, f.ZaokDPH, f.PrefVarSym, f.PrefKonSym, f.DatOtev,
                                f.UcetPocRoz, f.UcetKonRoz, f.ZkrFy})
        if (!name.isEmpty())
            names << name;
    return names;
}

// An empty name gives an empty text without asking the reader, where the lookup would throw.
// Unlike VuvoTargetText alone, this removes leading blanks too.
QString firmaText(const TVuvoData &reader, const QString &name)
{
    return name.isEmpty() ? QString() : VuvoTargetText(VuvoSourceField(reader, name), 255).trimmed();
}

// Writes LFIRMA's first row: edited, or a new one when the table has none.
void writeFirmaRow(TDatabase &db, const QStringList &columns, const QVariantList &values)
{
    // The placeholder row gives the UPDATE below something to change; on an empty table it would
    // do nothing and report no error.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LFIRMA")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO LFIRMA (Mena) VALUES (NULL)"));
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    // Columns and values are matched by position, so both lists must have the same length and
    // order, and at least one entry. The statement has no WHERE clause and counts on LFIRMA
    // holding a single row.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET %1").arg(sets.join(QStringLiteral(", "))), values);
}

void insertFirmaUcet(TDatabase &db, const QString &nazevUctu, const QString &baUcet, const QString &kodBanky,
                     const QString &specSym)
{
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni) VALUES (?, ?, ?, ?, ?)"),
               {nazevUctu, baUcet, kodBanky, specSym, true});
}

// The account text split at its first "/": the account and the bank code, trimmed.
std::pair<QString, QString> splitFirmaUcet(const QString &text)
{
    // "19-123/0100" gives "19-123" and "0100". Only the first slash divides, so "1/2/3" gives "1"
    // and "2/3".
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {text.trimmed(), QString()};
    return {text.left(slash).trimmed(), text.mid(slash + 1).trimmed()};
}

} // namespace

QString ImportIniFile(const QString &workFolder)
{
    return JoinPath(workFolder, QStringLiteral("Import.INI"));
}

// Day 1 is 1 January of year 1, so 730120 is 1 January 2000. A fraction is dropped, and anything
// below 1, such as the 0 of an empty date, gives a null date.
QDate VuvoDate(double days)
{
    return days < 1 ? QDate() : QDate(1, 1, 1).addDays(static_cast<qint64>(days) - 1);
}

bool ConvertDosFirma(TVuvoData &reader, TDatabase &company, TBoFirma &firma, const QString &workFolder, int version,
                     int step, int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol)
{
    const TDosFirmaFields f = dosFirmaFields(version);
    // All required fields are checked before anything is written. This exception is thrown outside
    // the try block, so it reaches the caller and is not counted in errors.
    for (const QString &name : requiredDosFirmaFields(f))
        if (!reader.FindField(name))
            throw EVuvoDataError(QStringLiteral("Nebyly nalezeny definice údajů pro %1")
                                     .arg(QDir::toNativeSeparators(reader.FileName())));
    protocol << QStringLiteral("Import parametrů firmy");
    reader.First();
    // Only the first record is used. An empty file changes nothing and still ends with "OK".
    if (!reader.Eof()) {
        const auto text = [&](const QString &name) { return firmaText(reader, name); };
        const auto flag = [&](const QString &name) { return VuvoSourceField(reader, name).AsBoolean(); };
        // Declared outside the try block so that the error message can name the company; it is
        // empty if the failure came before the name was read.
        QString nazev;
        try {
            TUnitOfWork record(company, TUnitOfWork::Savepoint);
            nazev = text(f.Nazev);
            const QDate otevreno = VuvoDate(VuvoSourceField(reader, f.DatOtev).AsFloat());
            QStringList columns{QStringLiteral("Strediska"), QStringLiteral("Vykony"), QStringLiteral("Zakazky"),
                                QStringLiteral("Mena"), QStringLiteral("ZaokDPHNahoru"), QStringLiteral("UcetKonecnyRozvazny"),
                                QStringLiteral("UcetPocatecniRozvazny"), QStringLiteral("DruhPS")};
            // The order must follow the columns above. ReadLedgerOpening later reads Mena,
            // UcetPocatecniRozvazny and DruhPS back from this row for the opening documents.
            QVariantList values{flag(f.S), flag(f.V), flag(f.Z), text(f.Mena).left(3), flag(f.ZaokDPH),
                                text(f.UcetKonRoz).left(6), text(f.UcetPocRoz).left(6), QStringLiteral("PMO")};
            if (!f.OsszVS.isEmpty() && reader.FindField(f.OsszVS)) {
                columns << QStringLiteral("TskpOsszVS");
                values << text(f.OsszVS).left(12);
            }
            writeFirmaRow(company, columns, values);
            // Kept outside the branch because the company object needs both parts again after the
            // commit.
            std::pair<QString, QString> ucet;
            if (version < 10) {
                ucet = splitFirmaUcet(VuvoSourceField(reader, f.Ucet).AsString());
                // A blank account adds no row to LFIRMAUC.
                if (!ucet.first.isEmpty())
                    insertFirmaUcet(company, QStringLiteral("1"), ucet.first, ucet.second, text(f.SpecSym));
            }
            if (!f.MalaOrg.isEmpty() && reader.FindField(f.MalaOrg)) {
                if (company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM MPARZPR")).toInt() == 0)
                    company.ExecSQL(QStringLiteral("INSERT INTO MPARZPR (MalaOrg) VALUES (?)"), {flag(f.MalaOrg)});
                else
                    company.ExecSQL(QStringLiteral("UPDATE MPARZPR SET MalaOrg = ? WHERE Rok = (SELECT MIN(Rok) FROM MPARZPR) "
                                                   "AND Mesic = (SELECT MIN(Mesic) FROM MPARZPR WHERE Rok = "
                                                   "(SELECT MIN(Rok) FROM MPARZPR))"),
                                    {flag(f.MalaOrg)});
            }
            // the company object last: nothing after it can fail, so the record is written whole or not at all
            if (version >= 10) {
                // Written before the commit, so a failure here also keeps the database changes
                // from being committed. The code is stored as read, since DosAdresyConverter
                // compares it with the untrimmed field.
                TExIniFile ini(ImportIniFile(workFolder));
                ini.WriteString(QStringLiteral("GLOBAL"), QStringLiteral("ZkrFy"), VuvoSourceField(reader, f.ZkrFy).AsString());
                ini.UpdateFile();
            }
            record.Commit();
            if (version < 10) {
                // The lookups from here on cannot miss, because these names passed the check for
                // required fields at the start.
                firma.Nazev = nazev;
                firma.Oddeleni = text(f.Oddeleni);
                firma.Ulice = text(f.Ulice);
                firma.PSC = text(f.PSC);
                firma.Misto = text(f.Misto);
                firma.Telefon = text(f.Telefon);
                firma.Fax = text(f.Fax);
                const QString ico = text(f.ICO);
                // Ten zeros mean no number, and the object then keeps the one it had. Otherwise
                // the first two characters go: "0012345678" becomes "12345678".
                if (ico != u"0000000000")
                    firma.ICO = ico.mid(2, 8);
                firma.DIC = text(f.DIC);
                firma.SpecSym = text(f.SpecSym);
                firma.PlatDPH = flag(f.PlatceDPH);
                firma.BaUcet = ucet.first;
                firma.KodBanky = ucet.second;
            }
            firma.DatumOtevUcetKnih = otevreno;
            firma.TypOrganizace = QStringLiteral("P");
        } catch (const Exception &e) {
            // A failed record is counted and logged but not passed on, so the function still
            // returns true; callers have to look at errors.
            ++errors;
            protocol << QStringLiteral("%1 ").arg(nazev) << QStringLiteral("  chyba: %1").arg(e.Message());
        }
        // There is only one record, so 1 % step is zero only for a step of 1, and larger steps
        // report nothing. If the callback refuses, the function returns false without the closing
        // "OK", but a committed record stays.
        if (progress && step > 0 && 1 % step == 0 && !progress(1, reader.GetRecordCount(), reader.FileName()))
            return false;
    }
    protocol << QStringLiteral("OK");
    return true;
}

// The database is written first, so if a statement throws, the company object is still unchanged.
// Nothing is caught here and no unit of work is opened; both are up to the caller.
void ImportFirmaFromIni(TDatabase &company, TBoFirma &firma, const TExIniFile &ini)
{
    // A missing key reads as an empty text, which then replaces the value the company object had.
    const auto key = [&ini](const char *name) { return ini.ReadString(QStringLiteral("Firma"), QLatin1String(name), QString()); };
    const auto [baUcet, kodBanky] = splitFirmaUcet(key("Ucet"));
    // Only the currency is set in LFIRMA, cut to three characters; the other columns of an
    // existing row keep their values.
    writeFirmaRow(company, {QStringLiteral("Mena")}, {key("Mena").left(3)});
    insertFirmaUcet(company, key("Banka").left(5), baUcet, kodBanky, key("SpecSym"));
    firma.Nazev = key("Nazev");
    firma.Ulice = key("Ulice");
    firma.CisloPopisne = key("CisloPopisne");
    firma.Misto = key("Misto");
    firma.PSC = key("PSC");
    firma.Stat = key("Stat");
    firma.ICO = key("ICO");
    firma.DIC = key("DIC");
    firma.Jmeno = key("Jmeno");
    firma.Prijmeni = key("Prijmeni");
    firma.Titul = key("Titul");
    firma.BaUcet = baUcet;
    firma.KodBanky = kodBanky;
    firma.SpecSym = key("SpecSym");
}
