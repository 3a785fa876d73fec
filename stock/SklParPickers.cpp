/*
 * Reads the stock-parameters record on which the module's table stands and hands out parts of it.
 * The record is read afresh by readAll, with no copy kept between calls; a picker then copies out
 * its part, choosing the received or issued set, a movement set or the place of an item type.
 * Values per item type travel as arrays indexed by the letter's place in kTypyPolozek, so Z is 0
 * and N is 7. A table error reaches the caller as false, beside whatever had been read by then.
 */
#include "stock/SklParPickers.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

// Holds a reference to the table, not a copy, so the table must outlive the reader and must not
// move while one record is being read.
class TSklParRead
{
public:
    explicit TSklParRead(const TdmS &dm)
        : m_table(*dm.taSklPar)
    {}
    QString text(const QString &name) const { return m_table.FieldByName(name)->AsString(); }
    double number(const QString &name) const { return m_table.FieldByName(name)->AsFloat(); }
    int integer(const QString &name) const { return m_table.FieldByName(name)->AsInteger(); }
    bool flag(const QString &name) const { return m_table.FieldByName(name)->AsBoolean(); }
    // Builds each field name from the prefix and the type's letter: PTypPohybu gives PTypPohybuZ
    // for index 0 and PTypPohybuN for index 7.
    void perType(const QString &prefix, TPoTypech &values) const
    {
        for (int i = 0; i < 8; ++i)
            values[i] = text(prefix + QLatin1Char(kTypyPolozek[i]));
    }

private:
    TFTable &m_table;
};

// The set's name is the prefix of its fields: with VF, index 5 fills Druh[5] from VFDruhL. Type X
// and the rounding line lie outside the eight places, so wholeType never leads to them.
void readFaktury(const TSklParRead &read, const QString &set, TSklParFaktury &faktury)
{
    faktury.TextUD = read.text(set + QStringLiteral("TextUD"));
    for (int i = 0; i < 8; ++i) {
        faktury.Druh[i] = read.text(set + QStringLiteral("Druh") + QLatin1Char(kTypyPolozek[i]));
        faktury.Text[i] = read.text(set + QStringLiteral("Text") + QLatin1Char(kTypyPolozek[i]));
    }
    faktury.DruhX = read.text(set + QStringLiteral("DruhX"));
    faktury.TextX = read.text(set + QStringLiteral("TextX"));
    faktury.DruhZaokr = read.text(set + QStringLiteral("DruhZaokr"));
    faktury.TextZaokr = read.text(set + QStringLiteral("TextZaokr"));
}

// Each value is stored as soon as it is read, so the order of the reads decides what survives a
// failure: an error at PFTextUD leaves VF filled, while PF, ID and the transfer and inventory
// types keep their defaults.
void readZaznam(const TSklParRead &read, TSklParZaznam &z)
{
    z.Sklad = read.text(QStringLiteral("Sklad"));
    z.PristiCisloCenPol = read.text(QStringLiteral("PristiCisloCenPol"));
    z.PristiPoradiPolozky = read.number(QStringLiteral("PristiPoradiPolozky"));
    z.OznDealerCeny = read.text(QStringLiteral("OznDealerCeny"));
    TSklParMarze &c = z.Ceny;
    c.Marze = read.number(QStringLiteral("Marze"));
    // The fields count from 1 and the array from 0: MarzeD[0] comes from MarzeD1 and MarzeD[3]
    // from MarzeD4.
    for (int i = 0; i < 4; ++i)
        c.MarzeD[i] = read.number(QStringLiteral("MarzeD%1").arg(i + 1));
    c.AktualizaceNC = read.flag(QStringLiteral("AktualizaceNC"));
    c.AktualizacePC = read.flag(QStringLiteral("AktualizacePC"));
    c.AktualizaceDC = read.flag(QStringLiteral("AktualizaceDC"));
    c.AktualDodav = read.flag(QStringLiteral("AktualDodav"));
    c.PocetMistPC = read.integer(QStringLiteral("PocetMistPC"));
    c.PocetMistMC = read.integer(QStringLiteral("PocetMistMC"));
    c.ZaokrPCNahoru = read.flag(QStringLiteral("ZaokrPCNahoru"));
    c.ZaokrMCNahoru = read.flag(QStringLiteral("ZaokrMCNahoru"));
    read.perType(QStringLiteral("PTypPohybu"), z.PTypPohybu);
    read.perType(QStringLiteral("VTypPohybu"), z.VTypPohybu);
    z.MetodaSkladu = read.text(QStringLiteral("MetodaSkladu"));
    z.OceneniSkladu = read.flag(QStringLiteral("OceneniSkladu"));
    z.CenyBezDPH = read.flag(QStringLiteral("CenyBezDPH"));
    z.MinusProdej = read.flag(QStringLiteral("MinusProdej"));
    readFaktury(read, QStringLiteral("VF"), z.VF);
    readFaktury(read, QStringLiteral("PF"), z.PF);
    z.ID = read.integer(QStringLiteral("ID"));
    z.UID = read.integer(QStringLiteral("UID"));
    read.perType(QStringLiteral("IPTypP"), z.IPTypP);
    read.perType(QStringLiteral("IVTypP"), z.IVTypP);
    read.perType(QStringLiteral("SPTypP"), z.SPTypP);
    read.perType(QStringLiteral("SVTypP"), z.SVTypP);
}

// The whole record is read for every picker; a failure leaves what was read and answers false.
bool readAll(const TdmS &dm, TSklParZaznam &z)
{
    // Without this reset, a read that fails part-way would leave values of an earlier call among
    // the new ones.
    z = TSklParZaznam();
    // Only Exception and types derived from it turn into false; another exception type passes on
    // to the caller.
    try {
        readZaznam(TSklParRead(dm), z);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// The place of an item type that is compared as a whole text; any other text is the unspecified type.
int wholeType(const QString &typPolozky)
{
    // The loop stops before N because N and the fall-back share place 7: "L" gives 5, while "N",
    // "ZX", "z" and an empty text all give 7.
    for (int i = 0; i < 7; ++i)
        if (typPolozky == QLatin1Char(kTypyPolozek[i]))
            return i;
    return 7;
}

} // namespace

bool GetSklParZaznam(const TdmS &dm, TSklParZaznam &zaznam)
{
    return readAll(dm, zaznam);
}

bool GetSklParPF(const TdmS &dm, TSklParFaktury &faktury)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    // The output is assigned after a failed read too, so nothing of the caller's earlier value is
    // left in it.
    faktury = z.PF;
    return read;
}

bool GetSklParVF(const TdmS &dm, TSklParFaktury &faktury)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    faktury = z.VF;
    return read;
}

bool GetSklParDruhy(const TdmS &dm, bool prijate, TPoTypech &druhy)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    druhy = (prijate ? z.PF : z.VF).Druh;
    return read;
}

bool GetSklParTexty(const TdmS &dm, bool prijate, QString &textUD, TPoTypech &texty)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    const TSklParFaktury &set = prijate ? z.PF : z.VF;
    textUD = set.TextUD;
    texty = set.Text;
    return read;
}

bool GetSklParDruhTextSluzby(const TdmS &dm, bool prijate, QString &druh, QString &text)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    const TSklParFaktury &set = prijate ? z.PF : z.VF;
    const int sluzba = wholeType(QStringLiteral("L"));
    druh = set.Druh[sluzba];
    text = set.Text[sluzba];
    return read;
}

bool GetSklParTypyPohybu(const TdmS &dm, bool prijem, bool s, bool i, TPoTypech &typy)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    // Both flags have to be tested first, or the transfer set would win when both are true. A
    // transfer's issue side, s without i and prijem false, takes SVTypP.
    if (s && i)
        typy = TPoTypech();
    else if (s)
        typy = prijem ? z.SPTypP : z.SVTypP;
    else if (i)
        typy = prijem ? z.IPTypP : z.IVTypP;
    else
        typy = prijem ? z.PTypPohybu : z.VTypPohybu;
    return read;
}

bool GetSklParMarze(const TdmS &dm, TSklParMarze &marze)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    marze = z.Ceny;
    return read;
}

bool GetSklParOznDealerCeny(const TdmS &dm, QString &oznDealerCeny)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    oznDealerCeny = z.OznDealerCeny;
    return read;
}

bool IsSklParCenyBezDPH(const TdmS &dm, bool &cenyBezDPH)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    cenyBezDPH = z.CenyBezDPH;
    return read;
}

bool GetSklParOceneniSkladu(const TdmS &dm, bool &oceneniSkladu)
{
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    oceneniSkladu = z.OceneniSkladu;
    return read;
}

bool GetSklParDruhPolozky(const TdmS &dm, bool prijate, bool podvojne, const QString &typPolozky,
                          const QString &vychozi, QString &druh)
{
    TPoTypech druhy;
    // The read comes before the test of podvojne, so single-entry books get vychozi but still the
    // answer false when the parameters fail. The result tells about the read, not whether druh can
    // be used.
    const bool read = GetSklParDruhy(dm, prijate, druhy);
    druh = podvojne ? druhy[wholeType(typPolozky)] : vychozi;
    // Covers a type with no kind set as well as a read that stopped before its field. For "ZX" in
    // double entry the kind of N is tried first, then vychozi.
    if (druh.isEmpty())
        druh = vychozi;
    return read;
}

bool GetSklParTextPolozky(const TdmS &dm, bool prijate, const QString &typPolozky, QString &text)
{
    QString textUD;
    TPoTypech texty;
    const bool read = GetSklParTexty(dm, prijate, textUD, texty);
    text = SklParTextPolozky(texty, typPolozky);
    return read;
}

QString SklParTextPolozky(const TPoTypech &texty, const QString &typPolozky)
{
    return texty[wholeType(typPolozky)];
}

bool GetSklParTypPohybu(const TdmS &dm, bool prijem, const QString &typPolozky, bool s, bool i, QString &typPohybu)
{
    TPoTypech typy;
    const bool read = GetSklParTypyPohybu(dm, prijem, s, i, typy);
    // Only the first letter counts: "ZX" is goods, while the posting pickers take it for unspecified.
    const QChar first = typPolozky.isEmpty() ? QLatin1Char(' ') : typPolozky.at(0);
    int type = 7;
    for (int t = 0; t < 7; ++t)
        if (first == QLatin1Char(kTypyPolozek[t]))
            type = t;
    typPohybu = typy[type];
    return read;
}

bool GetMetodaSkladu(const TdmS &dm, QString &metoda)
{
    metoda = QStringLiteral("B");
    if (!dm.Company().IsFirmaOpen())
        return false;
    // These books answer without touching the parameters table, so the result is true even when
    // the record could not be read.
    if (!dm.Company().IsPU())
        return true;
    TSklParZaznam z;
    const bool read = readAll(dm, z);
    // Replaces the "B" set at the start, so a read that fails before MetodaSkladu gives an empty
    // method with false.
    metoda = z.MetodaSkladu;
    return read;
}
