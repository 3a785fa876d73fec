#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "tests/support/ChildProcess.h"

#include <QEventLoop>
#include <QTimer>

void DbFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
}

std::unique_ptr<TTable> DbFixture::makeTable(const QString &name)
{
    auto t = std::make_unique<TTable>(db.get());
    t->SetTableName(name);
    return t;
}

void DbFixture::createPeople(const QString &name, const QString &databaseName)
{
    auto t = makeTable(name);
    t->SetDatabaseName(databaseName);
    t->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
    t->FieldDefs().AddCode(QStringLiteral("Jmeno"), QStringLiteral("A20"));
    t->FieldDefs().AddCode(QStringLiteral("Mesto"), QStringLiteral("A20"));
    t->FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
    t->FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
    t->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
    t->IndexDefs().Add(QStringLiteral("ixJmeno"), QStringLiteral("Jmeno"), ixCaseInsensitive);
    t->IndexDefs().Add(QStringLiteral("ixKodD"), QStringLiteral("Kod"), ixDescending);
    t->CreateTable();
}

void DbFixture::addPerson(TTable &t, int kod, const QString &jmeno, const QString &mesto, double castka)
{
    t.Append();
    t.FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
    t.FieldByName(QStringLiteral("Jmeno"))->SetAsString(jmeno);
    t.FieldByName(QStringLiteral("Mesto"))->SetAsString(mesto);
    t.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
    t.Post();
}

QStringList DbFixture::column(TTable &t, const QString &field)
{
    QStringList values;
    t.First();
    while (!t.Eof()) {
        values << t.FieldByName(field)->AsString();
        t.Next();
    }
    return values;
}

void DbFixture::createPeopleWith(std::initializer_list<Person> people)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    for (const Person &p : people)
        addPerson(*t, p.kod, QString::fromUtf8(p.jmeno), QString::fromUtf8(p.mesto), p.castka);
}

StatementCount::StatementCount(TDatabase &db)
    : m_db(db)
{
    if (const ServerConnection *server = TDatabaseEngine::serverOf(db)) {
        m_start = server->roundTrips();
        return;
    }
    // A trigger's program is reported as a comment: the statements alone are counted.
    sqlite3_trace_v2(
        EngineHandle(db), SQLITE_TRACE_STMT,
        [](unsigned, void *self, void *, void *sql) {
            const QByteArray text(static_cast<const char *>(sql));
            if (!text.startsWith("--")) {
                auto *count = static_cast<StatementCount *>(self);
                ++count->m_local;
                count->m_texts << QString::fromUtf8(text);
            }
            return 0;
        },
        this);
}

StatementCount::~StatementCount()
{
    if (!TDatabaseEngine::serverOf(m_db))
        sqlite3_trace_v2(EngineHandle(m_db), 0, nullptr, nullptr);
}

quint64 StatementCount::operator()() const
{
    if (const ServerConnection *server = TDatabaseEngine::serverOf(m_db))
        return server->roundTrips() - m_start;
    return m_local;
}

void InTurns(const std::vector<std::function<void()>> &steps)
{
    QEventLoop loop;
    size_t next = 0;
    std::function<void()> turn = [&] {
        try {
            steps[next]();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "step " << next + 1 << ": " << e.what();
        }
        if (++next == steps.size())
            loop.quit();
        else
            QTimer::singleShot(0, &loop, turn); // runs after the loop has gone idle once
    };
    QTimer::singleShot(0, &loop, turn);
    loop.exec();
}

std::unique_ptr<ChildProcess> StartOtherProgram(const QString &folder)
{
    auto child = std::make_unique<ChildProcess>(QStringLiteral("OtherProgram.DISABLED_Serve"),
                                                QMap<QString, QString>{{"TOVREL_OTHER_PROGRAM_FOLDER", folder}});
    EXPECT_TRUE(child->ready());
    return child;
}
