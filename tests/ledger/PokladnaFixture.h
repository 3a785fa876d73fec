#pragma once

#include "AgendaFixture.h"

#include "ledger/DataModL.h"
#include "ledger/PZPicker.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaSD.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include <QDate>

// Cash vouchers of the series "PO" on the agenda fixture's company.
class PokladnaFixture : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        addAccounts({"211", "211000", "602", "602000", "501", "501000"});
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        addKind(QStringLiteral("VYD"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("211000"));
        addKind(QStringLiteral("PS"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        rules = &dmC->Pokladna();
        items = &dmC->PokladnaSD();
        // the receivables picker answers as a test row says and records what it was asked
        TPZPickerServices::PickByVarSym = [this](TdmC &, const QString &varSym, bool amountEmpty, bool &takeData,
                                                 QVariantList &row) {
            asked << QStringLiteral("VS %1%2").arg(varSym, amountEmpty ? QStringLiteral(" 0") : QString());
            takeData = pickTakesData;
            if (pickDoklad.isEmpty())
                return false;
            row = {pickDoklad};
            return true;
        };
        TPZPickerServices::AskTakeOver = [this](TdmC &, const QString &dokladS, bool amountEmpty, bool &takeData,
                                                QVariantList &row) {
            asked << QStringLiteral("PZ %1%2").arg(dokladS, amountEmpty ? QStringLiteral(" 0") : QString());
            takeData = askTakesData;
            row = {dokladS};
            return askTakesData;
        };
    }
    void TearDown() override
    {
        cancelPending({dmC->taPokladnaSD, dmC->taPokladna});
        unlinkNavigator();
        if (form)
            dmC->SetAgendaForm(voucher(), nullptr);
        AgendaFixture::TearDown();
    }

    TFTable &voucher() { return *dmC->taPokladna; }
    TField &f(const char *name) { return *voucher().FieldByName(name); }

    // A new voucher as a user types it: designation, date, kind, the amount in the own currency.
    void newVoucher(const QString &doklad, const QString &druh, double castka,
                    const QString &mode = QStringLiteral("A"))
    {
        voucher().Append();
        f("Doklad").SetAsString(doklad);
        f("KdyVystaveno").SetValue(QDate(2026, 3, 2));
        f("ZpusobUctovani").SetAsString(mode);
        f("Druh").SetAsString(druh);
        f("CastkaVlastni").SetAsFloat(castka);
    }

    // A saved summary voucher whose items post themselves, as the current voucher.
    void summaryVoucher()
    {
        newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 0, QStringLiteral("S"));
        voucher().Post();
        locate(QStringLiteral("PO"), QStringLiteral("0001"));
    }
    // Adds an item of the current voucher and saves it.
    void addItem(double castka)
    {
        TFTable &sd = *dmC->taPokladnaSD;
        sd.Append();
        sd.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("211000"));
        sd.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        sd.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        sd.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(castka);
        items->Save();
    }

    void locate(const QString &rada, const QString &cislo) { AgendaFixture::locate(voucher(), rada, cislo); }

    double series(const char *field) { return seriesTurnover(QStringLiteral("PO"), field); }
    double journal(const QString &cislo) { return journalTotal(QStringLiteral("PO"), cislo); }
    int lines(const QString &cislo) { return journalLines(QStringLiteral("PO"), cislo); }
    QStringList state() { return snapshot({"CPOKL", "CPOKLSD", "LDOKLADY", "CDENIK", "LROZVRH", "LDRUHY", "CPZ"}); }

    // The chart's stored turnovers equal those a rebuild from the journal gives, and the series'
    // turnovers equal the sum of its stored vouchers' shares.
    void expectInvariant()
    {
        expectChartMatchesJournal();
        const TPostingSettings settings = LoadPostingSettings(dmC->Company(), db());

        double prijem = 0, vydej = 0, ps = 0;
        TSqlStatement st(db(), QStringLiteral("SELECT Druh, SmerPlatby, Castka FROM CPOKL WHERE DoklRada = 'PO'"));
        while (st.step()) {
            const TPokladnaObraty o = PokladnaObraty(st.column(0).toString(), settings.DruhPS, st.column(1).toString(),
                                                     st.column(2).toDouble());
            prijem += o.Prijem.value_or(0);
            vydej += o.Vydej.value_or(0);
            ps += o.PS.value_or(0);
        }
        expectSeriesTurnovers(QStringLiteral("PO"), prijem, vydej, ps);
        EXPECT_FALSE(db().InTransaction());
    }

    // The rules of an agenda whose form is open: the save shows its discrepancies.
    void withForm()
    {
        form = std::make_unique<TForm>();
        dmC->SetAgendaForm(voucher(), form.get());
        // the form's series navigator stands on the series
        linkNavigator(voucher(), QStringLiteral("PO"));
    }

    // Stores a row in a table of the accounting folder, past its rules.
    void storeC(const QString &tableName, const QVariantMap &values)
    {
        QStringList marks(values.size(), QStringLiteral("?"));
        QVariantList params;
        for (const QVariant &v : values)
            params << (v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QVariant() : v); // blank text
        db().ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tableName, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
        dmC->taPZ->Refresh();
    }

    // The issued invoices' series FV whose payments take the company's kind PRI, and the partner MLYN.
    void paidDocumentLists()
    {
        addRada(QStringLiteral("FV"), QStringLiteral("VF"), QStringLiteral("010"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhFAV = ?"), {QStringLiteral("PRI")});
        dm->taFirma->Refresh();
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("MLYN")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Mlýn u potoka")},
                                             {QStringLiteral("Titul"), QStringLiteral("Ing.")},
                                             {QStringLiteral("KrestniJmeno"), QStringLiteral("Jan")},
                                             {QStringLiteral("Prijmeni"), QStringLiteral("Novák")},
                                             {QStringLiteral("Ulice"), QStringLiteral("U splavu 3")},
                                             {QStringLiteral("PSC"), QStringLiteral("60200")},
                                             {QStringLiteral("Misto"), QStringLiteral("Brno-Komárov")},
                                             {QStringLiteral("Stat"), QStringLiteral("CZ")},
                                             {QStringLiteral("ICO"), QStringLiteral("12345678")},
                                             {QStringLiteral("DIC"), QStringLiteral("CZ12345678")}});
    }

    // A receivable or payable to pay: designation in the series FV, its type, direction, currency, total
    // and what was paid of it (in the own currency the same amounts).
    void addPZ(const QString &cislo, const QString &typ, const QString &smer, double celkem, double uhrazeno,
               const QString &mena = {}, bool stornovano = false)
    {
        storeC(QStringLiteral("CPZ"),
               {{QStringLiteral("DoklSRada"), QStringLiteral("FV")},
                {QStringLiteral("DoklSCislo"), QVariant(cislo)},
                {QStringLiteral("DokladS"), QString(QStringLiteral("FV") + cislo)},
                {QStringLiteral("TypDokladu"), QVariant(typ)},
                {QStringLiteral("SmerPlatby"), QVariant(smer)},
                {QStringLiteral("Mena"), QVariant(mena)},
                {QStringLiteral("VarSym"), QString(QStringLiteral("2026") + cislo)},
                {QStringLiteral("Druh"), QStringLiteral("PRI")},
                {QStringLiteral("ParZnak"), QString(QStringLiteral("PAR") + cislo)},
                {QStringLiteral("Text"), QString(QStringLiteral("Faktura ") + cislo)},
                {QStringLiteral("Firma"), QStringLiteral("MLYN")},
                {QStringLiteral("FirmaNazev"), QStringLiteral("Mlýn u potoka")},
                {QStringLiteral("FirmaMisto"), QStringLiteral("Kocourkov")},
                {QStringLiteral("Stredisko"), QStringLiteral("ST1")},
                {QStringLiteral("Zakazka"), QStringLiteral("Z-7")},
                {QStringLiteral("Stornovano"), QVariant(stornovano)},
                {QStringLiteral("Celkem"), QVariant(celkem)},
                {QStringLiteral("CelkemVlastni"), QVariant(mena.isEmpty() ? celkem : celkem * 25)},
                {QStringLiteral("Uhrazeno"), QVariant(uhrazeno)},
                {QStringLiteral("UhrazVlastni"), QVariant(mena.isEmpty() ? uhrazeno : uhrazeno * 25)}});
    }

    // What the picker is to answer: the designation chosen by variable symbol (none: cancelled) and
    // whether the data are taken over; the answer to the take-over question.
    QString pickDoklad;
    bool pickTakesData = false;
    bool askTakesData = false;
    QStringList asked;

    TPokladnaRules *rules = nullptr;
    TPokladnaSDRules *items = nullptr;
};
