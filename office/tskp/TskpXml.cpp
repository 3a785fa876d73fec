/*
 * Writes forms as a TskpPack document in windows-1250 and reads such documents back. Writing runs
 * from NewTskpXmlHeader through TskpXmlText, which joins the elements as plain text, to
 * WriteTskpXmlFile, which encodes and saves it. Reading runs from ReadTskpXml, which loads and
 * decodes the file, through parse, which builds a tree of TNode, to ReadTskpXmlText, which picks
 * the header and the forms out of it. Problems are thrown as Exception on the way; the file
 * functions and ReadTskpXmlText turn them into false and an error text, while TskpXmlText lets
 * them out.
 */
#include "office/tskp/TskpXml.h"

#include "data/PrgParam.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileContent.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

const QString kEol = QStringLiteral("\r\n");

QString indent(int level)
{
    return QString(level, QLatin1Char(' '));
}

// A line break, the indentation and the element with its value.
QString simple(int level, const char *name, const QString &value)
{
    // The value goes in as it is, so callers must escape free text first; numbers and times need
    // none. The line break stands before the element, so pieces can simply be appended one after
    // another.
    const QString tag = QString::fromLatin1(name);
    return kEol + indent(level) + QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag +
           QLatin1Char('>');
}

QString open(int level, const char *name)
{
    return kEol + indent(level) + QLatin1Char('<') + QString::fromLatin1(name) + QLatin1Char('>');
}

QString close(int level, const char *name)
{
    return kEol + indent(level) + QStringLiteral("</") + QString::fromLatin1(name) + QLatin1Char('>');
}

QString tskpElement(const TTskpBody &body)
{
    QString text = kEol + indent(1) + QStringLiteral("<Tskp Id=\"%1\">").arg(body.Id);
    text += simple(2, "Typ", QString::number(body.Typ));
    text += simple(2, "Nazev", EscapeXmlText(body.Nazev));
    text += simple(2, "RokZdanovaciObdobi", QString::number(body.RokZdanovaciObdobi));
    text += simple(2, "RokPodani", QString::number(body.RokPodani));
    text += simple(2, "AuxOrder", QString::number(body.AuxOrder));
    text += simple(2, "AuxSubTskp", QString::number(body.AuxSubTskp));
    text += simple(2, "SysPozn", EscapeXmlText(body.SysPozn));
    text += simple(2, "UsrPozn", EscapeXmlText(body.UsrPozn));
    text += simple(2, "Porizeno", TskpXmlDateTime(body.Porizeno));
    text += simple(2, "Zmeneno", TskpXmlDateTime(body.Zmeneno));
    text += open(2, "Priloha");
    // Each line becomes one P, blank lines included: "a", an empty line and "b" give three. The
    // pattern tries CR LF first, or such a pair would count as two breaks. Without the check for
    // an empty attachment, the split would still yield one empty P.
    if (!body.Priloha.isEmpty())
        for (const QString &line : body.Priloha.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            text += simple(3, "P", EscapeXmlText(line));
    // FieldsToXml starts its first item without a line break and ends each item with one, so the
    // break has to be added here.
    text += close(2, "Priloha") + kEol;
    text += FieldsToXml(body);
    text += QStringLiteral("</Tskp>"); // right after the items, as the frame has it
    return text;
}

// The parsed elements, as far as the reader needs them.
struct TNode
{
    QString Name;
    QXmlStreamAttributes Attributes;
    // The element's own characters, including the white space between its children; the children's
    // text is not part of it.
    QString Text;
    // Owns the children in file order. Each sits in its own allocation, so the raw pointers held
    // by parse and answered by Child stay valid while the list grows.
    std::vector<std::unique_ptr<TNode>> Children;

    // Looks at direct children only, compares the name with regard to case and answers the first
    // match, or null. The tree keeps ownership.
    const TNode *Child(const char *name) const
    {
        for (const auto &child : Children)
            if (child->Name == QLatin1String(name))
                return child.get();
        return nullptr;
    }
    // A missing child and an empty one give the same empty text; integer and dateTime are what
    // make a field mandatory.
    QString ChildText(const char *name) const
    {
        const TNode *child = Child(name);
        return child ? child->Text : QString();
    }
};

std::unique_ptr<TNode> parse(const QString &text)
{
    QXmlStreamReader reader(text);
    std::unique_ptr<TNode> root;
    // The chain of elements now open, outermost first; the last one receives new children and
    // characters. For A holding B with text x, the chain grows to A, B, the x goes to B, and the
    // two end tags empty it again.
    std::vector<TNode *> path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // This token comes before the root element, so such a file is refused before anything of
        // its content is taken.
        case QXmlStreamReader::DTD:
            // No declarations, no entities of the file's own: a form file never needs them.
            throw Exception(QStringLiteral("Soubor obsahuje deklaraci typu dokumentu, kterou nelze načíst."));
        case QXmlStreamReader::EntityReference:
            throw Exception(QStringLiteral("Soubor obsahuje neznámou entitu %1.").arg(reader.name().toString()));
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<TNode>();
            node->Name = reader.name().toString();
            node->Attributes = reader.attributes();
            TNode *raw = node.get();
            if (path.empty()) {
                if (root)
                    throw Exception(QStringLiteral("Soubor obsahuje více kořenových prvků."));
                root = std::move(node);
            } else {
                path.back()->Children.push_back(std::move(node));
            }
            path.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            path.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!path.empty())
                path.back()->Text += reader.text();
            break;
        default:
            break;
        }
    }
    // Malformed input ends the loop, because atEnd also answers true after an error; without this
    // check a half-built tree would pass for the whole file.
    if (reader.hasError())
        throw Exception(QStringLiteral("Chyba XML na řádku %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!root)
        throw Exception(QStringLiteral("Soubor neobsahuje žádný prvek."));
    return root;
}

int integer(const TNode &tskp, const char *name)
{
    // A missing or empty element fails the conversion as well, so every number read through here
    // is mandatory. Blanks around the digits are accepted.
    bool ok = false;
    const int value = tskp.ChildText(name).trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Údaj %1 tiskopisu není celé číslo.").arg(QString::fromLatin1(name)));
    return value;
}

QDateTime dateTime(const TNode &node, const char *name)
{
    // As with integer, a missing element is an error: its empty text gives an invalid time.
    const QDateTime value = ParseTskpXmlDateTime(node.ChildText(name));
    if (!value.isValid())
        throw Exception(QStringLiteral("Údaj %1 není platné datum a čas.").arg(QString::fromLatin1(name)));
    return value;
}

QChar separator(const TNode *parameters, const char *name, QChar system)
{
    // Only the first character counts. A file without the Parameters element, or with an empty
    // entry, falls back to the workstation's separator.
    const QString text = parameters ? parameters->ChildText(name) : QString();
    return text.isEmpty() ? system : text.at(0);
}

QChar dateSeparatorOf(const QString &format)
{
    // The first character that is not a letter is the separator: "d.M.yyyy" gives ".",
    // "yyyy-MM-dd" gives "-". A format of letters alone, or an empty one, gives ".".
    for (const QChar c : format)
        if (!c.isLetter())
            return c;
    return QLatin1Char('.');
}

QChar timeSeparatorOf(const QLocale &locale)
{
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    // The same search works for times, "HH:mm" giving ":". An empty format is replaced first, as
    // the search would otherwise answer the dot meant for dates.
    return dateSeparatorOf(time.isEmpty() ? QStringLiteral("HH:mm") : time);
}

} // namespace

QString EscapeXmlText(const QString &text)
{
    QString result = text;
    // The ampersand must go first: replaced later, it would also hit the ampersands of the other
    // replacements, and a "<" would read back as the four characters "&lt;".
    result.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    result.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    result.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    result.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return result;
}

QString TskpXmlDateTime(const QDateTime &value)
{
    // The clock time is written unchanged, with no conversion between zones: 14:30 goes out as
    // 14:30:00 with a zero offset, which the reader turns back into 14:30.
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+00:00");
}

QDateTime ParseTskpXmlDateTime(const QString &text)
{
    // Positions count from 1, at fixed places: in "2024-03-05T10:20:30+00:00" the month is at 6,
    // the hour at 12 and the offset's hours at 21. The characters between the parts are not
    // checked, and a part that is no number counts as 0.
    const auto part = [&text](int from, int count) {
        bool ok = false;
        const int value = text.mid(from - 1, count).toInt(&ok);
        return ok ? value : 0;
    };
    const QDate date(part(1, 4), part(6, 2), part(9, 2));
    const QTime time(part(12, 2), part(15, 2), part(18, 2));
    // Month or day 0 is invalid, so a text without a proper date is refused here. A missing time
    // is not: "2024-03-05" alone gives midnight of that day.
    if (!date.isValid() || !time.isValid())
        return {};
    const int zone = part(21, 2) * 3600 + part(24, 2) * 60;
    return QDateTime(date, time).addSecs(text.mid(19, 1) == u"+" ? zone : -zone);
}

QString FieldsToXml(const TTskpBody &body)
{
    QString text;
    for (int i = 0; i < body.Count(); ++i) {
        const TTskpBodyItem item = body.GetItem(i);
        // The Bool attribute is what the reader rebuilds the kind from, so an ordinary value that
        // happens to be "1" does not turn into a tick. A tick writes its flag as the value and its
        // own Value text is not stored.
        const bool tick = item.Kind == TTskpBody::kTick;
        text += QStringLiteral("  <Field") + (tick ? QStringLiteral(" Bool=\"1\"") : QString()) + QLatin1Char('>');
        text += kEol + QStringLiteral("   <Id>") + EscapeXmlText(item.Id) + QStringLiteral("</Id>");
        text += kEol + QStringLiteral("   <Value>") +
                (tick ? QString(item.Flag ? QLatin1Char('1') : QLatin1Char('0')) : EscapeXmlText(item.Value)) +
                QStringLiteral("</Value>");
        text += kEol + QStringLiteral("   <Display>") + EscapeXmlText(item.Display) + QStringLiteral("</Display>");
        text += kEol + QStringLiteral("  </Field>") + kEol;
    }
    return text;
}

QString TskpXmlText(const TXmlHeader &header, const QList<TTskpBody> &bodies)
{
    // The three separators are checked before any text is built; a null character means that the
    // caller has not set one.
    if (header.DecimalSeparator.isNull())
        throw Exception(QStringLiteral("neni inicializovan XmlDecimalSeparator"));
    if (header.DateSeparator.isNull())
        throw Exception(QStringLiteral("neni inicializovan XmlDateSeparator"));
    if (header.TimeSeparator.isNull())
        throw Exception(QStringLiteral("neni inicializovan XmlTimeSeparator"));
    // The declared encoding has to agree with ToCp1250 in WriteTskpXmlFile and FromCp1250 in
    // ReadTskpXml; a change here needs a change there.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    text += kEol + QStringLiteral("<TskpPack>");
    text += open(1, "Header");
    text += open(2, "Message");
    text += simple(3, "MessageID", EscapeXmlText(header.MessageID));
    text += simple(3, "Sent", TskpXmlDateTime(header.Sent));
    text += simple(3, "Subject", EscapeXmlText(header.Subject));
    text += open(3, "To") + simple(4, "Email", EscapeXmlText(header.ToEmail)) + close(3, "To");
    text += open(3, "From") + simple(4, "Email", EscapeXmlText(header.FromEmail)) + close(3, "From");
    text += close(2, "Message");
    text += open(2, "Parameters");
    text += simple(3, "DecimalSeparator", EscapeXmlText(QString(header.DecimalSeparator)));
    text += simple(3, "DateSeparator", EscapeXmlText(QString(header.DateSeparator)));
    text += simple(3, "TimeSeparator", EscapeXmlText(QString(header.TimeSeparator)));
    text += close(2, "Parameters");
    text += open(2, "OriginatingSoftware");
    text += simple(3, "SoftwareManufacturer", EscapeXmlText(header.SoftwareManufacturer));
    text += simple(3, "SoftwareProduct", EscapeXmlText(header.SoftwareProduct));
    text += simple(3, "SoftwareVersion", EscapeXmlText(header.SoftwareVersion));
    text += close(2, "OriginatingSoftware");
    text += close(1, "Header");
    for (const TTskpBody &body : bodies)
        text += tskpElement(body);
    text += close(0, "TskpPack");
    return text;
}

// Each call draws a new message id and takes the current time, so the same forms written twice
// give files with different headers. Subject and addresses are left for the caller to fill.
TXmlHeader NewTskpXmlHeader()
{
    const QLocale locale = QLocale::system();
    TXmlHeader header;
    header.MessageID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    header.Sent = QDateTime::currentDateTime();
    // An empty decimal point has no first character to take, hence the comma instead;
    // ReadTskpXmlText guards its fallback in the same way.
    header.DecimalSeparator = locale.decimalPoint().isEmpty() ? QLatin1Char(',') : locale.decimalPoint().at(0);
    header.DateSeparator = dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
    header.TimeSeparator = timeSeparatorOf(locale);
    header.SoftwareManufacturer = TBoPrgParam::GetMakerName();
    header.SoftwareProduct = TBoPrgParam::GetFullProductName();
    header.SoftwareVersion = TBoPrgParam::GetFullVersion();
    return header;
}

bool WriteTskpXmlList(const QString &fileName, const QList<TTskpBody> &bodies, QString &error)
{
    return WriteTskpXmlFile(fileName, NewTskpXmlHeader(), bodies, error);
}

bool WriteTskpXmlFile(const QString &fileName, const TXmlHeader &header, const QList<TTskpBody> &bodies, QString &error)
{
    try {
        // The whole content is built and encoded before the disk is touched, so a header without
        // separators fails without making a folder.
        const QByteArray content = ToCp1250(TskpXmlText(header, bodies));
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Nelze vytvořit složku %1.").arg(QDir::toNativeSeparators(folder)));
        // A new file renamed into place: a failed write leaves the old file as it was.
        QSaveFile file(fileName);
        // The order matters: commit runs only after the open and a complete write, and it alone
        // replaces the target. If an earlier step fails, the QSaveFile goes away uncommitted and
        // drops its temporary file.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
            throw Exception(QStringLiteral("Nelze vytvořit soubor %1.").arg(QDir::toNativeSeparators(fileName)));
        error.clear();
        return true;
    } catch (const Exception &e) {
        // Only Exception becomes an error text; anything else passes through to the caller.
        error = e.Message();
        return false;
    }
}

bool WriteTskpXml(const QString &fileName, const TTskpBody &body, QString &error)
{
    return WriteTskpXmlList(fileName, {body}, error);
}

// Forms are appended to the caller's list, which is not cleared first. After false the list may
// hold forms read before the failure, the last of them partly filled, and the header may already
// be set, so the result has to be checked before either is used.
bool ReadTskpXmlText(const QString &text, QList<TTskpBody> &bodies, QString &error, TXmlHeader *header)
{
    try {
        const std::unique_ptr<TNode> root = parse(text);
        const TNode *head = root->Child("Header");
        const TNode *message = head ? head->Child("Message") : nullptr;
        const TNode *parameters = head ? head->Child("Parameters") : nullptr;
        const TNode *software = head ? head->Child("OriginatingSoftware") : nullptr;
        TXmlHeader read;
        // The message part is the only mandatory part of the header; missing parameters, software,
        // sender or recipient leave fallbacks or empty texts.
        if (!message)
            throw Exception(QStringLiteral("Soubor nemá záhlaví zprávy."));
        read.MessageID = message->ChildText("MessageID");
        read.Sent = dateTime(*message, "Sent");
        read.Subject = message->ChildText("Subject");
        if (const TNode *to = message->Child("To"))
            read.ToEmail = to->ChildText("Email");
        if (const TNode *from = message->Child("From"))
            read.FromEmail = from->ChildText("Email");
        const QLocale locale = QLocale::system();
        read.DecimalSeparator =
            separator(parameters, "DecimalSeparator",
                      locale.decimalPoint().isEmpty() ? QLatin1Char(',') : locale.decimalPoint().at(0));
        read.DateSeparator =
            separator(parameters, "DateSeparator", dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat)));
        read.TimeSeparator = separator(parameters, "TimeSeparator", timeSeparatorOf(locale));
        if (software) {
            read.SoftwareManufacturer = software->ChildText("SoftwareManufacturer");
            read.SoftwareProduct = software->ChildText("SoftwareProduct");
            read.SoftwareVersion = software->ChildText("SoftwareVersion");
        }
        if (header)
            *header = read;
        for (const auto &child : root->Children) {
            // The root's other children, such as the header already read above, are passed over.
            if (child->Name != u"Tskp")
                continue;
            const TNode &node = *child;
            bodies.append(TTskpBody());
            // The reference stays valid through this pass, because the list grows only at the
            // start of the next one.
            TTskpBody &body = bodies.last();
            // Three cases stay distinguishable: Id "12" gives 12, an Id that is no number gives 0,
            // and a missing attribute gives -1.
            if (node.Attributes.hasAttribute(QStringLiteral("Id"))) {
                bool ok = false;
                body.Id = node.Attributes.value(QStringLiteral("Id")).toString().toInt(&ok);
                if (!ok)
                    body.Id = 0;
            } else {
                body.Id = -1;
            }
            body.Typ = integer(node, "Typ");
            body.RokZdanovaciObdobi = integer(node, "RokZdanovaciObdobi");
            body.RokPodani = integer(node, "RokPodani");
            body.AuxOrder = integer(node, "AuxOrder");
            body.AuxSubTskp = integer(node, "AuxSubTskp");
            body.Nazev = node.ChildText("Nazev");
            body.SysPozn = node.ChildText("SysPozn");
            body.UsrPozn = node.ChildText("UsrPozn");
            // The program never writes the lock: a form read without it is locked.
            body.UsrLock = node.ChildText("UsrLock") != u"0";
            body.Porizeno = dateTime(node, "Porizeno");
            body.Zmeneno = dateTime(node, "Zmeneno");
            QStringList priloha;
            if (const TNode *p = node.Child("Priloha"))
                for (const auto &line : p->Children)
                    if (line->Name == u"P")
                        priloha << line->Text;
            // Joined with CR LF whatever break the text had when it was written; empty P elements
            // come back as blank lines.
            body.Priloha = priloha.join(kEol);
            for (const auto &field : node.Children) {
                if (field->Name != u"Field")
                    continue;
                // For a tick the value carries the flag: "0" is off, anything else on. Other items
                // have no flag in the file, so theirs merely follows from the value text in the
                // same way. An Id repeated within a form keeps its last occurrence, as SetItem
                // replaces.
                const QString value = field->ChildText("Value");
                const bool tick = field->Attributes.value(QStringLiteral("Bool")) == u"1";
                body.SetItem(field->ChildText("Id"), tick ? TTskpBody::kTick : TTskpBody::kValue, value != u"0", value,
                             field->ChildText("Display"));
            }
        }
        error.clear();
        return true;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
}

bool ReadTskpXml(const QString &fileName, QList<TTskpBody> &bodies, QString &error, TXmlHeader *header)
{
    QFile file(fileName);
    // Opened and closed again only to give an unreadable file a message with its path; the content
    // is read below.
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Nelze číst soubor %1.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    file.close();
    QByteArray bytes;
    try {
        // The size is limited before decoding, because the decoded text and the tree built from it
        // are both held in memory whole.
        bytes = ReadFileUpTo(fileName, kMaxTskpXmlFileSize, QStringLiteral("soubor XML daňového formuláře"));
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    // The bytes are decoded as windows-1250 whatever encoding the file declares; the parser
    // receives characters, so the declaration has no effect.
    return ReadTskpXmlText(FromCp1250(bytes), bodies, error, header);
}
