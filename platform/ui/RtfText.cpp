#include "platform/ui/RtfText.h"

#include "platform/sys/Cp1250Codec.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <functional>
#include <vector>

namespace {

// The state a group ("{…}") opens with its parent's values and forgets at its end.
struct GroupState
{
    QTextCharFormat Char;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Skip = false; // inside a destination whose text is not shown
    bool FontTable = false;
    bool ColorTable = false;
    int UnicodeSkip = 1; // fallback characters after \uN
};

class RtfReader
{
public:
    RtfReader(const QByteArray &rtf, QTextDocument &document)
        : m_rtf(rtf)
        , m_cursor(&document)
    {}

    void Read()
    {
        m_cursor.document()->clear();
        m_cursor = QTextCursor(m_cursor.document());
        m_state.push_back(GroupState());
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{') {
                Flush();
                m_state.push_back(m_state.back());
                m_destinationStart = true;
            } else if (c == '}') {
                Flush();
                if (m_state.size() > 1)
                    m_state.pop_back();
                m_destinationStart = false;
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // line ends of the file are no text
            } else {
                Byte(c);
                m_destinationStart = false;
            }
        }
        Flush();
        // The last paragraph's \par ends it; it opens no empty paragraph after it.
        if (m_cursor.block().text().isEmpty() && m_cursor.block().previous().isValid())
            m_cursor.deletePreviousChar();
    }

private:
    GroupState &State() { return m_state.back(); }

    void Byte(char c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (State().ColorTable) {
            if (c == ';') {
                m_colors << (m_colorSet ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorSet = false;
            }
            return;
        }
        if (State().FontTable) {
            if (c == ';') {
                m_fonts[m_fontNumber] = m_fontName.trimmed();
                m_fontName.clear();
            } else {
                m_fontName += QChar::fromLatin1(c);
            }
            return;
        }
        if (State().Skip)
            return;
        if (static_cast<unsigned char>(c) < 0x80)
            m_text += QChar::fromLatin1(c);
        else
            m_text += m_codePage1250 ? FromCp1250(QByteArray(1, c)) : QString(QChar::fromLatin1(c));
    }

    void Text(const QString &text)
    {
        if (!State().Skip && !State().FontTable && !State().ColorTable)
            m_text += text;
    }

    void Flush()
    {
        if (m_text.isEmpty())
            return;
        if (m_blockAlign != State().Align) {
            QTextBlockFormat block = m_cursor.blockFormat();
            block.setAlignment(State().Align);
            m_cursor.setBlockFormat(block);
            m_blockAlign = State().Align;
        }
        m_cursor.insertText(m_text, State().Char);
        m_text.clear();
    }

    void Paragraph()
    {
        Flush();
        if (m_blockAlign != State().Align) {
            QTextBlockFormat block = m_cursor.blockFormat();
            block.setAlignment(State().Align);
            m_cursor.setBlockFormat(block);
        }
        m_cursor.insertBlock(QTextBlockFormat(), State().Char);
        m_blockAlign = Qt::AlignLeft;
    }

    void SetChar(const std::function<void(QTextCharFormat &)> &change)
    {
        Flush();
        change(State().Char);
    }

    void ControlWord()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char first = m_rtf[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_pos;
            ControlSymbol(first);
            return;
        }
        QByteArray word;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            word += m_rtf[m_pos++];
        bool hasParam = false;
        int param = 0;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
            ++m_pos;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        if (m_pos > numberStart && !(m_pos == numberStart + 1 && m_rtf[numberStart] == '-')) {
            hasParam = true;
            param = m_rtf.mid(numberStart, m_pos - numberStart).toInt();
        } else {
            m_pos = numberStart;
        }
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        const bool atDestinationStart = m_destinationStart;
        m_destinationStart = false;
        Word(word, hasParam, param, atDestinationStart);
    }

    void ControlSymbol(char c)
    {
        m_destinationStart = false;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Text(QString(QChar::fromLatin1(c)));
            return;
        case '~':
            Text(QString(QChar(0x00A0)));
            return;
        case '_':
            Text(QString(QChar(0x2011)));
            return;
        case '*':
            Flush();
            State().Skip = true;
            return;
        case '\'': {
            const QByteArray hex = m_rtf.mid(m_pos, 2);
            m_pos += hex.size();
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            if (ok)
                Byte(static_cast<char>(value));
            return;
        }
        case '\r':
        case '\n':
            Paragraph();
            return;
        default:
            return; // optional hyphens and the like show nothing
        }
    }

    void Word(const QByteArray &word, bool hasParam, int param, bool atDestinationStart)
    {
        const bool on = !hasParam || param != 0;
        if (word == "par") {
            if (!State().Skip && !State().FontTable && !State().ColorTable)
                Paragraph();
        } else if (word == "line") {
            Text(QString(QChar(QChar::LineSeparator)));
        } else if (word == "tab") {
            Text(QStringLiteral("\t"));
        } else if (word == "u" && hasParam) {
            Text(QString(QChar(static_cast<char16_t>(static_cast<qint16>(param)))));
            m_pendingSkip = State().UnicodeSkip;
            return;
        } else if (word == "uc") {
            State().UnicodeSkip = std::max(0, param);
        } else if (word == "ansicpg") {
            m_codePage1250 = param == 1250;
        } else if (word == "b") {
            SetChar([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
        } else if (word == "i") {
            SetChar([on](QTextCharFormat &f) { f.setFontItalic(on); });
        } else if (word == "ul") {
            SetChar([on](QTextCharFormat &f) { f.setFontUnderline(on); });
        } else if (word == "ulnone") {
            SetChar([](QTextCharFormat &f) { f.setFontUnderline(false); });
        } else if (word == "strike") {
            SetChar([on](QTextCharFormat &f) { f.setFontStrikeOut(on); });
        } else if (word == "fs" && hasParam) {
            SetChar([param](QTextCharFormat &f) { f.setFontPointSize(param / 2.0); });
        } else if (word == "cf") {
            // An empty entry of the colour table means the text's own colour.
            const QColor found = param >= 0 && param < m_colors.size() ? m_colors[param] : QColor();
            SetChar([found](QTextCharFormat &f) {
                if (found.isValid())
                    f.setForeground(found);
                else
                    f.clearForeground();
            });
        } else if (word == "highlight" || word == "cb") {
            const QColor found = param > 0 && param < m_colors.size() ? m_colors[param] : QColor();
            SetChar([found](QTextCharFormat &f) {
                if (found.isValid())
                    f.setBackground(found);
                else
                    f.clearBackground();
            });
        } else if (word == "f" && hasParam) {
            if (State().FontTable) {
                m_fontNumber = param;
                m_fontName.clear();
            } else if (m_fonts.contains(param)) {
                const QString family = m_fonts.value(param);
                SetChar([family](QTextCharFormat &f) { f.setFontFamilies({family}); });
            }
        } else if (word == "plain") {
            SetChar([](QTextCharFormat &f) { f = QTextCharFormat(); });
        } else if (word == "pard") {
            Flush();
            State().Align = Qt::AlignLeft;
        } else if (word == "ql") {
            State().Align = Qt::AlignLeft;
        } else if (word == "qc") {
            State().Align = Qt::AlignHCenter;
        } else if (word == "qr") {
            State().Align = Qt::AlignRight;
        } else if (word == "qj") {
            State().Align = Qt::AlignJustify;
        } else if (word == "red" || word == "green" || word == "blue") {
            m_colorSet = true;
            if (word == "red")
                m_color.setRed(param);
            else if (word == "green")
                m_color.setGreen(param);
            else
                m_color.setBlue(param);
        } else if (word == "fonttbl") {
            Flush();
            State().FontTable = true;
        } else if (word == "colortbl") {
            Flush();
            State().ColorTable = true;
        } else if (word == "emdash") {
            Text(QString(QChar(0x2014)));
        } else if (word == "endash") {
            Text(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            Text(QString(QChar(0x2022)));
        } else if (word == "lquote") {
            Text(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            Text(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            Text(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            Text(QString(QChar(0x201D)));
        } else if (atDestinationStart && IsHiddenDestination(word)) {
            Flush();
            State().Skip = true;
        }
        m_pendingSkip = 0;
    }

    static bool IsHiddenDestination(const QByteArray &word)
    {
        static const QList<QByteArray> hidden{"stylesheet",
                                              "info",
                                              "pict",
                                              "header",
                                              "footer",
                                              "headerl",
                                              "headerr",
                                              "footerl",
                                              "footerr",
                                              "object",
                                              "listtable",
                                              "listoverridetable",
                                              "rsidtbl",
                                              "generator",
                                              "xmlnstbl",
                                              "themedata",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "field",
                                              "fldinst",
                                              "bkmkstart",
                                              "bkmkend"};
        return hidden.contains(word);
    }

    const QByteArray &m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_state;
    QString m_text;
    Qt::Alignment m_blockAlign = Qt::AlignLeft;
    bool m_destinationStart = false;
    bool m_codePage1250 = true;
    int m_pendingSkip = 0;
    QList<QColor> m_colors;
    QColor m_color = QColor(0, 0, 0);
    bool m_colorSet = false;
    QMap<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
};

// The colours the text uses, for the colour table; entry 0 is the default colour.
QList<QColor> UsedColors(const QTextDocument &document)
{
    QList<QColor> colors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QBrush &brush : {format.foreground(), format.background()})
                if (brush.style() != Qt::NoBrush && !colors.contains(brush.color()))
                    colors << brush.color();
        }
    return colors;
}

QString CharFormatCodes(const QTextCharFormat &format, const QList<QColor> &colors)
{
    QString codes = QStringLiteral("\\plain");
    if (format.fontWeight() >= QFont::Bold)
        codes += QStringLiteral("\\b");
    if (format.fontItalic())
        codes += QStringLiteral("\\i");
    if (format.fontUnderline())
        codes += QStringLiteral("\\ul");
    if (format.fontStrikeOut())
        codes += QStringLiteral("\\strike");
    codes += QStringLiteral("\\fs%1").arg(
        format.hasProperty(QTextFormat::FontPointSize) ? qRound(format.fontPointSize() * 2) : 20);
    if (format.foreground().style() != Qt::NoBrush)
        codes += QStringLiteral("\\cf%1").arg(colors.indexOf(format.foreground().color()) + 1);
    if (format.background().style() != Qt::NoBrush)
        codes += QStringLiteral("\\highlight%1").arg(colors.indexOf(format.background().color()) + 1);
    return codes + u' ';
}

QString AlignmentCode(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (align & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (align & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    return QString();
}

} // namespace

bool IsRtfText(const QByteArray &bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

void ReadRtf(const QByteArray &rtf, QTextDocument &document)
{
    RtfReader(rtf, document).Read();
}

QString RtfEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += u'\\';
            out += c;
        } else if (unit == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (unit == QChar::LineSeparator) {
            out += QStringLiteral("\\line ");
        } else if (unit > 127) {
            out += QStringLiteral("\\u%1?").arg(qint16(unit));
        } else if (unit >= 32) {
            out += c;
        }
    }
    return out;
}

QByteArray WriteRtf(const QTextDocument &document)
{
    const QList<QColor> colors = UsedColors(document);
    // A text in a fixed-pitch font (columns padded with spaces) stays in one where it is read.
    const QString font = document.defaultFont().fixedPitch() ? QStringLiteral("\\fmodern\\fprq1 Courier New")
                                                             : QStringLiteral("\\fswiss Arial");
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0%1;}}").arg(font);
    if (!colors.isEmpty()) {
        rtf += QStringLiteral("{\\colortbl ;");
        for (const QColor &c : colors)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        rtf += u'}';
    }
    rtf += QStringLiteral("\\uc1\\f0\\fs20\n");
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        rtf += QStringLiteral("\\pard") + AlignmentCode(block.blockFormat().alignment()) + u' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            rtf += CharFormatCodes(fragment.charFormat(), colors) + RtfEscape(fragment.text());
        }
        rtf += QStringLiteral("\\par\n");
    }
    rtf += u'}';
    return rtf.toLatin1();
}
