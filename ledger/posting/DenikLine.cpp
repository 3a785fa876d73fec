/*
 * Moves journal lines between memory and the CDENIK table. One ordered column list feeds the SQL
 * text, the binding of parameters and the reading of results, all of which go by position, so a
 * column added or moved must change in the list, in BindDenikLine and in ReadDenikLine together. A
 * second, shorter list with its own reader serves the running totals. Blank texts become null on
 * the way in and empty strings on the way out, and each bound line gets a fresh change stamp.
 */
#include "ledger/posting/DenikLine.h"

#include "platform/db/TSqlStatement.h"

#include <QDateTime>
#include <QStringList>

namespace {
// The order here is the contract: the 32 names match the 32 binds and the 32 column positions read
// back. The static list is built once, on first use.
const QStringList &columns()
{
    static const QStringList list{
        QStringLiteral("DoklRada"),   QStringLiteral("DoklCislo"),   QStringLiteral("Klic"),
        QStringLiteral("Poradi"),     QStringLiteral("Doklad"),      QStringLiteral("DoklSRada"),
        QStringLiteral("DoklSCislo"), QStringLiteral("KdyUcPripad"), QStringLiteral("Agenda"),
        QStringLiteral("DokladS"),    QStringLiteral("TypDokladuS"), QStringLiteral("VarSym"),
        QStringLiteral("ParZnak"),    QStringLiteral("Text"),        QStringLiteral("Druh"),
        QStringLiteral("Sloupec"),    QStringLiteral("UcetMD"),      QStringLiteral("UcetD"),
        QStringLiteral("SmerPlatby"), QStringLiteral("Firma"),       QStringLiteral("Celkem"),
        QStringLiteral("DPH"),        QStringLiteral("Stredisko"),   QStringLiteral("Vykon"),
        QStringLiteral("Zakazka"),    QStringLiteral("Poznamka"),    QStringLiteral("PoznKlic"),
        QStringLiteral("Uhrada"),     QStringLiteral("Mesic"),       QStringLiteral("Rok"),
        QStringLiteral("Zmeneno"),    QStringLiteral("UID")};
    return list;
}

// Cuts the value to the column's width and turns an empty text into null, so blanks have a single
// form in the table.
QVariant text(const QString &value, int width)
{
    return value.isEmpty() ? QVariant() : QVariant(value.left(width));
}

QString str(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Only the first ten characters count, so "2024-03-05 00:00:00" reads as 5 March 2024. Null or
// unreadable text gives an invalid date.
QDate date(const QVariant &v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

QString ChangeStamp()
{
    // Lines written within one millisecond share the text: formatting the local time is dear. So is
    // asking the system for the local time's offset (it reads the zone's file again each time): it is
    // asked once a minute, offsets change only between minutes.
    thread_local qint64 last = -1;
    thread_local qint64 minute = -1;
    thread_local qint64 offsetMs = 0;
    thread_local QString text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The starting values of -1 make the first call on each thread fill the cache. Being
    // thread_local, the cache needs no lock.
    if (now != last) {
        last = now;
        if (now / 60000 != minute) {
            minute = now / 60000;
            offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
        }
        // Shifting the instant by the offset and formatting it as UTC prints local time without
        // another zone lookup: at an offset of 7200000 ms, 10:00 UTC comes out as 12:00.
        text = QDateTime::fromMSecsSinceEpoch(now + offsetMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    return text;
}

// Unlike the binding helper, this keeps an empty text as an empty string, not null.
QString FitText(const QString &text, int width)
{
    return text.left(width);
}

const QString &DenikColumnList()
{
    static const QString list = columns().join(QLatin1Char(','));
    return list;
}

int DenikColumnCount()
{
    return int(columns().size());
}

// Parameters are filled strictly in column order, starting at the given index, so a statement may
// have other parameters ahead of the line. With a start of 1, UID lands on parameter 32.
void BindDenikLine(TSqlStatement &st, const TDenikLine &l, int i)
{
    st.bind(i++, text(l.DoklRada, 5));
    st.bind(i++, text(l.DoklCislo, 11));
    st.bind(i++, l.Klic);
    st.bind(i++, l.Poradi);
    st.bind(i++, text(l.Doklad, 12));
    st.bind(i++, text(l.DoklSRada, 5));
    st.bind(i++, text(l.DoklSCislo, 11));
    st.bind(i++, l.KdyUcPripad);
    st.bind(i++, text(l.Agenda, 2));
    st.bind(i++, text(l.DokladS, 12));
    st.bind(i++, text(l.TypDokladuS, 1));
    st.bind(i++, text(l.VarSym, 10));
    st.bind(i++, text(l.ParZnak, 12));
    st.bind(i++, text(l.Text, 40));
    st.bind(i++, text(l.Druh, 5));
    st.bind(i++, text(l.Sloupec, 2));
    st.bind(i++, text(l.UcetMD, 6));
    st.bind(i++, text(l.UcetD, 6));
    st.bind(i++, text(l.SmerPlatby, 1));
    st.bind(i++, text(l.Firma, 10));
    st.bind(i++, l.Celkem);
    // A missing VAT amount is stored as null and stays distinct from a VAT of 0.
    st.bind(i++, l.DPH ? QVariant(*l.DPH) : QVariant());
    st.bind(i++, text(l.Stredisko, 5));
    st.bind(i++, text(l.Vykon, 5));
    st.bind(i++, text(l.Zakazka, 12));
    st.bind(i++, text(l.Poznamka, 30));
    st.bind(i++, l.PoznKlic);
    st.bind(i++, l.Uhrada ? 1 : 0);
    // Month and year are derived from the date at each write, so they cannot drift from it: 5
    // March 2024 stores 3 and 2024, and an invalid date stores null in both.
    st.bind(i++, l.KdyUcPripad.isValid() ? QVariant(l.KdyUcPripad.month()) : QVariant());
    st.bind(i++, l.KdyUcPripad.isValid() ? QVariant(l.KdyUcPripad.year()) : QVariant());
    st.bind(i++, ChangeStamp());
    st.bind(i++, l.UID);
}

// Columns count from 0 here, while parameters count from 1 when binding. Each read advances the
// index, so skipping or reordering one would shift all the fields after it.
TDenikLine ReadDenikLine(const TSqlStatement &st)
{
    TDenikLine l;
    int i = 0;
    l.DoklRada = str(st.column(i++));
    l.DoklCislo = str(st.column(i++));
    l.Klic = st.column(i++).toInt();
    l.Poradi = st.column(i++).toInt();
    l.Doklad = str(st.column(i++));
    l.DoklSRada = str(st.column(i++));
    l.DoklSCislo = str(st.column(i++));
    l.KdyUcPripad = date(st.column(i++));
    l.Agenda = str(st.column(i++));
    l.DokladS = str(st.column(i++));
    l.TypDokladuS = str(st.column(i++));
    l.VarSym = str(st.column(i++));
    l.ParZnak = str(st.column(i++));
    l.Text = str(st.column(i++));
    l.Druh = str(st.column(i++));
    l.Sloupec = str(st.column(i++));
    l.UcetMD = str(st.column(i++));
    l.UcetD = str(st.column(i++));
    l.SmerPlatby = str(st.column(i++));
    l.Firma = str(st.column(i++));
    l.Celkem = st.column(i++).toDouble();
    const QVariant dph = st.column(i++);
    if (!dph.isNull())
        l.DPH = dph.toDouble();
    l.Stredisko = str(st.column(i++));
    l.Vykon = str(st.column(i++));
    l.Zakazka = str(st.column(i++));
    l.Poznamka = str(st.column(i++));
    l.PoznKlic = st.column(i++);
    l.Uhrada = st.column(i++).toInt() != 0;
    i += 3; // Mesic, Rok, Zmeneno follow the date
    l.UID = st.column(i++).toInt();
    return l;
}

// The names must keep the order in which ReadDenikTotalsLine takes them.
const QString &DenikTotalsColumnList()
{
    static const QString list = QStringLiteral("DoklSRada,DoklSCislo,KdyUcPripad,TypDokladuS,Druh,Sloupec,UcetMD,UcetD,"
                                               "SmerPlatby,Celkem,DPH,Uhrada");
    return list;
}

// The document key, the sequence number and UID keep their defaults in the result, so such a line
// serves for computing totals and must not be bound back into the journal.
TDenikLine ReadDenikTotalsLine(const TSqlStatement &st)
{
    TDenikLine l;
    int i = 0;
    l.DoklSRada = str(st.column(i++));
    l.DoklSCislo = str(st.column(i++));
    l.KdyUcPripad = date(st.column(i++));
    l.TypDokladuS = str(st.column(i++));
    l.Druh = str(st.column(i++));
    l.Sloupec = str(st.column(i++));
    l.UcetMD = str(st.column(i++));
    l.UcetD = str(st.column(i++));
    l.SmerPlatby = str(st.column(i++));
    l.Celkem = st.column(i++).toDouble();
    if (const QVariant dph = st.column(i++); !dph.isNull())
        l.DPH = dph.toDouble();
    l.Uhrada = st.column(i++).toInt() != 0;
    return l;
}
