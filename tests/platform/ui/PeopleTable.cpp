#include "PeopleTable.h"

#include "tests/support/KeyedTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void TypeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void PeopleTable::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
    table = std::make_unique<TTable>(db.get());
    DefineKeyedTable(*table, QStringLiteral("Osoby.DB"),
                     {{QStringLiteral("Kod"), QStringLiteral("I")},
                      {QStringLiteral("Jmeno"), QStringLiteral("A20")},
                      {QStringLiteral("Castka"), QStringLiteral("$")},
                      {QStringLiteral("Aktivni"), QStringLiteral("L")},
                      {QStringLiteral("Druh"), QStringLiteral("A1")},
                      {QStringLiteral("Pozn"), QStringLiteral("M")}});
    table->CreateTable();
    table->Open();
    source = std::make_unique<TDataSource>(table.get());
}

void PeopleTable::addPerson(int kod, const QString &jmeno, double castka, bool aktivni, const QString &druh)
{
    table->Append();
    table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
    table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(jmeno);
    table->FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
    table->FieldByName(QStringLiteral("Aktivni"))->SetAsBoolean(aktivni);
    table->FieldByName(QStringLiteral("Druh"))->SetAsString(druh);
    table->Post();
}

QString PeopleTable::stored(int kod, const QString &field)
{
    TTable other(db.get());
    other.SetTableName(QStringLiteral("Osoby.DB"));
    other.Open();
    if (!other.Locate(QStringLiteral("Kod"), kod))
        return QStringLiteral("<none>");
    return other.FieldByName(field)->AsString();
}
