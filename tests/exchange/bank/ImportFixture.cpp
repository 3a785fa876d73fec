/*
 * Sets up a company with just enough bookkeeping for a bank statement to be imported and posted,
 * and gives the import tests their tools. SetUp writes series, accounts, kinds, a receivable and
 * the own account, in part straight by SQL, and then brings the open data module in line with
 * them. Tests write a file with writeFile, run the import, and compare state() from before and
 * after or check the totals.
 */
#include "ImportFixture.h"

#include "ledger/Banka.h"
#include "ledger/DataModC.h"
#include "ledger/posting/PostingSettings.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Cp1250Codec.h"

#include <QFile>

// The prefix 19 is filled up to six digits and followed by the ten-digit number: 000019 and
// 2000145399.
const QString ImportFixture::Own16 = QStringLiteral("0000192000145399");

void ImportFixture::SetUp()
{
    AgendaFixture::SetUp();
    // A fatal failure in the base class ends only its own SetUp, so it is asked for here before
    // anything uses the data module.
    if (HasFatalFailure())
        return;
    addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"));
    addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("001"));
    addAccounts({"221", "221000", "311", "311000", "602", "602000", "501", "501000"});
    addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("602000"));
    addKind(QStringLiteral("VYD"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("221000"));
    addKind(QStringLiteral("UHR"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("311000"));
    // The variable symbol 2026001 is what a movement has to carry to pay this receivable of 1000.
    db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, Mena, Celkem, "
                                "CelkemVlastni, Uhrazeno, UhrazVlastni, Text, Firma, VarSym, StavUhrad, Druh) "
                                "VALUES ('FV', '001', 'FV001', 'F', 'P', 'CZK', 1000, 1000, 0, 0, 'Faktura za mouku', "
                                "'MLYN', '2026001', 'N', 'UHR')"));
    db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', '001', 'P', "
                                "'CZK')"));
    // The receivable was inserted past the open table, which has to read it anew.
    dmC->taPZ->Refresh();
    ownAccount(QStringLiteral("ABO"));
    dmC->Banka().RelinkBankaP();
}

void ImportFixture::TearDown()
{
    // Edits a test left unfinished in the lines or statements are dropped before the base class
    // takes down what they belong to.
    cancelPending({dmC->taBankaP, dmC->taBanka});
    AgendaFixture::TearDown();
}

void ImportFixture::ownAccount(const QString &format, const QString &kodBanky, const QString &baUcet)
{
    // The old row goes first, so a test can call this again with another format or bank and still
    // have a single own account.
    db().ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("BU")},
                                          {QStringLiteral("BaUcet"), baUcet},
                                          {QStringLiteral("KodBanky"), kodBanky},
                                          {QStringLiteral("PouzivaHB"), true},
                                          {QStringLiteral("FormatHB"), format},
                                          {QStringLiteral("DoklRada"), QStringLiteral("BU")}});
}

QString ImportFixture::writeFile(const QString &name, const QStringList &lines)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The last line gets a line end too: lines A and B become A, CR LF, B, CR LF.
    file.write(ToCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
}

QStringList ImportFixture::state()
{
    // These are the tables an import may write to, so equal lists before and after show that a
    // refused file changed nothing in them.
    return snapshot({"CBANKA", "CBANKAP", "LDOKLADY", "CDENIK", "LROZVRH", "CPZ"});
}

// Recomputes each statement's totals from its lines and compares them with the stored ones. With
// no statements stored there is nothing to compare, and only the transaction check remains.
void ImportFixture::expectTotalsOfLines()
{
    const QString druhPS = LoadPostingSettings(dmC->Company(), db()).DruhPS;
    TSqlStatement st(db(),
                     QStringLiteral("SELECT DoklRada, DoklCislo, CelkemKredit, CelkemDebet, PocetPolozek FROM CBANKA"));
    while (st.step()) {
        // Names the statement's number in a failure, since the loop runs over all of them.
        SCOPED_TRACE(st.column(1).toString().toStdString());
        const TBankaSoucty s = BankaSoucty(db(), st.column(0).toString(), st.column(1).toString(), druhPS);
        EXPECT_DOUBLE_EQ(st.column(2).toDouble(), s.CelkemKredit);
        EXPECT_DOUBLE_EQ(st.column(3).toDouble(), s.CelkemDebet);
        EXPECT_EQ(st.column(4).toInt(), s.PocetPolozek);
    }
    // Whoever wrote the statements must also have ended the transaction.
    EXPECT_FALSE(db().InTransaction());
}

QString ImportFixture::text(const QString &sql, const QVariantList &params)
{
    // A null value comes back as an empty string, and from number() as 0, so neither tells null
    // from a stored empty value.
    return value(sql, params).toString();
}

double ImportFixture::number(const QString &sql, const QVariantList &params)
{
    return value(sql, params).toDouble();
}
