/*
 * Builds the converters that turn old partner records into rows of LADRESY, and the partners' bank
 * accounts into rows of LADRUCT. Each builder only fills in a TVuvoConverter: the source fields it
 * needs, a step that empties the target table and a step that converts one record, so nothing is
 * read or written until those steps are called. Both address converters pass their rows through
 * the same helpers, which add the name and ICO columns before the insert. The DOS one can also
 * recognise the company's own entry and copy it into the company object. The steps hold the
 * database by reference, so it must outlive the converter.
 */
#include "import/vuvo/LedgerAddresses.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "data/company/TBoFirma.h"
#include "lib/util/PersonName.h"
#include "platform/db/TDatabase.h"

#include <QVariantList>

#include <utility>

namespace {

using TAdresaColumns = TImportRow;

// Callers hand over the name at up to 255 characters, so it is split whole and only the parts are
// cut to their columns. Cutting the full name first could lose its end, such as the surname of a
// long name.
void addAdresaName(TAdresaColumns &row, const QString &jmeno)
{
    const TCeleJmeno j = SplitCeleJmeno(jmeno);
    row.append({{QStringLiteral("Titul"), j.Titul.left(15)},
                {QStringLiteral("KrestniJmeno"), j.KrestniJmeno.left(15)},
                {QStringLiteral("Prijmeni"), j.Prijmeni.left(20)},
                {QStringLiteral("ZaPrijmenim"), j.ZaPrijmenim.left(5)}});
}

// For ten zeros the row gets no ICO column at all, so the insert does not mention it. An empty
// source value is not that marker: it still adds the column, with an empty text.
void addAdresaIco(TAdresaColumns &row, const QString &ico10)
{
    if (ico10 != u"0000000000")
        row.append({QStringLiteral("ICO"), OldAddressIco(ico10)});
}

// Throws when the layout lacks the field, so an optional field has to be tested with FindField
// before it is read through here.
QString adresaText(const TVuvoData &reader, const QString &name, int size)
{
    return VuvoTargetText(VuvoSourceField(reader, name), size);
}

} // namespace

// "0012345678" gives "12345678". The two dropped characters are not checked to be zeros, and a
// text of two characters or fewer comes out empty.
QString OldAddressIco(const QString &ico10)
{
    return ico10 == u"0000000000" ? QString() : ico10.mid(2);
}

// The field names are fixed here because this source has no versions. Target columns for which
// nothing is read, such as TypCeny or Dodavatel, are written as an empty text or false.
TVuvoConverter VexoAdresyConverter(TDatabase &company)
{
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import adresáře");
    c.Required = {QStringLiteral("Cislo"), QStringLiteral("Firma"), QStringLiteral("Oddeleni"), QStringLiteral("Jmeno"),
                  QStringLiteral("Ulice"), QStringLiteral("PSC"),   QStringLiteral("Misto"),    QStringLiteral("Stat"),
                  QStringLiteral("Tlf"),   QStringLiteral("Fax"),   QStringLiteral("Ico10"),    QStringLiteral("Dic"),
                  QStringLiteral("PlatDPH"), QStringLiteral("Banka"), QStringLiteral("Ucet"),   QStringLiteral("SpecSym"),
                  QStringLiteral("Kod")};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LADRESY")); };
    c.Record = [&company](TVuvoData &reader, QString &key, QString &name) {
        // Key and name are results for the caller. They are filled before the test below, so a
        // skipped record can still be identified.
        key = adresaText(reader, QStringLiteral("Cislo"), 10);
        name = adresaText(reader, QStringLiteral("Firma"), 50);
        // The key has already lost its trailing blanks, so "00000" followed by blanks is skipped
        // as well. The first member of the outcome says that nothing was written, the second why.
        if (key == u"00000")
            return TVuvoRecordOutcome{false, QStringLiteral("Firma s nevyplněným označením (00000) se nepřevádí")};
        // Read uncut, because the text is divided over two columns below. Cutting it to the 20
        // characters of BaUcet beforehand could lose its end.
        const QString ucet = VuvoSourceField(reader, QStringLiteral("Ucet")).AsString();
        TAdresaColumns row{{QStringLiteral("Firma"), key},
                           {QStringLiteral("Nazev"), name},
                           {QStringLiteral("Oddeleni"), adresaText(reader, QStringLiteral("Oddeleni"), 30)},
                           {QStringLiteral("Ulice"), adresaText(reader, QStringLiteral("Ulice"), 25)},
                           {QStringLiteral("PSC"), adresaText(reader, QStringLiteral("PSC"), 10)},
                           {QStringLiteral("Misto"), adresaText(reader, QStringLiteral("Misto"), 30)},
                           {QStringLiteral("Stat"), adresaText(reader, QStringLiteral("Stat"), 4)},
                           {QStringLiteral("Telefon"), adresaText(reader, QStringLiteral("Tlf"), 25)},
                           {QStringLiteral("Fax"), adresaText(reader, QStringLiteral("Fax"), 25)},
                           {QStringLiteral("DIC"), adresaText(reader, QStringLiteral("Dic"), 14)},
                           {QStringLiteral("PlatDPH"), VuvoSourceField(reader, QStringLiteral("PlatDPH")).AsBoolean()},
                           {QStringLiteral("BaUcet"), GetAccountPart(ucet).left(20)},
                           {QStringLiteral("KodBanky"), GetBankCodePart(ucet)},
                           {QStringLiteral("SpecSym"), adresaText(reader, QStringLiteral("SpecSym"), 10)},
                           {QStringLiteral("Kod"), adresaText(reader, QStringLiteral("Kod"), 10)},
                           {QStringLiteral("TypCeny"), QString()},
                           {QStringLiteral("Poznamka"), QString()},
                           {QStringLiteral("Dodavatel"), false},
                           {QStringLiteral("Odberatel"), false},
                           {QStringLiteral("OznamPovin"), false}};
        addAdresaName(row, adresaText(reader, QStringLiteral("Jmeno"), 255));
        addAdresaIco(row, adresaText(reader, QStringLiteral("Ico10"), 10));
        // These two fields are not in Required, so a layout may lack them, and reading them
        // untested would throw. The same name serves as source field and target column.
        for (const auto &[field, size] : {std::pair{QStringLiteral("Mobil"), 25}, std::pair{QStringLiteral("Email"), 50}})
            if (reader.FindField(field))
                row.append({field, adresaText(reader, field, size)});
        InsertImportRow(company, QStringLiteral("LADRESY"), row);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

// The version only decides names and conditions; the mapping to LADRESY is the same for all
// versions. The record step runs after this function has returned, so it captures the chosen names
// by value. Firma may be null, in which case the company's own entry is treated like any other
// partner; otherwise the object must outlive the converter.
TVuvoConverter DosAdresyConverter(TDatabase &company, TBoFirma *firma, int version, const QString &ownCode)
{
    // Version 7 writes some field names without their accents, but not all: "Jméno", "Místo" and
    // "Poznámka" are spelled the same for every version. A name therefore has to be chosen field
    // by field.
    const bool v7 = version == 7;
    const QString oddeleni = v7 ? QStringLiteral("Oddelení") : QStringLiteral("Oddělení");
    const QString psc = v7 ? QStringLiteral("PSC") : QStringLiteral("PSČ");
    // Three spellings exist: version 6 reads "IČO", version 7 "ICO" and version 8 or 10 "IČO10".
    const QString ico = v7 ? QStringLiteral("ICO") : version < 7 ? QStringLiteral("IČO") : QStringLiteral("IČO10");
    const QString dic = v7 ? QStringLiteral("DIC") : QStringLiteral("DIČ");
    const QString ucetField = v7 ? QStringLiteral("Ucet") : QStringLiteral("Účet");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import adresáře");
    c.Required = {QStringLiteral("ZkrFy"),    QStringLiteral("Firma"),    oddeleni,
                  QStringLiteral("Jméno"),    QStringLiteral("Ulice"),    psc,
                  QStringLiteral("Místo"),    QStringLiteral("Stát"),     QStringLiteral("Telefon"),
                  QStringLiteral("Fax"),      ico,                        dic,
                  QStringLiteral("Plát_DPH"), ucetField,                  QStringLiteral("Spec_Sym"),
                  QStringLiteral("Kód"),      QStringLiteral("TypSlevy"), QStringLiteral("Splatnost"),
                  QStringLiteral("Poznámka")};
    // Only version 7 must have this field. For the other versions the record step looks whether it
    // is there and leaves the column out if not.
    if (v7)
        c.Required << QStringLiteral("Email");
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LADRESY")); };
    c.Record = [&company, firma, version, ownCode, oddeleni, psc, ico, dic, ucetField](TVuvoData &reader, QString &key,
                                                                                      QString &name) {
        // The raw text is kept beside the trimmed and cut key because the test for the own entry
        // compares whole codes. ConvertDosFirma likewise stores the company's code untrimmed.
        const QString zkrFy = VuvoSourceField(reader, QStringLiteral("ZkrFy")).AsString();
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ZkrFy")), 10);
        name = adresaText(reader, QStringLiteral("Firma"), 50);
        const QString ucet = VuvoSourceField(reader, ucetField).AsString();
        const QString ico10 = adresaText(reader, ico, 10);
        TAdresaColumns row{{QStringLiteral("Firma"), key},
                           {QStringLiteral("Nazev"), name},
                           {QStringLiteral("Oddeleni"), adresaText(reader, oddeleni, 30)},
                           {QStringLiteral("Ulice"), adresaText(reader, QStringLiteral("Ulice"), 25)},
                           {QStringLiteral("PSC"), adresaText(reader, psc, 10)},
                           {QStringLiteral("Misto"), adresaText(reader, QStringLiteral("Místo"), 30)},
                           {QStringLiteral("Stat"), adresaText(reader, QStringLiteral("Stát"), 4)},
                           {QStringLiteral("Telefon"), adresaText(reader, QStringLiteral("Telefon"), 25)},
                           {QStringLiteral("Fax"), adresaText(reader, QStringLiteral("Fax"), 25)},
                           {QStringLiteral("DIC"), adresaText(reader, dic, 14)},
                           {QStringLiteral("PlatDPH"), VuvoSourceField(reader, QStringLiteral("Plát_DPH")).AsBoolean()},
                           {QStringLiteral("BaUcet"), GetAccountPart(ucet).left(20)},
                           {QStringLiteral("KodBanky"), GetBankCodePart(ucet)},
                           {QStringLiteral("SpecSym"), adresaText(reader, QStringLiteral("Spec_Sym"), 10)},
                           {QStringLiteral("Kod"), adresaText(reader, QStringLiteral("Kód"), 10)},
                           {QStringLiteral("TypCeny"), adresaText(reader, QStringLiteral("TypSlevy"), 5)},
                           {QStringLiteral("Splatnost"), VuvoSourceField(reader, QStringLiteral("Splatnost")).AsInteger()},
                           {QStringLiteral("Poznamka"), adresaText(reader, QStringLiteral("Poznámka"), 30)},
                           {QStringLiteral("Dodavatel"), false},
                           {QStringLiteral("Odberatel"), false},
                           {QStringLiteral("OznamPovin"), false}};
        addAdresaName(row, adresaText(reader, QStringLiteral("Jméno"), 255));
        addAdresaIco(row, ico10);
        if (reader.FindField(QStringLiteral("Email")))
            row.append({QStringLiteral("Email"), adresaText(reader, QStringLiteral("Email"), 50)});
        // The own entry is an ordinary partner too, so its row is inserted like the others before
        // the company is dealt with.
        InsertImportRow(company, QStringLiteral("LADRESY"), row);
        // The check for an empty own code matters: without it, a partner whose code is empty would
        // be taken for the company when no code was left.
        if (version >= 10 && firma && !ownCode.isEmpty() && zkrFy == ownCode) {
            // the company's own entry: its main bank account, then its identity, which cannot fail
            const qsizetype slash = ucet.indexOf(u'/');
            // "123/0100" gives the account "123" and the bank "0100". Without a slash the whole
            // text is the account and the bank stays empty; a second slash would remain in the
            // bank part.
            const QString account = (slash < 0 ? ucet : ucet.left(slash)).trimmed();
            const QString bank = slash < 0 ? QString() : ucet.mid(slash + 1).trimmed();
            const QString specSym = adresaText(reader, QStringLiteral("Spec_Sym"), 10);
            // The statement comes before the object is touched, so if it throws, firma keeps its
            // former values. The name of the account is made from the first five characters of the
            // bank code.
            company.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni) VALUES (?, ?, ?, ?, ?)"),
                            {bank.left(5), account, bank, specSym, true});
            // The fields read from here on were all read for the address row above, so a missing
            // one would have thrown before the object was changed.
            firma->Nazev = name;
            firma->Oddeleni = adresaText(reader, oddeleni, 30);
            firma->Ulice = adresaText(reader, QStringLiteral("Ulice"), 25);
            firma->PSC = adresaText(reader, psc, 10);
            firma->Misto = adresaText(reader, QStringLiteral("Místo"), 30);
            firma->Telefon = adresaText(reader, QStringLiteral("Telefon"), 25);
            firma->Fax = adresaText(reader, QStringLiteral("Fax"), 25);
            firma->ICO = ico10;
            firma->DIC = adresaText(reader, dic, 14);
            firma->PlatDPH = VuvoSourceField(reader, QStringLiteral("Plát_DPH")).AsBoolean();
            firma->BaUcet = account;
            firma->KodBanky = bank;
            firma->SpecSym = specSym;
        }
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    c.ShowErrors = false;
    return c;
}

// The version matters only for the name of the account field. Every record gives one row, so a
// partner may have several.
TVuvoConverter DosAdrUctConverter(TDatabase &company, int version)
{
    const QString ucetField = version == 7 ? QStringLiteral("Ucet") : QStringLiteral("Účet");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import firemních účtů");
    c.Required = {QStringLiteral("ZkrFy"), QStringLiteral("Název"), QStringLiteral("Spec_Sym"), ucetField};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LADRUCT")); };
    c.Record = [&company, ucetField](TVuvoData &reader, QString &key, QString &name) {
        // Trimmed and cut exactly like the key in DosAdresyConverter, so that Firma here matches
        // Firma in LADRESY. Changing the size in one place only would part long codes from their
        // partners.
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ZkrFy")), 10);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 30);
        company.ExecSQL(QStringLiteral("INSERT INTO LADRUCT (Firma, Nazev, BaUcet, SpecSym) VALUES (?, ?, ?, ?)"),
                        {key, name, VuvoTargetText(VuvoSourceField(reader, ucetField), 20),
                         VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Spec_Sym")), 10)});
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}
