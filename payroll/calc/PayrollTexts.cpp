#include "payroll/calc/PayrollTexts.h"

#include <QHash>

namespace {

QString captionByFirst(const QHash<QChar, QString> &captions, const QString &code)
{
    return code.isEmpty() ? QString() : captions.value(code.at(0));
}

const QString kProcento = QStringLiteral("%");

} // namespace

QString GetTypDanNazev(const QString &typ)
{
    if (typ == QLatin1String("S"))
        return QStringLiteral("Srážková daň");
    if (typ == QLatin1String("Z"))
        return QStringLiteral("Záloha na daň");
    return {};
}

QString GetNezdCTypNazev(const QString &typ)
{
    static const QHash<QChar, QString> captions = {
        {u'A', QStringLiteral("Dary (odpočet)")},
        {u'C', QStringLiteral("Částečná invalidita")},
        {u'D', QStringLiteral("Vyživované dítě")},
        {u'E', QStringLiteral("Příspěvky na penzijní připojištění (odpočet)")},
        {u'I', QStringLiteral("Pojistné na soukromé životní pojištění (odpočet)")},
        {u'L', QStringLiteral("Ostatní roční sleva")},
        {u'M', QStringLiteral("Ostatní měsíční odpočet")},
        {u'N', QStringLiteral("Odpočet na manželku/manžela")},
        {u'O', QStringLiteral("Členské příspěvky člena odborové organizace")},
        {u'P', QStringLiteral("Plná invalidita")},
        {u'R', QStringLiteral("Ostatní roční odpočet")},
        {u'S', QStringLiteral("Sleva na studenta")},
        {u'T', QStringLiteral("Držitel průkazu ZTP-P")},
        {u'U', QStringLiteral("Úroky z úvěru (odpočet)")},
        {u'V', QStringLiteral("Ostatní měsíční sleva")},
        {u'Z', QStringLiteral("Základní sleva na poplatníka")}};
    return captionByFirst(captions, typ);
}

QString GetPracPravVztahNazev(const QString &kod)
{
    static const QHash<QChar, QString> captions = {{u'P', QStringLiteral("Pracovní poměr")},
                                                   {u'M', QStringLiteral("Mimopracovní poměr")}};
    return captionByFirst(captions, kod);
}

QString GetDuchodDruhNazev(const QString &kod)
{
    static const QHash<QChar, QString> captions = {
        {u'0', QStringLiteral("Nepobírá")},
        {u'1', QStringLiteral("Starobní")},
        {u'2', QStringLiteral("Invalidní plný")},
        {u'A', QStringLiteral("Cizí charakteru starobního")},
        {u'B', QStringLiteral("Cizí charakteru invalidního plného")},
        {u'P', QStringLiteral("Pracovní poměr")}};
    return captionByFirst(captions, kod);
}

QString GetDruhSkladbyNazev(const QString &druh)
{
    static const QHash<QString, QString> captions = {{QStringLiteral("P"), QStringLiteral("Příplatky")},
                                                     {QStringLiteral("N"), QStringLiteral("Náhrady")},
                                                     {QStringLiteral("S"), QStringLiteral("Ostatní složky mzdy")},
                                                     {QStringLiteral("D"), QStringLiteral("Dávky")},
                                                     {QStringLiteral("A"), QStringLiteral("Nepřítomnost")}};
    return captions.value(druh);
}

TNazevJednotka GetPriplatekTypNazev(const QString &typ, const QString &mena)
{
    if (typ.startsWith(u'C'))
        return {QStringLiteral("Částkou (paušální)"), mena};
    if (typ.startsWith(u'P'))
        return {QStringLiteral("Procentuální"), kProcento};
    return {};
}

TNazevJednotka GetSlozkaTypNazev(const QString &typ, const QString &mena)
{
    if (typ.startsWith(u'O'))
        return {QStringLiteral("Odměny"), mena};
    if (typ.startsWith(u'P'))
        return {QStringLiteral("Prémie"), kProcento};
    if (typ.startsWith(u'S'))
        return {QStringLiteral("Sankce"), mena};
    return {};
}

TNazevJednotka GetNahradaTypNazev(const QString &typ)
{
    static const QHash<QChar, QString> captions = {{u'D', QStringLiteral("Dovolená")},
                                                   {u'O', QStringLiteral("Ostatní")},
                                                   {u'P', QStringLiteral("Proplacená dovolená")},
                                                   {u'S', QStringLiteral("Svátek")}};
    return {captionByFirst(captions, typ), QString()};
}

TNazevJednotka GetNepritomnostTypNazev(const QString &typ)
{
    static const QHash<QChar, QString> captions = {
        {u'C', QStringLiteral("Vojenské cvičení")},
        {u'D', QStringLiteral("Ostatní")},
        {u'E', QStringLiteral("Neplacené volno")},
        {u'M', QStringLiteral("Mateřská")},
        {u'N', QStringLiteral("Nemoc")},
        {u'O', QStringLiteral("OČR")},
        {u'P', QStringLiteral("Peněžítá pomoc v mateřství")},
        {u'R', QStringLiteral("Neomluvená nepřítomnost")},
        {u'U', QStringLiteral("Pracovní úraz")},
        {u'V', QStringLiteral("Vyrovnávací příspěvek v těh. a mat.")}};
    return {captionByFirst(captions, typ), kProcento};
}

QString GetZaokrouhleniTypNazev(int typ)
{
    switch (typ) {
    case 0:
        return QStringLiteral("dolů");
    case 1:
        return QStringLiteral("aritmeticky");
    case 2:
        return QStringLiteral("nahoru");
    default:
        return {};
    }
}

QString GetZaokrouhleniRadNazev(int rad)
{
    switch (rad) {
    case -2:
        return QStringLiteral("haléře");
    case -1:
        return QStringLiteral("desetníky");
    case 0:
        return QStringLiteral("koruny");
    case 1:
        return QStringLiteral("desetikoruny");
    case 2:
        return QStringLiteral("stokoruny");
    default:
        return {};
    }
}

TSkladbaDruhInfo GetSkladbaDruhInfo(const QString &druh, const QString &typ, const QString &mena)
{
    TNazevJednotka t;
    QString kind;
    if (druh.startsWith(u'A')) {
        kind = QStringLiteral("Nepřítomnost (absence)");
        t = GetNepritomnostTypNazev(typ);
    } else if (druh.startsWith(u'D')) {
        kind = QStringLiteral("Dávka");
        t = {QString(), mena};
    } else if (druh.startsWith(u'N')) {
        kind = QStringLiteral("Náhrada");
        t = GetNahradaTypNazev(typ);
    } else if (druh.startsWith(u'P')) {
        kind = QStringLiteral("Příplatek");
        t = GetPriplatekTypNazev(typ, mena);
    } else if (druh.startsWith(u'S')) {
        kind = QStringLiteral("Mzdová složka");
        t = GetSlozkaTypNazev(typ, mena);
    } else {
        return {};
    }
    return {kind, t.Nazev, t.Jednotka};
}

QString GetChybaDruhuMzdy(const QString &druhSkladby, const QString &typSkladby, const QString &mena)
{
    return QStringLiteral("Chybně vybraný druh mzdy. Vámi pořizovaný druh mzdy %1 zadáte na záložce %2.")
        .arg(GetSkladbaDruhInfo(druhSkladby, typSkladby, mena).Druh, GetDruhSkladbyNazev(druhSkladby));
}

QDate EncodeMzOb(int rok, int mesic)
{
    if (rok == 0 || mesic == 0)
        return {};
    return QDate(rok, mesic, 1);
}

QString FormatMzOb(int rok, int mesic, QChar separator)
{
    return QString::number(mesic) + separator + QString::number(rok);
}

QString FormatMzObKratce(const QDate &datum, QChar separator)
{
    return QString::number(datum.month()) + separator + QStringLiteral("%1").arg(datum.year() % 100, 2, 10, QChar(u'0'));
}

QString FormatMesicColumnName(int suffix, int mesic)
{
    QString name = QStringLiteral("mo%1").arg(mesic, 2, 10, QChar(u'0'));
    if (suffix > 0)
        name += QString::number(suffix);
    return name;
}

QString FormatPracovnikID(const QString &prijmeni, const QString &krestniJmeno, const QString &kod)
{
    QString text = QString(prijmeni + u' ' + krestniJmeno).trimmed();
    if (!kod.isEmpty())
        text += QStringLiteral(" (") + kod.trimmed() + u')';
    return text;
}

QString FormatRodneCisloZData(bool zena, const QDate &datum)
{
    if (!datum.isValid())
        return {};
    return QStringLiteral("%1%2%3/")
        .arg(datum.year() % 100, 2, 10, QChar(u'0'))
        .arg(datum.month() + (zena ? 50 : 0), 2, 10, QChar(u'0'))
        .arg(datum.day(), 2, 10, QChar(u'0'));
}

QString GetPohlaviZRodnehoCisla(const QString &rc)
{
    if (rc.size() < 3 || rc.at(2) == u' ')
        return QStringLiteral("0");
    return rc.at(2) == u'5' || rc.at(2) == u'6' ? QStringLiteral("Ž") : QStringLiteral("M");
}

QString ExtractUliceNazev(const QString &ulice)
{
    const qsizetype blank = ulice.lastIndexOf(u' ');
    return blank < 0 || blank == ulice.size() - 1 ? QString() : ulice.left(blank);
}

QString ExtractCisloDomu(const QString &ulice)
{
    const qsizetype blank = ulice.lastIndexOf(u' ');
    return blank < 0 ? ulice : ulice.mid(blank + 1);
}

bool IsDovolena(const QString &typ)
{
    return typ == QLatin1String("D");
}

bool IsDateInRange(const QDate &od, const QDate &doDne, const QDate &hodnota)
{
    return (!od.isValid() || od <= hodnota) && (!doDne.isValid() || hodnota <= doDne);
}

int CountKalDny(const QDate &od, const QDate &doDne)
{
    if (!od.isValid() || !doDne.isValid())
        return 0;
    return static_cast<int>(od.daysTo(doDne)) + 1;
}

int CalcDnyOdDo(const QDate &od, const QDate &doDne)
{
    return CountKalDny(od, doDne);
}

QDate CalcDatumDo(const QDate &od, double dny)
{
    return od.addDays(static_cast<qint64>(dny) - 1);
}

int GetDnyZamestnaniVMesici(const QDate &nastup, const QDate &ukonceni, int rok, int mesic, int dnyMesice)
{
    auto inMonth = [&](const QDate &d) { return d.isValid() && d.year() == rok && d.month() == mesic; };
    const bool a = inMonth(nastup);
    const bool b = inMonth(ukonceni);
    if (a && b)
        return ukonceni.day() - nastup.day() + 1;
    if (a)
        return dnyMesice - nastup.day() + 1;
    if (b)
        return ukonceni.day();
    return dnyMesice;
}
