#include "platform/db/TQuery.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"


namespace {
// The ":Name" parameters of SQL text, outside quotes and comments.
QStringList parameterNames(const QString &sql)
{
    QStringList names;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n && sql[i] != c; ++i) {}
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n'); ++i) {}
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

TBookmark bookmarkOf(int row)
{
    return QByteArray::number(row).rightJustified(10, '0');
}
}

TQuery::TQuery(TDatabase *database) : m_database(database)
{
}

TQuery::~TQuery()
{
    Close();
}

void TQuery::SetDatabase(TDatabase *database)
{
    Close();
    m_database = database;
    m_prepared = false;
    m_statement.reset();
}

void TQuery::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
    m_prepared = false;
    m_statement.reset();
    m_paramNames = parameterNames(sql);
    QMap<QString, QVariant> kept;
    for (const QString &name : m_paramNames)
        kept.insert(name.toLower(), m_params.value(name.toLower()));
    m_params = kept;
}

QVariant &TQuery::ParamByName(const QString &name)
{
    const QString key = name.toLower();
    if (!m_params.contains(key))
        throw EDatabaseError(QStringLiteral("Parametr '%1' nenalezen").arg(name));
    return m_params[key];
}

void TQuery::Prepare()
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Dotaz nemá databázi"));
    m_statement = std::make_unique<SqliteStatement>(EngineHandle(*m_database), m_sql); // reports a bad statement now
    m_prepared = true;
}

void TQuery::run(bool keepRows)
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Dotaz nemá databázi"));
    std::unique_ptr<SqliteStatement> own;
    if (!m_statement)
        own = std::make_unique<SqliteStatement>(EngineHandle(*m_database), m_sql);
    SqliteStatement &st = m_statement ? *m_statement : *own;
    struct ResetAfter
    {
        SqliteStatement &st;
        ~ResetAfter() { st.reset(); }
    } resetAfter{st};
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString name = st.parameterName(i).mid(1);
        st.bind(i, m_params.value(name.toLower()));
    }
    m_rows.clear();
    FieldDefs().Clear();
    for (int c = 0; c < st.columnCount(); ++c) {
        const TFieldDef def = TFieldDef::fromColumn(st.columnName(c), st.columnDeclType(c));
        FieldDefs().Add(def.Name, def.DataType, def.Size);
    }
    const int before = sqlite3_total_changes(EngineHandle(*m_database));
    while (st.step()) {
        if (!keepRows)
            continue;
        QVariantList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << st.column(c);
        m_rows.push_back(std::move(row));
    }
    m_rowsAffected = sqlite3_total_changes(EngineHandle(*m_database)) - before;
    if (!keepRows || m_rowsAffected > 0)
        m_database->AnyTableChanged();
    // A column of an expression has no declared type: judge it by its first value.
    if (keepRows && !m_rows.empty()) {
        TFieldDefs defs;
        for (int c = 0; c < FieldDefs().Count(); ++c) {
            TFieldDef def = FieldDefs().Items(c);
            if (st.columnDeclType(c).isEmpty()) {
                switch (m_rows.front().value(c).typeId()) {
                case QMetaType::LongLong: def.DataType = ftInteger; break;
                case QMetaType::Double: def.DataType = ftFloat; break;
                case QMetaType::QByteArray: def.DataType = ftBlob; break;
                default: break;
                }
            }
            defs.Add(def.Name, def.DataType, def.Size);
        }
        FieldDefs() = defs;
    }
}

void TQuery::ExecSQL()
{
    run(false);
    m_rows.clear();
}

void TQuery::applyFilter()
{
    m_useVisible = HasFilterCondition();
    m_visible.clear();
    if (m_useVisible)
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (RecordAccepted(m_rows[size_t(i)]))
                m_visible.push_back(i);
}

void TQuery::InternalOpen()
{
    run(true);
    applyFilter();
}

void TQuery::InternalClose()
{
    m_rows.clear();
    m_visible.clear();
}

int TQuery::InternalRecordCount()
{
    return m_useVisible ? int(m_visible.size()) : int(m_rows.size());
}

bool TQuery::InternalReadRecord(int position, QVariantList &columns)
{
    if (position < 0 || position >= InternalRecordCount())
        return false;
    columns = m_rows[size_t(m_useVisible ? m_visible[size_t(position)] : position)];
    return true;
}

TBookmark TQuery::InternalBookmark(int position)
{
    return bookmarkOf(m_useVisible ? m_visible[size_t(position)] : position);
}

int TQuery::InternalBookmarkPosition(const TBookmark &bookmark)
{
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    if (!ok || row < 0 || row >= int(m_rows.size()))
        return -1;
    if (!m_useVisible)
        return row;
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), row);
    return it != m_visible.end() && *it == row ? int(it - m_visible.begin()) : -1;
}

int TQuery::InternalCompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    const int ra = a.toInt();
    const int rb = b.toInt();
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

void TQuery::InternalDelete()
{
    throw EDatabaseError(QStringLiteral("Výsledek dotazu nelze měnit"));
}

void TQuery::InternalRefresh()
{
    run(true);
    applyFilter();
}

void TQuery::InternalFilterChanged()
{
    applyFilter();
}
