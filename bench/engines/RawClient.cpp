#include "bench/engines/RawClient.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

namespace {

class RawSqlite : public RawClient
{
public:
    explicit RawSqlite(sqlite3 *db)
        : m_db(db)
    {}

    int prepare(const QString &sql) override
    {
        m_statements.push_back(std::make_unique<SqliteStatement>(
            m_db, QString(sql).replace(QLatin1String("{ci}"), QLatin1String("CS_CI"))));
        return int(m_statements.size()) - 1;
    }

    double run(int statement, const QVariantList &values, int sumColumn) override
    {
        SqliteStatement &st = *m_statements[size_t(statement)];
        for (int i = 0; i < values.size(); ++i)
            st.bind(i + 1, values[i]);
        double sum = 0;
        while (st.step())
            sum += sumColumn < 0 ? 1 : st.column(sumColumn).toDouble();
        st.reset();
        return sum;
    }

    void begin() override { m_begin.exec(); }
    void commit() override { m_commit.exec(); }

private:
    sqlite3 *m_db;
    std::vector<std::unique_ptr<SqliteStatement>> m_statements;
    SqliteStatement m_begin{m_db, QStringLiteral("BEGIN")};
    SqliteStatement m_commit{m_db, QStringLiteral("COMMIT")};
};

class RawServer : public RawClient
{
public:
    RawServer(const QString &connectionInfo, const QString &schema)
        : m_conn(PQconnectdb(connectionInfo.toUtf8().constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_conn));
        const QByteArray path = QStringLiteral("\"%1\",public").arg(schema).toUtf8();
        const char *values[] = {path.constData()};
        check(PQexecParams(m_conn, "SELECT set_config('search_path', $1, false)", 1, nullptr, values, nullptr, nullptr,
                           0));
    }
    ~RawServer() override { PQfinish(m_conn); }

    int prepare(const QString &sql) override
    {
        QString text = QString(sql).replace(QLatin1String("{ci}"), QLatin1String("public.cs_ci"));
        int n = 0;
        for (qsizetype at = text.indexOf(QLatin1Char('?')); at >= 0; at = text.indexOf(QLatin1Char('?'), at))
            text.replace(at, 1, QStringLiteral("$%1").arg(++n));
        const QByteArray name = QByteArray("raw") + QByteArray::number(qulonglong(m_params.size()));
        check(PQprepare(m_conn, name.constData(), text.toUtf8().constData(), 0, nullptr));
        m_params.push_back(n);
        return int(m_params.size()) - 1;
    }

    double run(int statement, const QVariantList &values, int sumColumn) override
    {
        std::vector<QByteArray> data;
        std::vector<const char *> pointers;
        data.reserve(size_t(values.size()));
        for (const QVariant &v : values) {
            data.push_back(v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17)
                                                           : v.toString().toUtf8());
            pointers.push_back(v.isNull() ? nullptr : data.back().constData());
        }
        const QByteArray name = QByteArray("raw") + QByteArray::number(statement);
        PGresult *r =
            PQexecPrepared(m_conn, name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        double sum = 0;
        for (int row = 0; row < rows; ++row)
            sum +=
                sumColumn < 0
                    ? 1
                    : QByteArray::fromRawData(PQgetvalue(r, row, sumColumn), PQgetlength(r, row, sumColumn)).toDouble();
        check(r);
        return sum;
    }

    void begin() override { check(PQexec(m_conn, "BEGIN")); }
    void commit() override { check(PQexec(m_conn, "COMMIT")); }

private:
    void check(PGresult *r)
    {
        const ExecStatusType status = PQresultStatus(r);
        const QByteArray error = PQresultErrorMessage(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(error.constData());
    }

    PGconn *m_conn;
    std::vector<int> m_params;
};
} // namespace

std::unique_ptr<RawClient> RawClient::For(const TDatabase &db)
{
    if (db.OnServer())
        return std::make_unique<RawServer>(TDatabase::ServerOf(db.Folder()), TDatabaseEngine::serverSchemaOf(db));
    return std::make_unique<RawSqlite>(EngineHandle(db));
}
