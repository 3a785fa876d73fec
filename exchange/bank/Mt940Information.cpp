/*
 * Splits the information text of an MT940 movement into the fields of a statement row.
 * ReadMt940Information looks at the character after the first four: a digit leads to the subfields
 * marked "?20" and so on, anything else to free text. In the structured branch the bank code
 * selects which subfield means what, as the layouts differ. A bank without a branch there leaves
 * the row as it came.
 */
#include "exchange/bank/Mt940Information.h"

#include "exchange/bank/StatementRows.h"
#include "exchange/bank/StatementText.h"

QString GetMt940Subfield(const QString &text, const QString &tag)
{
    const qsizetype at = text.indexOf(tag);
    if (at < 0)
        return {};
    const qsizetype from = at + tag.size();
    // The value runs to the next "?" or, with the length -1, to the end of the text.
    const qsizetype end = text.indexOf(u'?', from);
    const QString value = text.mid(from, end < 0 ? -1 : end - from);
    // A lone point or hyphen is taken as an empty subfield.
    return value == u"." || value == u"-" ? QString() : value;
}

// Takes the ASCII digits at the end of the value, so a label in front drops out: "KS0308" gives
// 308, and with width 4 "0308" again. The character at index 0 is never taken as part of the
// number, and a value that does not end in a digit gives an empty text.
QString GetTrailingNumber(const QString &value, int width)
{
    qsizetype start = value.size();
    while (start > 1 && value.at(start - 1).isDigit() && value.at(start - 1).unicode() <= 127)
        --start;
    if (start == value.size())
        return {};
    const QString digits = ZerosRemoved(value.mid(start));
    return width > 0 ? ZerosTo(digits, width) : digits;
}

// For "12" the sum is 2 * 2 + 1 * 4 = 8, and 11 - 8 gives "3". A character other than an ASCII
// digit gives "0" at once.
QString Mod11CheckDigit(const QString &digits)
{
    int sum = 0, weight = 1;
    for (qsizetype k = digits.size() - 1; k >= 0; --k) {
        const QChar c = digits.at(k);
        if (!c.isDigit() || c.unicode() > 127)
            return QStringLiteral("0");
        weight = weight * 2 % 11; // 2, 4, 8, 5, 10, 9, 7, 3, 6, ... from the right
        sum += (c.unicode() - '0') * weight;
    }
    const int remainder = sum % 11;
    // Remainder 1 would need the digit 10, so the result is empty; remainder 0 gives 11 % 11 = 0.
    if (remainder == 1)
        return {};
    return QString::number((11 - remainder) % 11);
}

namespace {

QString sub(const QString &text, const char *tag)
{
    return GetMt940Subfield(text, QString::fromLatin1(tag));
}

// "Account from" a subfield: a value beginning with a digit gives the partner account before its first
// "/" and the bank code of the four characters after it.
void accountFrom(const QString &value, TStatementRow &row)
{
    if (value.isEmpty() || !value.at(0).isDigit())
        return;
    const qsizetype slash = value.indexOf(u'/');
    // "19-123/0800" hands "19-123" to DisplayAccount and gives the bank "0800"; without a slash
    // the bank code is cleared.
    row.BaUcet = DisplayAccount(slash < 0 ? value : value.left(slash));
    row.KodBanky = slash < 0 ? QString() : value.mid(slash + 1, 4).trimmed();
}

void symbols(TStatementRow &row, const QString &ks, const QString &vs, const QString &ss)
{
    // KS is filled to 4 digits, the other two are left without padding.
    row.KS = GetTrailingNumber(ks, 4);
    row.VS = GetTrailingNumber(vs, 0);
    row.SS = GetTrailingNumber(ss, 0);
}

double pointNumber(QString text)
{
    // Points are thousands separators here: "1.234,50" goes on as "1234,50".
    return DecimalAmount(text.remove(u'.'));
}

void readStructured(const QString &text, const QString &kodBanky, const QString &code, TStatementRow &row)
{
    // The first four characters are passed over; the kind is the three after them.
    const QString kind = text.mid(4, 3);
    const QChar first = text.size() > 4 ? text.at(4) : QChar();
    if (kodBanky == u"2700") {
        if (first == u'0') {
            accountFrom(sub(text, "?20"), row);
            symbols(row, sub(text, "?21"), sub(text, "?22"), sub(text, "?23"));
            row.AV = sub(text, "?24");
        } else if (first == u'2') {
            const QString partner = sub(text, "?20");
            row.AV = !partner.isEmpty() ? QStringLiteral("=účet: ") + partner + QStringLiteral("; ") + sub(text, "?24")
                                        : sub(text, "?24").trimmed();
            const QString payment = sub(text, "?22");
            // "EUR1.234,50" splits into the currency EUR and the amount 1234,50.
            row.MenaPlatby = payment.left(3);
            row.CastkaPlatby = pointNumber(payment.mid(3).trimmed());
            row.Kurz = DecimalAmount(sub(text, "?23").mid(4).trimmed());
        } else if (kind == u"899") {
            row.AV = sub(text, "?20");
        } else if (kind == u"999") {
            row.AV = text.mid(7, 30);
        } else {
            row.AV = text.mid(4);
        }
    } else if (kodBanky == u"0300") {
        if (kind == u"111") {
            accountFrom(sub(text, "?20"), row);
            symbols(row, sub(text, "?23"), sub(text, "?21"), sub(text, "?22"));
            row.AV = sub(text, "?24");
        } else if (kind == u"040") {
            symbols(row, sub(text, "?26"), sub(text, "?20"), sub(text, "?25"));
            row.AV = sub(text, "?21");
        }
    } else if (kodBanky == u"0800") {
        if (kind == u"020" || kind == u"030") {
            const QString partner = sub(text, "?23");
            if (!partner.isEmpty() && partner.at(0).isDigit()) {
                // Here the bank code comes first and the account after the slash, the reverse of
                // what accountFrom expects.
                row.KodBanky = partner.left(4);
                const qsizetype slash = partner.indexOf(u'/');
                if (slash >= 0)
                    row.BaUcet = DisplayAccount(partner.mid(slash + 1).remove(u' '));
            }
            row.KS = GetTrailingNumber(sub(text, "?20"), 0);
            row.VS = GetTrailingNumber(sub(text, "?21"), 0);
            row.SS = GetTrailingNumber(sub(text, "?22"), 0);
            row.AV = sub(text, "?25");
        }
    } else if (kodBanky == u"6200") {
        static const QStringList kDomestic = {QStringLiteral("232"), QStringLiteral("233"), QStringLiteral("218"),
                                              QStringLiteral("217"), QStringLiteral("247"), QStringLiteral("248")};
        // The first character is dropped and the first slash becomes a hyphen, so accountFrom
        // splits at the next one: "/19/123/0800" turns into "19-123/0800". Otherwise the account
        // would end after 19.
        QString partner = sub(text, "?28").mid(1);
        const qsizetype slash = partner.indexOf(u'/');
        if (slash >= 0)
            partner[slash] = u'-';
        if (kDomestic.contains(code)) {
            accountFrom(partner, row);
            symbols(row, sub(text, "?23"), sub(text, "?21"), sub(text, "?22"));
            row.AV = sub(text, "?24");
        } else if (code == u"220" || code == u"227") {
            accountFrom(partner, row);
            row.AV = sub(text, "?24");
            // the currency is the three letters of the ISO code after "/OCMT/"
            const qsizetype ocmt = text.indexOf(QStringLiteral("/OCMT"));
            if (ocmt >= 0) {
                qsizetype from = ocmt + 5;
                if (from < text.size() && text.at(from) == u'/')
                    ++from;
                const QString mena = text.mid(from, 3);
                // A text cut off after the mark, or one with other characters, leaves the currency
                // as it was.
                bool letters = mena.size() == 3;
                for (const QChar c : mena)
                    letters = letters && c.isLetter();
                if (letters)
                    row.MenaPlatby = mena;
            }
        } else {
            row.AV = sub(text, "?20");
        }
    }
}

// Information written as text: a domestic payment after "REF:", a foreign one after "REF ".
void readUnstructured(const QString &text, TStatementRow &row)
{
    const QString head = text.mid(4, 4);
    if (head == u"REF:") {
        const qsizetype slash = text.indexOf(u'/');
        qsizetype avFrom = -1;
        if (slash >= 0) {
            // Walks back from the first slash over digits and hyphens to find where the account
            // begins.
            qsizetype start = slash;
            while (start > 0 && (text.at(start - 1).isDigit() || text.at(start - 1) == u'-'))
                --start;
            row.BaUcet = text.mid(start, slash - start);
            row.KodBanky = text.mid(slash + 1, 4).trimmed();
            avFrom = slash + 5;
        }
        // A missing tag changes nothing. Otherwise the value runs to the next blank, and avFrom
        // moves to the furthest end met, so the order of the tags in the text does not matter.
        const auto symbol = [&text, &avFrom](const char *tag, QString &target) {
            const qsizetype at = text.indexOf(QString::fromLatin1(tag));
            if (at < 0)
                return;
            qsizetype from = at + 3;
            while (from < text.size() && text.at(from) == u' ')
                ++from;
            qsizetype end = text.indexOf(u' ', from);
            if (end < 0)
                end = text.size();
            target = text.mid(from, end - from).trimmed();
            avFrom = std::max(avFrom, end);
        };
        // The end of the account is set aside, so that it counts for AV just when no symbol is
        // found.
        qsizetype accountEnd = avFrom;
        avFrom = -1;
        symbol("VS:", row.VS);
        symbol("KS:", row.KS);
        symbol("SS:", row.SS);
        if (avFrom < 0)
            avFrom = accountEnd;
        row.AV = avFrom < 0 ? QString() : text.mid(avFrom, 30).trimmed();
    } else if (head == u"REF ") {
        const QString ref = text.mid(4); // the "R" of "REF " is its first character
        // Fixed places counted from that "R": the currency at 15 to 17, the amount from 19 up to
        // two characters before the rate word.
        row.MenaPlatby = ref.mid(15, 3);
        qsizetype word = ref.indexOf(QStringLiteral("KURS"));
        if (word < 0)
            word = ref.indexOf(QStringLiteral("RATE"));
        if (word >= 0) {
            // The length is kept from going negative, as mid would then take the rest of the text.
            row.CastkaPlatby = pointNumber(ref.mid(19, std::max<qsizetype>(0, word - 2 - 19)).trimmed());
            const qsizetype comma = ref.indexOf(u',', word);
            if (comma >= 0) {
                // Grows from the comma over the digits on both sides: "KURS 25,125" gives
                // "25,125". A rate without a comma is not read.
                qsizetype start = comma, end = comma + 1;
                while (start > 0 && ref.at(start - 1).isDigit())
                    --start;
                while (end < ref.size() && ref.at(end).isDigit())
                    ++end;
                row.Kurz = DecimalAmount(ref.mid(start, end - start));
            }
            const qsizetype pt = ref.indexOf(QStringLiteral("PT "), word);
            // Skips the three characters of the tag and four more.
            if (pt >= 0)
                row.AV = ref.mid(pt + 7, 30).trimmed();
        }
    } else {
        row.AV = text.mid(4);
    }
}

} // namespace

void ReadMt940Information(const QString &text, const QString &kodBanky, const QString &transactionCode,
                          TStatementRow &row)
{
    const QString head = text.mid(4, 4);
    // The size test comes first, as at(4) needs a fifth character; a shorter text goes to
    // readUnstructured and leaves AV empty.
    const bool structured = text.size() > 4 && text.at(4).isDigit() && head != u"REF:" && head != u"REF ";
    if (structured)
        readStructured(text, kodBanky, transactionCode, row);
    else
        readUnstructured(text, row);
}
