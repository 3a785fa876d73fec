#include "tests/support/DocumentsFixture.h"

void EventLog::attach(TFTable &table)
{
    const auto rec = [this](const char *name) {
        return [this, name](TDataSet &) { m_entries << QLatin1String(name); };
    };
    table.BeforeInsert = rec("BeforeInsert");
    table.AfterInsert = rec("AfterInsert");
    table.BeforeEdit = rec("BeforeEdit");
    table.AfterEdit = rec("AfterEdit");
    table.BeforePost = rec("BeforePost");
    table.AfterPost = rec("AfterPost");
    table.BeforeCancel = rec("BeforeCancel");
    table.AfterCancel = rec("AfterCancel");
    table.BeforeDelete = rec("BeforeDelete");
    table.AfterDelete = rec("AfterDelete");
    table.BeforeScroll = rec("BeforeScroll");
    table.AfterScroll = rec("AfterScroll");
    table.OnNewRecord = rec("OnNewRecord");
    table.OnSysNewRecord = rec("OnSysNewRecord");
    table.OnSysBeforeEdit = rec("OnSysBeforeEdit");
    table.OnSysBeforePost = rec("OnSysBeforePost");
    table.OnSysBeforeDelete = rec("OnSysBeforeDelete");
    for (int i = 0; i < table.FieldCount(); ++i)
        table.Fields(i)->OnChange = [this](TField &f) { m_entries << QStringLiteral("Change:") + f.FieldName(); };
}

void LoggedTable::InternalPost()
{
    if (State() != dsBrowse)
        m_log.add(QStringLiteral("write"));
    TFTable::InternalPost();
}

void LoggedTable::SaveChanges()
{
    m_log.add(QStringLiteral("flush"));
    if (FailFlush)
        throw EDatabaseError(QStringLiteral("Zápis na disk selhal"));
}

int LoggedMessages::Show(const MessageRequest &request)
{
    const int answer = ScriptedMessages::Show(request);
    m_log.add(QStringLiteral("ask:") + (answer == IDYES ? QStringLiteral("yes") : QStringLiteral("no")));
    return answer;
}

void ControlsFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
    TTable t(db.get());
    t.SetTableName(QStringLiteral("Doklady"));
    t.FieldDefs().AddCode(QStringLiteral("DoklRada"), QStringLiteral("A5"));
    t.FieldDefs().AddCode(QStringLiteral("DoklCislo"), QStringLiteral("I"));
    t.FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
    t.FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
    t.FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
    t.FieldDefs().AddCode(QStringLiteral("Hotovo"), QStringLiteral("L"));
    t.IndexDefs().Add(QString(), QStringLiteral("DoklRada;DoklCislo"), ixPrimary);
    t.IndexDefs().Add(QStringLiteral("ixCastka"), QStringLiteral("Castka"), {});
    t.CreateTable();
}

std::unique_ptr<LoggedTable> ControlsFixture::makeTable()
{
    auto t = std::make_unique<LoggedTable>(db.get(), log);
    t->SetTableName(QStringLiteral("Doklady"));
    t->DisplayLabel = QStringLiteral("Doklady");
    return t;
}

void ControlsFixture::addDoc(TFTable &t, const QString &rada, int cislo, double castka)
{
    const bool confirm = t.ConfirmUsrPost;
    t.ConfirmUsrPost = false;
    t.Append();
    t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(rada);
    t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(cislo);
    t.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
    t.Post();
    t.ConfirmUsrPost = confirm;
}

QStringList ControlsFixture::keys(TFTable &t)
{
    QStringList list;
    t.First();
    while (!t.Eof()) {
        list << t.FieldByName(QStringLiteral("DoklRada"))->AsString() +
                    t.FieldByName(QStringLiteral("DoklCislo"))->AsString();
        t.Next();
    }
    return list;
}
