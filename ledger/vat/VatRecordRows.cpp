/*
 * Turns VAT records into rows for the work table, one per rate kind and return line, so that
 * return lines can be summed from the rows alone. ReadVatTypeLines gives the line codes of a
 * layout by VAT type; the type of a record then goes with that record into ExpandVatRecord or
 * ExpandVatItem. Both use the same chain of helpers: one picks the line codes for the rate kind,
 * the next drops parts without a line or an amount, the last fills the row. Nothing is kept
 * between calls.
 */
#include "ledger/vat/VatRecordRows.h"

#include "platform/db/TSqlStatement.h"

namespace {

// A line code as the work table keeps it.
QString vatRowsLineCode(const QString &code)
{
    // The return's lines are looked up by exact text, so blanks must go before the code is stored:
    // " 32a " becomes "32a". Anything past three characters is cut, so "4100" becomes "410".
    return code.trimmed().left(3);
}

TZazPvRow vatRowsRowOf(const TVatRecord &r, const TVatTypeLines &t, const QString &sazba, const QString &zakladLine,
                       const QString &danLine, double zaklad, double dph, double rate)
{
    TZazPvRow row;
    row.Doklad = r.Doklad;
    row.Agenda = r.Agenda;
    row.Text = r.Text;
    row.Firma = r.Firma;
    row.FirmaNazev = r.FirmaNazev;
    row.FirmaDIC = r.FirmaDIC;
    row.DatumDPH = r.DatumDPH;
    // Without a valid date of its own the row takes DatumDPH.
    row.DatumUskutDPH = r.DatumUskutDPH.isValid() ? r.DatumUskutDPH : r.DatumDPH;
    row.TypDPH = r.TypDPH;
    row.Plneni = t.Plneni;
    row.TypDokladuDPH = t.TypDokladuDPH;
    row.Zahranicni = t.Zahranicni;
    row.EU = t.EU;
    row.Kraceni = t.Kraceni;
    row.RadekZaklad = vatRowsLineCode(zakladLine);
    row.RadekDan = vatRowsLineCode(danLine);
    row.Sazba = sazba;
    row.SazbaDPH = rate;
    row.Zaklad = zaklad;
    row.DPH = dph;
    return row;
}

void vatRowsAddPart(std::vector<TZazPvRow> &rows, const TVatRecord &r, const TVatTypeLines &t, const QString &sazba,
                    const QString &zakladLine, const QString &danLine, double zaklad, double dph, double rate)
{
    // One code is enough: a part with a base line but no tax line still gives a row, and its empty
    // tax code matches no return line.
    if (zakladLine.trimmed().isEmpty() && danLine.trimmed().isEmpty())
        return;
    // Both must be 0, so a row with base 0 and tax 5 stays, as do negative amounts.
    if (zaklad == 0 && dph == 0)
        return;
    rows.push_back(vatRowsRowOf(r, t, sazba, zakladLine, danLine, zaklad, dph, rate));
}

void vatRowsAddKind(std::vector<TZazPvRow> &rows, const TVatRecord &r, const TVatTypeLines &t, const QString &sazba,
                    double zaklad, double dph, double rate)
{
    if (sazba == u"0") {
        vatRowsAddPart(rows, r, t, sazba, t.Zaklad0, QString(), zaklad, 0, 0);
    } else if (sazba == u"Z") {
        vatRowsAddPart(rows, r, t, sazba, t.ZakladZ, t.DanZ, zaklad, dph, rate);
    } else if (sazba == u"S") {
        vatRowsAddPart(rows, r, t, sazba, t.ZakladS, t.DanS, zaklad, dph, rate);
    }
}

// Puts the same amounts under the type's second lines. A base of 1000 with both ZakladZ and
// ZakladZx set gives two rows of 1000, so a total over the rows that ignores the line counts it
// twice.
void vatRowsAddSecondKind(std::vector<TZazPvRow> &rows, const TVatRecord &r, const TVatTypeLines &t,
                          const QString &sazba, double zaklad, double dph, double rate)
{
    if (sazba == u"0")
        vatRowsAddPart(rows, r, t, sazba, t.Zaklad0x, QString(), zaklad, 0, 0);
    else if (sazba == u"Z")
        vatRowsAddPart(rows, r, t, sazba, t.ZakladZx, t.DanZx, zaklad, dph, rate);
    else if (sazba == u"S")
        vatRowsAddPart(rows, r, t, sazba, t.ZakladSx, t.DanSx, zaklad, dph, rate);
}

} // namespace

QHash<QString, TVatTypeLines> ReadVatTypeLines(TDatabase &db, const QString &verze)
{
    // The column names come from this fixed list, chosen by the layout; nothing of the data enters the text.
    QString lines;
    // Each branch must give ten columns in the same order, padded with NULL, because the loop
    // below reads them by position. Any layout but "10" and "11" takes the last branch.
    if (verze == u"10")
        lines = QStringLiteral("RadekZaklad0, RadekZakladZ, RadekDanZ, RadekZakladS, RadekDanS, NULL, NULL, NULL, "
                               "NULL, NULL");
    else if (verze == u"11")
        lines = QStringLiteral("RadekV11Zaklad0, RadekV11ZakladZ, RadekV11DanZ, RadekV11ZakladS, RadekV11DanS, NULL, "
                               "NULL, NULL, NULL, NULL");
    else
        lines = QStringLiteral("ERadekZaklad0, ERadekZakladZ, ERadekDanZ, ERadekZakladS, ERadekDanS, ERadekZaklad0x, "
                               "ERadekZakladZx, ERadekDanZx, ERadekZakladSx, ERadekDanSx");
    TSqlStatement q(
        db, QStringLiteral("SELECT TypDPH, Plneni, TypDokladuDPH, Zahranicni, EU, Kraceni, %1 FROM LSDPH").arg(lines));
    QHash<QString, TVatTypeLines> types;
    while (q.step()) {
        TVatTypeLines t;
        const auto text = [&q](int i) { return q.column(i).toString(); };
        t.Plneni = text(1);
        t.TypDokladuDPH = text(2);
        t.Zahranicni = q.column(3).toInt() != 0;
        t.EU = q.column(4).toInt() != 0;
        t.Kraceni = q.column(5).toInt() != 0;
        // The order here must follow the select: columns 6 to 10 are the first lines, 11 to 15 the
        // second ones.
        QString *columns[] = {&t.Zaklad0,  &t.ZakladZ,  &t.DanZ,  &t.ZakladS,  &t.DanS,
                              &t.Zaklad0x, &t.ZakladZx, &t.DanZx, &t.ZakladSx, &t.DanSx};
        for (int i = 0; i < 10; ++i)
            *columns[i] = text(6 + i);
        // If a code comes twice, the later row replaces the earlier one.
        types.insert(text(0), t);
    }
    return types;
}

std::vector<TZazPvRow> ExpandVatRecord(const TVatRecord &record, const TVatTypeLines &type)
{
    std::vector<TZazPvRow> rows;
    vatRowsAddKind(rows, record, type, QStringLiteral("0"), record.BezDane, 0, 0);
    vatRowsAddKind(rows, record, type, QStringLiteral("Z"), record.ZaklDPHz, record.DPHz, record.SazbaZ);
    vatRowsAddKind(rows, record, type, QStringLiteral("S"), record.ZaklDPHs, record.DPHs, record.SazbaS);
    vatRowsAddSecondKind(rows, record, type, QStringLiteral("Z"), record.ZaklDPHz, record.DPHz, record.SazbaZ);
    vatRowsAddSecondKind(rows, record, type, QStringLiteral("S"), record.ZaklDPHs, record.DPHs, record.SazbaS);
    vatRowsAddSecondKind(rows, record, type, QStringLiteral("0"), record.BezDane, 0, 0);
    return rows;
}

std::vector<TZazPvRow> ExpandVatItem(const TVatRecord &record, const TVatTypeLines &type, const QString &sazba,
                                     double zaklad, double dph, double sazbaDPH)
{
    std::vector<TZazPvRow> rows;
    // An exempt item drops whatever tax and rate the caller passed; only its base counts.
    const bool exempt = sazba == u"0";
    vatRowsAddKind(rows, record, type, sazba, zaklad, exempt ? 0 : dph, exempt ? 0 : sazbaDPH);
    vatRowsAddSecondKind(rows, record, type, sazba, zaklad, exempt ? 0 : dph, exempt ? 0 : sazbaDPH);
    return rows;
}

bool IsOwnVatRegistration(const QString &dic, bool dphSlovensko)
{
    // Blanks and case do not matter: " cz123" counts as "CZ".
    const QString trimmed = dic.trimmed();
    if (trimmed.isEmpty())
        return true;
    return trimmed.left(2).toUpper() == (dphSlovensko ? u"SK" : u"CZ");
}
