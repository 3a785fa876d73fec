#include "ledger/LedgerLookups.h"

#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"

#include "data/SharedCalc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/LocateEx.h"

namespace {

QString lookup(TTable &table, const QString &keyField, const QString &code, const QString &resultField)
{
    if (!table.Active())
        table.Open();
    const QVariant value = table.ReadCached({resultField, keyField, code}, [&] {
        return LookupEx(table, keyField, code, resultField, QString(), true, true);
    });
    return value.isNull() ? QString() : value.toString();
}

QString adresy(TdmL &dm, const QString &firma, const char *field)
{
    return GetAdresyField(dm, firma, QString::fromLatin1(field));
}

// Finds the record past the master link and the filter with the controls off; Read runs on it when
// found, and the position comes back in every case.
template <class Read>
bool readLocated(TTable &table, const QString &keyField, const QString &code, Read read)
{
    if (!table.Active())
        table.Open();
    TLocateExParams params;
    params.IgnoreMaster = true;
    params.IgnoreFilter = true;
    params.DisableControls = true;
    params.RestorePosition = true;
    bool found = false;
    try {
        found = LocateExStart(table, keyField, code, {}, params);
        if (found)
            read(table);
    } catch (...) {
        LocateExEnd(table, params);
        throw;
    }
    LocateExEnd(table, params);
    return found;
}

} // namespace

QString GetDoklRadaAgenda(TdmL &dm, const QString &rada)
{
    return lookup(*dm.taDoklRady, QStringLiteral("Rada"), rada, QStringLiteral("Agenda"));
}

QString GetAdresyField(TdmL &dm, const QString &firma, const QString &fieldName)
{
    return lookup(*dm.taAdresy, QStringLiteral("Firma"), firma, fieldName);
}

QString GetAdresyKodBanky(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "KodBanky");
}
QString GetAdresyKrestniJmeno(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "KrestniJmeno");
}
QString GetAdresyCeleJmeno(TdmL &dm, const QString &firma)
{
    return JoinWithSpaces(adresy(dm, firma, "Titul"), adresy(dm, firma, "KrestniJmeno"), adresy(dm, firma, "Prijmeni"),
                          adresy(dm, firma, "ZaPrijmenim"));
}
QString GetAdresyPrijmeni(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Prijmeni");
}
QString GetAdresyZaPrijmenim(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "ZaPrijmenim");
}
QString GetAdresyTelefon(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Telefon");
}
QString GetAdresyMobil(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Mobil");
}
QString GetAdresyEmail(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Email");
}
QString GetAdresyBaUcet(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "BaUcet");
}
QString GetAdresyUlice(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Ulice");
}
QString GetAdresyPSC(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "PSC");
}
QString GetAdresyMisto(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Misto");
}
QString GetAdresyTitul(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "Titul");
}
QString GetAdresySpecSym(TdmL &dm, const QString &firma)
{
    return adresy(dm, firma, "SpecSym");
}

QString GetAdresyNazevInformativni(TdmL &dm, const QString &firma)
{
    TTable &table = *dm.taAdresy;
    if (!table.Active())
        table.Open();
    const QString key = QStringLiteral("Firma");
    return table
        .ReadCached({QStringLiteral("NazevInformativni"), key, firma},
                    [&] {
                        QString name;
                        readLocated(table, key, firma, [&name](TTable &t) {
                            name = FormatNazevInformativni(t.FieldByName(QStringLiteral("Nazev"))->AsString(),
                                                           t.FieldByName(QStringLiteral("Prijmeni"))->AsString(),
                                                           t.FieldByName(QStringLiteral("Misto"))->AsString());
                        });
                        return QVariant(name);
                    })
        .toString();
}

QString GetStredNazev(TdmL &dm, const QString &stredisko)
{
    return lookup(*dm.taStred, QStringLiteral("Stredisko"), stredisko, QStringLiteral("Nazev"));
}

QString GetZakazkaNazev(TdmL &dm, const QString &zakazka)
{
    return lookup(*dm.taZakazky, QStringLiteral("Zakazka"), zakazka, QStringLiteral("Nazev"));
}

QString GetVykonNazev(TdmL &dm, const QString &vykon)
{
    return lookup(*dm.taVykony, QStringLiteral("Vykon"), vykon, QStringLiteral("Nazev"));
}

QString GetDruhSloupec(TdmL &dm, const QString &druh)
{
    return lookup(*dm.taDruhy, QStringLiteral("Druh"), druh, QStringLiteral("Sloupec"));
}

QString GetDruhNazev(TdmL &dm, const QString &druh)
{
    return lookup(*dm.taDruhy, QStringLiteral("Druh"), druh, QStringLiteral("Nazev"));
}

QString GetSloupecNazev(TdmL &dm, const QString &sloupec)
{
    return lookup(*dm.taSloupce, QStringLiteral("Sloupec"), sloupec, QStringLiteral("Nazev"));
}

QString GetAgendaNazev(TdmL &dm, const QString &agenda)
{
    return lookup(*dm.taAgendy, QStringLiteral("Agenda"), agenda, QStringLiteral("Nazev"));
}

QString GetUcetNazev(TdmL &dm, const QString &ucet)
{
    return lookup(*dm.taRozvrh, QStringLiteral("Ucet"), ucet, QStringLiteral("Nazev"));
}

bool GetDruhyUcty(TdmL &dm, const QString &druh, QString &ucetMD, QString &ucetD)
{
    TTable &table = *dm.taDruhy;
    if (!table.Active())
        table.Open();
    const QString key = QStringLiteral("Druh");
    const QVariantList found = table
                                   .ReadCached({QStringLiteral("Ucty"), key, druh},
                                               [&] {
                                                   QString md;
                                                   QString d;
                                                   const bool any = readLocated(table, key, druh, [&](TTable &t) {
                                                       md = t.FieldByName(QStringLiteral("UcetMD"))->AsString();
                                                       d = t.FieldByName(QStringLiteral("UcetD"))->AsString();
                                                   });
                                                   return QVariant(QVariantList{any, md, d});
                                               })
                                   .toList();
    ucetMD = found.value(1).toString();
    ucetD = found.value(2).toString();
    return found.value(0).toBool();
}
