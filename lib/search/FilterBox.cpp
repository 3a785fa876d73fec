#include "lib/search/FilterBox.h"

#include "platform/db/TField.h"
#include "platform/sys/SysErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace {

constexpr int TextVersion = 1;

// A placeholder of a template expression; anything else in an expression is its own fixed text.
const QRegularExpression &placeholder()
{
    static const QRegularExpression rx(QStringLiteral(":([A-Za-z][A-Za-z0-9]*)"));
    return rx;
}

bool isPlainName(const QString &name)
{
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return rx.match(name).hasMatch();
}

QString captionText(const QString &caption)
{
    QString text = caption;
    return text.remove(u'~');
}

QString literal(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QVariant typedValue(const QString &text, TFilterFieldKind kind)
{
    const QString t = text.trimmed();
    switch (kind) {
    case TFilterFieldKind::Date: {
        static const QRegularExpression rx(QStringLiteral(R"(^(\d{1,2})\.\s*(\d{1,2})\.\s*(\d{4})$)"));
        const auto m = rx.match(t);
        const QDate d =
            m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
        if (!d.isValid())
            throw EConvertError(QStringLiteral("„%1“ není platné datum.").arg(text));
        return d;
    }
    case TFilterFieldKind::Time: {
        QTime time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!time.isValid())
            throw EConvertError(QStringLiteral("„%1“ není platný čas.").arg(text));
        return time;
    }
    case TFilterFieldKind::Number: {
        bool ok = false;
        double number = QLocale(QLocale::Czech).toDouble(t, &ok);
        if (!ok)
            number = t.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("„%1“ není platné číslo.").arg(text));
        return number;
    }
    case TFilterFieldKind::Boolean: {
        const QString l = t.toLower();
        if (l == u"ano" || l == u"true" || l == u"1")
            return true;
        if (l == u"ne" || l == u"false" || l == u"0")
            return false;
        throw EConvertError(QStringLiteral("„%1“ není hodnota Ano/Ne.").arg(text));
    }
    default:
        return text;
    }
}

// Walks the checked conditions in order, opening a parenthesis for every level deeper than the
// previous condition and closing one for every level shallower, before the joining word.
template <typename Piece, typename Out>
void joinByLevels(const QList<int> &indexes, const QList<TFilterCondition> &conditions, Out &out, Piece piece)
{
    int level = 0;
    for (int k = 0; k < indexes.size(); ++k) {
        const TFilterCondition &c = conditions.at(indexes.at(k));
        const int next = std::max(0, c.Level);
        if (k > 0) {
            for (int i = next; i < level; ++i)
                out.append(QStringLiteral(")"));
            out.append(conditions.at(indexes.at(k - 1)).Or ? QStringLiteral(" or ") : QStringLiteral(" and "));
        }
        for (int i = k > 0 ? level : 0; i < next; ++i)
            out.append(QStringLiteral("("));
        out.append(QStringLiteral("("));
        piece(c);
        out.append(QStringLiteral(")"));
        level = next;
    }
    for (int i = 0; i < level; ++i)
        out.append(QStringLiteral(")"));
}

struct TStringOut
{
    QString text;
    void append(const QString &s) { text += s; }
};

} // namespace

const QList<TFilterTemplate> &FilterTemplates()
{
    // "je zadáno" is written as IS NOT NULL: a comparison with NULL is never true in SQL.
    static const QList<TFilterTemplate> templates = {
        {QStringLiteral("obsahuje"), 1, QStringLiteral(":Field LIKE :Value"), QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("začíná textem"), 1, QStringLiteral(":Field LIKE :Value"), {}, QStringLiteral("%")},
        {QStringLiteral("končí textem"), 1, QStringLiteral(":Field LIKE :Value"), QStringLiteral("%"), {}},
        {QStringLiteral("je (přesně)"), 1, QStringLiteral(":Field = :Value"), {}, {}},
        {QStringLiteral("neobsahuje"), 1, QStringLiteral("NOT (:Field LIKE :Value)"), QStringLiteral("%"),
         QStringLiteral("%")},
        {QStringLiteral("je nezadáno"), 0, QStringLiteral(":Field IS NULL"), {}, {}},
        {QStringLiteral("je zadáno"), 0, QStringLiteral(":Field IS NOT NULL"), {}, {}},
        {QStringLiteral("je větší"), 1, QStringLiteral(":Field > :Value"), {}, {}},
        {QStringLiteral("je menší"), 1, QStringLiteral(":Field < :Value"), {}, {}},
        {QStringLiteral("je větší nebo rovno"), 1, QStringLiteral(":Field >= :Value"), {}, {}},
        {QStringLiteral("je menší nebo rovno"), 1, QStringLiteral(":Field <= :Value"), {}, {}},
        {QStringLiteral("~je nezadáno (nebo prázdno)~"), 0, QStringLiteral("(:Field = '' or :Field IS NULL)"), {}, {}},
        {QStringLiteral("poté"), 1, QStringLiteral(":Field >= :Value"), {}, {}},
        {QStringLiteral("před"), 1, QStringLiteral(":Field <= :Value"), {}, {}},
        {QStringLiteral("je v rozmezí"), 2, QStringLiteral("((:Field >= :Value1) and (:Field <= :Value2))"), {}, {}},
        {QStringLiteral("je rovno"), 1, QStringLiteral(":Field = :Value"), {}, {}},
        {QStringLiteral("je různo od"), 1, QStringLiteral(":Field <> :Value"), {}, {}},
        {QStringLiteral("~je včera~"),
         0,
         QStringLiteral("((:Field >= :SYSYESTERDAY) and (:Field < :SYSTODAY))"),
         {},
         {}},
        {QStringLiteral("~je dnes~"), 0, QStringLiteral("((:Field >= :SYSTODAY) and (:Field < :SYSTOMORROW))"), {}, {}},
        {QStringLiteral("~je zítra~"),
         0,
         QStringLiteral("((:Field >= :SYSTOMORROW) and (:Field < :SYSTODP2))"),
         {},
         {}},
        {QStringLiteral("~je v uplynulých 7 dnech~"),
         0,
         QStringLiteral("((:Field < :SYSTODAY) and (:Field >= :SYSTODM7))"),
         {},
         {}},
        {QStringLiteral("~je v příštích 7 dnech~"),
         0,
         QStringLiteral("((:Field >= :SYSTOMORROW) and (:Field < :SYSTODP8))"),
         {},
         {}},
        {QStringLiteral("~je minulý týden~"),
         0,
         QStringLiteral("((:Field < :SYSTODAY) and (:Field >= :SYSLastWeek1))"),
         {},
         {}},
        {QStringLiteral("~je tento týden~"),
         0,
         QStringLiteral("((:Field < :SYSNextWeek1) and (:Field >= :SYSThisWeek1))"),
         {},
         {}},
        {QStringLiteral("~je příští týden~"),
         0,
         QStringLiteral("((:Field < :SYSNextWeek8) and (:Field >= :SYSNextWeek1))"),
         {},
         {}},
        {QStringLiteral("~je minulý měsíc~"),
         0,
         QStringLiteral("((:Field < :SYSThisMon1) and (:Field >= :SYSLastMon1))"),
         {},
         {}},
        {QStringLiteral("~je tento měsíc~"),
         0,
         QStringLiteral("((:Field < :SYSNextMon1) and (:Field >= :SYSThisMon1))"),
         {},
         {}},
        {QStringLiteral("~je příští měsíc~"),
         0,
         QStringLiteral("((:Field < :SYSNextMon32) and (:Field >= :SYSNextMon1))"),
         {},
         {}},
        {QStringLiteral("~je dne~"), 1, QStringLiteral(":Field = :Value"), {}, {}},
        {QStringLiteral("~je dne a později~"), 1, QStringLiteral(":Field >= :Value"), {}, {}},
        {QStringLiteral("~je dne a dříve~"), 1, QStringLiteral(":Field <= :Value"), {}, {}},
    };
    return templates;
}

const TFilterTemplate *FindFilterTemplate(const QString &caption)
{
    for (const TFilterTemplate &t : FilterTemplates())
        if (t.Caption == caption)
            return &t;
    return nullptr;
}

QList<const TFilterTemplate *> FilterTemplatesFor(TFilterFieldKind kind)
{
    QStringList captions;
    switch (kind) {
    case TFilterFieldKind::Memo:
    case TFilterFieldKind::Unknown:
        captions = {QStringLiteral("je nezadáno"), QStringLiteral("je zadáno")};
        break;
    case TFilterFieldKind::Text:
        captions = {QStringLiteral("obsahuje"),
                    QStringLiteral("začíná textem"),
                    QStringLiteral("končí textem"),
                    QStringLiteral("je (přesně)"),
                    QStringLiteral("neobsahuje"),
                    QStringLiteral("je nezadáno"),
                    QStringLiteral("je zadáno"),
                    QStringLiteral("je větší"),
                    QStringLiteral("je menší"),
                    QStringLiteral("je větší nebo rovno"),
                    QStringLiteral("je menší nebo rovno"),
                    QStringLiteral("~je nezadáno (nebo prázdno)~")};
        break;
    case TFilterFieldKind::Time:
        captions = {QStringLiteral("je (přesně)"),  QStringLiteral("poté"),        QStringLiteral("před"),
                    QStringLiteral("je v rozmezí"), QStringLiteral("je nezadáno"), QStringLiteral("je zadáno")};
        break;
    case TFilterFieldKind::Date:
        captions = {QStringLiteral("~je včera~"),
                    QStringLiteral("~je dnes~"),
                    QStringLiteral("~je zítra~"),
                    QStringLiteral("~je v uplynulých 7 dnech~"),
                    QStringLiteral("~je v příštích 7 dnech~"),
                    QStringLiteral("~je minulý týden~"),
                    QStringLiteral("~je tento týden~"),
                    QStringLiteral("~je příští týden~"),
                    QStringLiteral("~je minulý měsíc~"),
                    QStringLiteral("~je tento měsíc~"),
                    QStringLiteral("~je příští měsíc~"),
                    QStringLiteral("~je dne~"),
                    QStringLiteral("~je dne a později~"),
                    QStringLiteral("~je dne a dříve~"),
                    QStringLiteral("je v rozmezí"),
                    QStringLiteral("je nezadáno"),
                    QStringLiteral("je zadáno")};
        break;
    case TFilterFieldKind::Boolean:
        captions = {QStringLiteral("je rovno"), QStringLiteral("je různo od"), QStringLiteral("je nezadáno"),
                    QStringLiteral("je zadáno")};
        break;
    case TFilterFieldKind::Number:
        captions = {QStringLiteral("je rovno"),
                    QStringLiteral("je různo od"),
                    QStringLiteral("je menší nebo rovno"),
                    QStringLiteral("je větší nebo rovno"),
                    QStringLiteral("je větší"),
                    QStringLiteral("je menší"),
                    QStringLiteral("je v rozmezí"),
                    QStringLiteral("je nezadáno"),
                    QStringLiteral("je zadáno")};
        break;
    }
    QList<const TFilterTemplate *> result;
    for (const QString &c : captions)
        result.append(FindFilterTemplate(c));
    return result;
}

QDate FilterSysDate(const QString &name, const QDate &today)
{
    const QDate thisWeek1 = today.addDays(1 - today.dayOfWeek());
    const QDate thisMon1(today.year(), today.month(), 1);
    if (name == u"SYSTODAY")
        return today;
    if (name == u"SYSYESTERDAY")
        return today.addDays(-1);
    if (name == u"SYSTOMORROW")
        return today.addDays(1);
    if (name == u"SYSTODP2")
        return today.addDays(2);
    if (name == u"SYSTODM7")
        return today.addDays(-7);
    if (name == u"SYSTODP8")
        return today.addDays(8);
    if (name == u"SYSThisWeek1")
        return thisWeek1;
    if (name == u"SYSLastWeek1")
        return thisWeek1.addDays(-7);
    if (name == u"SYSNextWeek1")
        return thisWeek1.addDays(7);
    if (name == u"SYSNextWeek8")
        return thisWeek1.addDays(14);
    if (name == u"SYSThisMon1")
        return thisMon1;
    if (name == u"SYSLastMon1")
        return thisMon1.addMonths(-1);
    if (name == u"SYSNextMon1")
        return thisMon1.addMonths(1);
    if (name == u"SYSNextMon32")
        return thisMon1.addMonths(2);
    return {};
}

TFilterBox::TFilterBox(QList<TFilterField> fields)
    : m_fields(std::move(fields))
{}

const TFilterField *TFilterBox::FindField(const QString &name) const
{
    for (const TFilterField &f : m_fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString TFilterBox::SaveToText() const
{
    QJsonArray list;
    for (const TFilterCondition &c : Conditions) {
        QJsonObject o;
        o[QStringLiteral("field")] = c.Field;
        o[QStringLiteral("operator")] = c.Template;
        o[QStringLiteral("value1")] = c.Value1;
        o[QStringLiteral("value2")] = c.Value2;
        o[QStringLiteral("checked")] = c.Checked;
        o[QStringLiteral("level")] = c.Level;
        o[QStringLiteral("or")] = c.Or;
        list.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("filter")] = TextVersion;
    root[QStringLiteral("conditions")] = list;
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void TFilterBox::LoadFromText(const QString &text)
{
    Conditions.clear();
    if (text.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("filter")).toInt() != TextVersion)
        throw EConvertError(QStringLiteral("Text filtru nemá známý tvar."));
    for (const QJsonValue &v : root.value(QStringLiteral("conditions")).toArray()) {
        const QJsonObject o = v.toObject();
        TFilterCondition c;
        c.Field = o.value(QStringLiteral("field")).toString();
        c.Template = o.value(QStringLiteral("operator")).toString();
        c.Value1 = o.value(QStringLiteral("value1")).toString();
        c.Value2 = o.value(QStringLiteral("value2")).toString();
        c.Checked = o.value(QStringLiteral("checked")).toBool(true);
        c.Level = std::max(0, o.value(QStringLiteral("level")).toInt());
        c.Or = o.value(QStringLiteral("or")).toBool();
        Conditions.append(c);
    }
}

QString TFilterBox::DisplayText(int index, bool last) const
{
    const TFilterCondition &c = Conditions.at(index);
    const TFilterField *field = FindField(c.Field);
    QString text = field && !field->Label.isEmpty() ? field->Label : c.Field;
    text += u' ' + captionText(c.Template);
    const TFilterTemplate *t = FindFilterTemplate(c.Template);
    const int values = t ? t->Values : 1;
    if (values >= 1)
        text += u' ' + c.Value1;
    if (values == 2)
        text += QStringLiteral(" a ") + c.Value2;
    if (!last)
        text += c.Or ? QStringLiteral(" nebo") : QStringLiteral(" a");
    return text;
}

QList<int> TFilterBox::checkedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < Conditions.size(); ++i)
        if (Conditions.at(i).Checked)
            result.append(i);
    return result;
}

namespace {

// Expands one condition's template: fixed text goes to text(), each placeholder to field(), value()
// or sysDate(); a typed value is never scanned for placeholders.
template <typename Text, typename Field, typename Value, typename SysDate>
void expandCondition(const TFilterBox &box, const TFilterCondition &c, const QDate &today, Text text, Field field,
                     Value value, SysDate sysDate)
{
    const TFilterTemplate *t = FindFilterTemplate(c.Template);
    if (!t)
        throw EConvertError(QStringLiteral("Neznámý operátor filtru „%1“.").arg(c.Template));
    const TFilterField *f = box.FindField(c.Field);
    if (!f || !isPlainName(f->Name))
        throw EConvertError(QStringLiteral("Neznámý údaj filtru „%1“.").arg(c.Field));
    qsizetype pos = 0;
    auto it = placeholder().globalMatch(t->Expression);
    while (it.hasNext()) {
        const auto m = it.next();
        text(t->Expression.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const QString name = m.captured(1);
        if (name == u"Field")
            field(*f);
        else if (name == u"Value" || name == u"Value1")
            value(*f, t->Before + c.Value1 + t->After);
        else if (name == u"Value2")
            value(*f, t->Before + c.Value2 + t->After);
        else if (const QDate d = FilterSysDate(name, today); d.isValid())
            sysDate(d);
        else
            throw EConvertError(QStringLiteral("Neznámé jméno „%1“ v operátoru filtru.").arg(name));
    }
    text(t->Expression.mid(pos));
}

} // namespace

QString TFilterBox::FilterString(const QDate &today) const
{
    TStringOut out;
    joinByLevels(checkedIndexes(), Conditions, out, [&](const TFilterCondition &c) {
        expandCondition(
            *this, c, today, [&](const QString &s) { out.append(s); },
            [&](const TFilterField &f) { out.append(u'[' + f.Name + u']'); },
            [&](const TFilterField &, const QString &v) { out.append(literal(v)); },
            [&](const QDate &d) { out.append(literal(d.toString(QStringLiteral("d.M.yyyy")))); });
    });
    return out.text;
}

TSqlText TFilterBox::SqlWhere(const QDate &today) const
{
    TSqlText out;
    joinByLevels(checkedIndexes(), Conditions, out, [&](const TFilterCondition &c) {
        expandCondition(
            *this, c, today, [&](const QString &s) { out.append(s); },
            [&](const TFilterField &f) { out.append(f.Name); },
            [&](const TFilterField &f, const QString &v) {
                const TFilterTemplate *t = FindFilterTemplate(c.Template);
                const bool pattern = t->Expression.contains(QStringLiteral("LIKE"));
                out.append(SqlParam(pattern ? QVariant(v) : typedValue(v, f.Kind)));
            },
            [&](const QDate &d) { out.append(SqlParam(d)); });
    });
    return out;
}

QString DescribeFilterBox(const TFilterBox &box)
{
    QList<int> checked;
    for (int i = 0; i < box.Conditions.size(); ++i)
        if (box.Conditions.at(i).Checked)
            checked.append(i);
    QString text;
    int level = 0;
    for (int k = 0; k < checked.size(); ++k) {
        const int next = std::max(0, box.Conditions.at(checked.at(k)).Level);
        const QString piece = box.DisplayText(checked.at(k), k + 1 == checked.size()).trimmed();
        if (next == level) {
            text += u' ' + piece;
        } else if (next > level) {
            text += u' ' + QString(next - level, u'(') + piece;
        } else {
            const qsizetype space = text.lastIndexOf(u' ');
            if (space >= 0)
                text = text.left(space).trimmed() + QString(level - next, u')') + u' ' + text.mid(space + 1) + u' ';
            text += piece;
        }
        level = next;
    }
    text += QString(level, u')');
    return text.trimmed();
}

QString GetFilterStr(const QString &text, const QList<TFilterField> &fields, const QDate &today)
{
    if (text.trimmed().isEmpty())
        return {};
    try {
        TFilterBox box(fields);
        box.LoadFromText(text);
        return box.FilterString(today);
    } catch (const std::exception &) {
        return {};
    }
}

TSqlText GetFilterSqlWhere(const QString &text, const QList<TFilterField> &fields, const QDate &today)
{
    try {
        TFilterBox box(fields);
        box.LoadFromText(text);
        return box.SqlWhere(today);
    } catch (const std::exception &) {
        return {};
    }
}

QString GetFilterDescription(const QString &text, const QList<TFilterField> &fields)
{
    try {
        TFilterBox box(fields);
        box.LoadFromText(text);
        return DescribeFilterBox(box);
    } catch (const std::exception &) {
        return {};
    }
}

QString GetEmptyFilterText()
{
    return TFilterBox().SaveToText();
}

QList<TFilterField> FilterFieldsOf(const TDataSet &dataSet)
{
    QList<TFilterField> fields;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField &f = *dataSet.Fields(i);
        TFilterFieldKind kind = TFilterFieldKind::Unknown;
        switch (f.DataType()) {
        case ftString:
            kind = TFilterFieldKind::Text;
            break;
        case ftMemo:
            kind = TFilterFieldKind::Memo;
            break;
        case ftDate:
        case ftDateTime:
            kind = TFilterFieldKind::Date;
            break;
        case ftTime:
            kind = TFilterFieldKind::Time;
            break;
        case ftBoolean:
            kind = TFilterFieldKind::Boolean;
            break;
        case ftSmallint:
        case ftInteger:
        case ftFloat:
        case ftCurrency:
            kind = TFilterFieldKind::Number;
            break;
        default:
            break;
        }
        fields.append({f.FieldName(), f.DisplayLabel(), kind});
    }
    return fields;
}

TFilterOptions EncodeFilterOptions(bool caseSensitive, bool noPartialCompare)
{
    TFilterOptions options;
    if (!caseSensitive)
        options |= foCaseInsensitive;
    if (noPartialCompare)
        options |= foNoPartialCompare;
    return options;
}

void DecodeFilterOptions(TFilterOptions options, bool &caseSensitive, bool &noPartialCompare)
{
    caseSensitive = !options.testFlag(foCaseInsensitive);
    noPartialCompare = options.testFlag(foNoPartialCompare);
}
