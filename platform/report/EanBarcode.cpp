/*
 * Encodes EAN-13 and EAN-8 numbers as strings of one-module bars and spaces and paints them into a
 * one-bit image. Text is validated first, because the encoding and the glyph lookup index their
 * tables directly by digit. The encoder yields two patterns of equal width, the full symbol and
 * its guard bars alone, and the painter repeats one or the other row by row, so the guards reach
 * down between the printed digits. Invalid text takes a separate path that draws a message.
 */
#include "platform/report/EanBarcode.h"

#include <QPainter>

namespace {
// Each code in setC is the complement of the one in setA, and each in setB is the one in setC read
// backwards: for 1 they are 0011001, 1100110 and 0110011. A changed entry must keep these
// relations.
const char *const setA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};
const char *const setB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                              "0111001", "0000101", "0010001", "0001001", "0010111"};
const char *const setC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                              "1001110", "1010000", "1000100", "1001000", "1110100"};
// The sets of the left half of EAN-13 chosen by its first digit.
const char *const parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// The digits under the bars: 7 columns (one per module) by 8 rows.
const char *const glyphs[10][8] = {
    {"..###..", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", "..###.."},
    {".....#.", "....##.", "...#.#.", "..#..#.", ".....#.", ".....#.", ".....#.", ".....#."},
    {"..###..", ".#...#.", ".....#.", "....#..", "...#...", "..#....", ".#.....", ".#####."},
    {"..###..", ".#...#.", ".....#.", "...##..", ".....#.", ".....#.", ".#...#.", "..###.."},
    {".....#.", "....#..", "...#...", "..#....", ".#..#..", ".#####.", "....#..", "....#.."},
    {".#####.", ".#.....", ".#.....", ".####..", ".....#.", ".....#.", ".#...#.", "..###.."},
    {"..####.", ".#.....", ".#.....", ".####..", ".#...#.", ".#...#.", ".#...#.", "..###.."},
    {".#####.", ".#...#.", ".....#.", "....#..", "...#...", "..#....", ".#.....", ".#....."},
    {"..###..", ".#...#.", ".#...#.", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###.."},
    {"..###..", ".#...#.", ".#...#.", "..####.", ".....#.", ".....#.", ".#...#.", "..###.."},
};

bool allDigits(const QString &text)
{
    // Compares with ASCII 0 to 9 because digit() subtracts '0'; digits of other scripts would
    // index outside the tables.
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return !text.isEmpty();
}

// Checks neither the index nor the character, so callers must have validated the text.
int digit(const QString &text, int i)
{
    return text[i].unicode() - '0';
}

struct Row
{
    QString symbol;     // 95 or 67 modules
    QString guardsOnly; // the same width, only the guard bars
};

// Expects text that passed IsValid; any length other than 13 is encoded as EAN-8.
Row symbolRows(const QString &text)
{
    Row r;
    auto add = [&r](const QString &bars, bool guard) {
        r.symbol += bars;
        // Data bars become zeros of the same length, which keeps module positions equal in both
        // strings.
        r.guardsOnly += guard ? bars : QString(bars.size(), u'0');
    };
    const bool ean13 = text.size() == 13;
    add(QStringLiteral("101"), true);
    if (ean13) {
        // The first digit gets no bars of its own; it shows only in the choice of setA or setB for
        // the next six.
        const char *sets = parity[digit(text, 0)];
        for (int i = 1; i <= 6; ++i)
            add(QString::fromLatin1(sets[i - 1] == 'A' ? setA[digit(text, i)] : setB[digit(text, i)]), false);
    } else {
        for (int i = 0; i < 4; ++i)
            add(QString::fromLatin1(setA[digit(text, i)]), false);
    }
    add(QStringLiteral("01010"), true);
    for (int i = ean13 ? 7 : 4; i < text.size(); ++i)
        add(QString::fromLatin1(setC[digit(text, i)]), false);
    add(QStringLiteral("101"), true);
    return r;
}

QImage errorPicture(const QString &text, int width, int height)
{
    // At least one pixel each way, since QPainter cannot paint on an empty image.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter p(&image);
        p.setPen(Qt::black);
        // The line ends are replaced after the text is inserted, so a CR LF pair inside the text
        // becomes a single line break too.
        p.drawText(
            QRect(0, 0, image.width(), image.height()), Qt::AlignHCenter | Qt::AlignTop,
            QStringLiteral("Čárový kód EAN \r\n%1").arg(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}
} // namespace

namespace EanBarcode {
int CheckDigit(const QString &digits)
{
    if ((digits.size() != 7 && digits.size() != 12) || !allDigits(digits))
        return -1;
    // Weights 3 and 1 alternate from the digit next to the check digit.
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        // The last digit given always weighs 3. For 590123412345 the sum is 83, so the check digit
        // is 10 - 3 = 7.
        const bool weighted = (digits.size() - i) % 2 == 1;
        sum += digit(digits, i) * (weighted ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

bool IsValid(const QString &text)
{
    if ((text.size() != 8 && text.size() != 13) || !allDigits(text))
        return false;
    return CheckDigit(text.left(text.size() - 1)) == digit(text, int(text.size()) - 1);
}

QString Modules(const QString &text)
{
    return IsValid(text) ? symbolRows(text).symbol : QString();
}

QImage Picture(const QString &text, int width, int height, bool showText)
{
    if (!IsValid(text))
        return errorPicture(text, width, height);
    const bool ean13 = text.size() == 13;
    // Quiet zones included: 11 + 95 + 7 modules for EAN-13, 7 + 67 + 7 for EAN-8.
    const int modules = ean13 ? 113 : 81;
    const int quietLeft = ean13 ? 11 : 7;
    // Whole pixels per module keep the bar widths exact, so the picture rarely has the requested
    // width: 300 pixels give 2 per module and 226 in all, while 50 still give 113.
    const int m = std::max(1, width / modules);
    // The ten rows set aside for the text are one blank row on top, one row of guards and eight
    // glyph rows.
    const int barRows = showText ? std::max(1, height - 10) : std::max(1, height);
    QImage image(m * modules, showText ? barRows + 10 : barRows, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    const Row row = symbolRows(text);

    auto paintModule = [&](int y, int module) {
        // Grayscale8 holds one byte per pixel, so a module is m bytes set to black.
        uchar *line = image.scanLine(y);
        for (int x = module * m; x < (module + 1) * m; ++x)
            line[x] = 0;
    };
    auto paintRow = [&](int y, const QString &pattern) {
        for (int i = 0; i < pattern.size(); ++i)
            if (pattern[i] == u'1')
                paintModule(y, quietLeft + i);
    };
    const int firstBarRow = showText ? 1 : 0;
    for (int y = firstBarRow; y < firstBarRow + barRows; ++y)
        paintRow(y, row.symbol);
    if (!showText)
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);

    int y = firstBarRow + barRows;
    paintRow(y++, row.guardsOnly);
    // The text rows: glyphs where the data characters are, guards reaching into the first four rows.
    const int leftDigits = ean13 ? 1 : 0;
    const int halfDigits = ean13 ? 6 : 4;
    for (int g = 0; g < 8; ++g, ++y) {
        // The first digit stands in the left quiet zone, in modules 0 to 6, clear of the start
        // guard at 11.
        if (ean13)
            for (int c = 0; c < 7; ++c)
                if (glyphs[digit(text, 0)][g][c] == '#')
                    paintModule(y, c);
        if (g < 4)
            paintRow(y, row.guardsOnly);
        for (int d = 0; d < halfDigits * 2; ++d) {
            const int charIndex = leftDigits + d;
            // Skips the 3 modules of the start guard, and the 5 of the middle guard for the right
            // half: in EAN-13 the first glyph starts at module 14 and the seventh at 11 + 3 + 42 +
            // 5 = 61.
            const int module = quietLeft + 3 + d * 7 + (d >= halfDigits ? 5 : 0);
            for (int c = 0; c < 7; ++c)
                if (glyphs[digit(text, charIndex)][g][c] == '#')
                    paintModule(y, module + c);
        }
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}
} // namespace EanBarcode
