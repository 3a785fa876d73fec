/*
 * Builds a throwaway database in a temporary folder for a test, fills its table of people, and
 * drives code through an event loop or a second process. The tables work on the one database held
 * in db, which exists once SetUp has run, so the helpers that use it come after that. Rows go in
 * either through a cursor, one Post at a time, or in bulk as SQL within a unit of work. The table
 * must be created before rows are added by either way.
 */
#include "DbTestSupport.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/TUnitOfWork.h"
#include "tests/support/ChildProcess.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

void DbFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
}

// The table keeps working through the raw pointer to db, so it has to be destroyed before the
// fixture is. It comes back closed, ready for a name, index or filter to be set before Open.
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

// Moves the table's own cursor: it starts at the first record in the current order and filter, and
// leaves the table at Eof.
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

void DbFixture::storePeople(const QString &table, int count, const std::function<PersonRow(int)> &row)
{
    // rows a statement: four values each, well below what either engine binds at most
    constexpr int rowsAStatement = 200;
    const auto text = [](const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); };
    const QString insert = QStringLiteral("INSERT INTO %1 (Kod, Jmeno, Mesto, Castka) VALUES ")
                               .arg(QuoteIdentifier(TDatabase::TableIdentifier(table)));
    TUnitOfWork unit(*db);
    // With a count of 450 the statements take rows 0 to 199, 200 to 399 and 400 to 449; a count of
    // 0 runs none.
    for (int first = 0; first < count; first += rowsAStatement) {
        QStringList marks;
        QVariantList values;
        for (int i = first; i < std::min(count, first + rowsAStatement); ++i) {
            const PersonRow person = row(i);
            marks << QStringLiteral("(?, ?, ?, ?)");
            values << person.kod << text(person.jmeno) << text(person.mesto) << person.castka;
        }
        db->ExecSQL(insert + marks.join(u','), values);
    }
    unit.Commit();
}

void InTurns(const std::vector<std::function<void()>> &steps)
{
    QEventLoop loop;
    size_t next = 0;
    // The function captures itself and the locals by reference, which holds because exec returns
    // after the last turn has called quit. The list needs at least one step, since a turn runs its
    // step before it compares next with the size.
    std::function<void()> turn = [&] {
        try {
            steps[next]();
        } catch (const std::exception &e) {
            // Caught here so that no exception passes through the event loop; the steps after a
            // failed one still run.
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
    // An ASSERT cannot stand in a function that returns a value, so the caller receives the child
    // even when this check fails.
    EXPECT_TRUE(child->ready());
    return child;
}
