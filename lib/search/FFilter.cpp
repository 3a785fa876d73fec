#include "lib/search/FFilter.h"

#include "lib/search/SearchDataSet.h"
#include "platform/db/TFilterExpression.h"
#include "platform/sys/SysErrors.h"

namespace {

const QString kFFilterUnit = QStringLiteral("FFilter");

QString HistoryCondition(const TFFilterNode &node)
{
    const QString name = node.FieldName.contains(u' ') ? u'[' + node.FieldName + u']' : node.FieldName;
    const QString value = node.Quoted ? u'\'' + node.Value + u'\'' : node.Value;
    return name + FilterOperText(node.Oper) + value;
}

QString ParserCondition(const TFFilterNode &node)
{
    Assert(!node.FieldName.contains(u']'), QStringLiteral("Neplatny nazev udaje ve filtru: ") + node.FieldName,
           kFFilterUnit);
    QString value = node.Value;
    value.replace(u'\'', QStringLiteral("''"));
    return u'[' + node.FieldName + u']' + FilterOperText(node.Oper) + u'\'' + value + u'\'';
}

} // namespace

QString FilterOperText(int oper)
{
    static const QString texts[FilterOperCount] = {
        QStringLiteral("="), QStringLiteral(">= "), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral("<"),   QStringLiteral("<>"),
    };
    Assert(oper >= 0 && oper < FilterOperCount, QStringLiteral("Neplatny operator filtru %1").arg(oper), kFFilterUnit);
    return texts[oper];
}

QString FilterConnectiveText(int connective)
{
    static const QString texts[FilterConnectiveCount] = {
        QStringLiteral("."), QStringLiteral("&"), QStringLiteral("|"), QStringLiteral(".^"), QStringLiteral(" "),
    };
    Assert(connective >= 0 && connective < FilterConnectiveCount,
           QStringLiteral("Neplatna spojka filtru %1").arg(connective), kFFilterUnit);
    return texts[connective];
}

TFFilterNode::TFFilterNode(const QString &fieldName, unsigned char oper, const QString &value, bool quoted,
                           unsigned char connective)
    : FieldName(fieldName)
    , Oper(oper)
    , Value(value)
    , Quoted(quoted)
    , Connective(connective)
{}

TFFilter::TFFilter(const TSearchDataSet *dataSet)
{
    Assert(dataSet != nullptr, QStringLiteral("FFilter.Create: ADataSet is nil"), kFFilterUnit);
    m_caseSensitive = !dataSet->FilterCaseInsensitive();
    m_wholeValues = dataSet->FilterNoPartialCompare();
    m_filtered = dataSet->Filtered();
}

void TFFilter::SetOptions(bool caseSensitive, bool wholeValues, bool filtered)
{
    m_caseSensitive = caseSensitive;
    m_wholeValues = wholeValues;
    m_filtered = filtered;
}

QString TFFilter::ConditionText(bool forParser) const
{
    const bool several = m_nodes.size() >= 2;
    QString result;
    QString piece = several ? QStringLiteral("(") : QString();
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const TFFilterNode &node = m_nodes[i];
        piece += forParser ? ParserCondition(node) : HistoryCondition(node);
        if (several)
            piece += u')';
        const bool last = i + 1 == m_nodes.size();
        switch (node.Connective) {
        case cnAnd:
            result += piece;
            piece = QStringLiteral("and(");
            break;
        case cnOr:
            result += piece;
            piece = QStringLiteral("or(");
            break;
        case cnEnd:
            Assert(last, QStringLiteral("GetHistoryString structure violated"), kFFilterUnit);
            result += piece;
            break;
        case cnEndNot:
            Assert(last, QStringLiteral("GetHistoryString structure violated"), kFFilterUnit);
            result = QStringLiteral("not (") + result + piece + u')';
            break;
        default:
            Assert(false, QStringLiteral("GetHistoryString structure violated"), kFFilterUnit);
        }
    }
    return result;
}

QString TFFilter::GetHistoryString() const
{
    return ConditionText(false);
}

QString TFFilter::DisplayText() const
{
    const QString text = GetHistoryString();
    if (text.isEmpty())
        return QStringLiteral("<všechny záznamy>");
    QString marks;
    if (m_caseSensitive && m_wholeValues)
        marks = QStringLiteral("(V,C)");
    else if (m_caseSensitive)
        marks = QStringLiteral("(V)");
    else if (m_wholeValues)
        marks = QStringLiteral("(C)");
    return text + QStringLiteral("; ") + marks;
}

QString TFFilter::FilterText() const
{
    return ConditionText(true);
}

TFilterExpression TFFilter::Expression() const
{
    return TFilterExpression::parse(FilterText(), !m_caseSensitive, m_wholeValues);
}
