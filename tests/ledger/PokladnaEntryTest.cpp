/*
 * Fills a cash voucher field by field, as a user of the cash form would, and checks what the field
 * rules add on their own. Setting a partner, postcode, paid document or variable symbol sets off
 * further fields, questions and message boxes. The questions are not shown: the fixture logs them
 * in asked and answers from askTakesData, pickDoklad and pickTakesData, which have to be set
 * before the field that asks. Boxes are recorded in messages. Later tests ask
 * GetPokladnaDefaultValue for proposals, try a foreign series while the form is open, and read
 * calculated fields of posted vouchers and items.
 */
#include "PokladnaFixture.h"

#include "ledger/PokladnaDefaults.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

namespace {

// The voucher's rules for its partner, its paid document and its variable symbol, and the values the
// cash form proposes: a receivable FV… of the issued invoices' series, paid by a receipt.
class PokladnaEntry : public PokladnaFixture
{
protected:
    void SetUp() override
    {
        PokladnaFixture::SetUp();
        paidDocumentLists();
    }

    // A new receipt of the own currency, its amount not typed yet.
    void newReceipt()
    {
        voucher().Append();
        f("Doklad").SetAsString(QStringLiteral("PO0001"));
        f("KdyVystaveno").SetValue(QDate(2026, 3, 2));
        f("ZpusobUctovani").SetAsString(QStringLiteral("A"));
        // The kind brings the payment direction with it: SmerPlatby is P after this line although
        // nobody set it.
        f("Druh").SetAsString(QStringLiteral("PRI"));
    }
};

// --- the partner

TEST_F(PokladnaEntry, ThePartnerCodeFillsThePartnersDataFromTheAddressBook)
{
    newReceipt();
    f("Firma").SetAsString(QStringLiteral("MLYN"));
    EXPECT_EQ(f("FirmaNazev").AsString(), QStringLiteral("Mlýn u potoka"));
    EXPECT_EQ(f("FirmaJmeno").AsString(), QStringLiteral("Ing. Jan Novák"));
    EXPECT_EQ(f("FirmaUlice").AsString(), QStringLiteral("U splavu 3"));
    EXPECT_EQ(f("FirmaPSC").AsString(), QStringLiteral("60200"));
    EXPECT_EQ(f("FirmaMisto").AsString(), QStringLiteral("Brno-Komárov")) << "the partner's own town, not the post's";
    EXPECT_EQ(f("FirmaStat").AsString(), QStringLiteral("CZ"));
    EXPECT_EQ(f("FirmaICO").AsString(), QStringLiteral("12345678"));
    EXPECT_EQ(f("FirmaDIC").AsString(), QStringLiteral("CZ12345678"));

    // An unknown code has to empty the fields, or the address of MLYN would stand beside the code
    // NIKDO.
    f("Firma").SetAsString(QStringLiteral("NIKDO"));
    for (const char *name :
         {"FirmaNazev", "FirmaJmeno", "FirmaUlice", "FirmaPSC", "FirmaMisto", "FirmaICO", "FirmaDIC"})
        EXPECT_TRUE(f(name).AsString().isEmpty()) << name << " of an unknown partner";
}

struct PscRow
{
    const char *name;
    const char *psc;
    const char *misto; // afterwards, the town typed before being "Kocourkov"
};

// The postcode overwrites the town only when the list knows it. Unlisted or emptied, it must not
// wipe out what the user typed.
const PscRow kPsc[] = {
    {"a listed postcode gives its municipality", "11000", "Praha 1"},
    {"a postcode not in the list keeps the town as typed", "99999", "Kocourkov"},
    {"an emptied postcode keeps the town", "", "Kocourkov"},
};

TEST_F(PokladnaEntry, ThePostcodeProposesItsMunicipality)
{
    newReceipt();
    for (const PscRow &row : kPsc) {
        SCOPED_TRACE(row.name);
        // The town is typed before the postcode, because the postcode's rule is what may replace
        // it. It also undoes the "Praha 1" of the first row, as the rows share one voucher.
        f("FirmaMisto").SetAsString(QStringLiteral("Kocourkov"));
        f("FirmaPSC").SetAsString(QString::fromLatin1(row.psc));
        EXPECT_EQ(f("FirmaMisto").AsString(), QString::fromUtf8(row.misto));
    }
}

// --- the paid document

struct PaidDocRow
{
    const char *name;
    const char *typ;
    const char *smer;
    double celkem, uhrazeno;
    const char *mena;
    bool stornovano;
    // Total less what is paid: 1000 - 300 = 700. The credit note leaves -200 - (-50) = -150, which
    // is taken over as 150. The euro record gives 0 in both amounts, since its 40 cannot stand for
    // an amount in the voucher's own currency.
    double castka, vlastni; // taken over
    // A warning does not stop the take-over: the cancelled invoice still gives its 500, and the
    // other fields are checked in the same way for every row.
    const char *warning;    // the box shown first, if any
};

const PaidDocRow kPaidDoc[] = {
    {"an unpaid invoice gives what is left to pay", "F", "P", 1000, 300, "", false, 700, 700, nullptr},
    {"a credit note, its amounts negative, gives them negated", "D", "P", -200, -50, "", false, 150, 150, nullptr},
    {"a paid invoice warns and gives no amount", "F", "P", 1000, 1000, "", false, 0, 0,
     "Upozornění: uhrazovaný doklad FV011 je již uhrazen."},
    {"a cancelled invoice warns and still gives its amount", "F", "P", 500, 0, "", true, 500, 500,
     "Upozornění: uhrazovaný doklad FV011 je stornován."},
    {"an invoice in another currency asks for the amounts by hand", "F", "P", 40, 0, "EUR", false, 0, 0,
     "Měna pohledávky/závazku je jiná než je měna v dokladu úhrady, doplňte uhrazovanou částku ručně (ve vlastní "
     "měně i v měně pohledávky/závazku)."},
};

TEST_F(PokladnaEntry, ThePaidDocumentIsTakenOverOnTheUsersWord)
{
    for (const PaidDocRow &row : kPaidDoc) {
        SCOPED_TRACE(row.name);
        // Every row stores its record under the number 011, so the one before has to go first.
        db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        addPZ(QStringLiteral("011"), QString::fromLatin1(row.typ), QString::fromLatin1(row.smer), row.celkem,
              row.uhrazeno, QString::fromLatin1(row.mena), row.stornovano);
        newReceipt();
        // The question log and the answer are set before DokladS, because setting that field asks
        // at once.
        asked.clear();
        askTakesData = true;
        // Boxes pile up over the rows; the one at this index is the first that the current row
        // shows.
        const std::size_t before = messages->Asked().size();
        f("DokladS").SetAsString(QStringLiteral("FV011"));
        // One designation leads to exactly one question.
        EXPECT_EQ(asked, QStringList{QStringLiteral("PZ FV011 0")});
        // The designation is split into series and number: FV011 gives FV and 011.
        EXPECT_EQ(f("DoklSRada").AsString(), QStringLiteral("FV"));
        EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("011"));
        EXPECT_EQ(f("TypDokladuS").AsString(), QString::fromLatin1(row.typ));
        EXPECT_EQ(f("Text").AsString(), QStringLiteral("Faktura 011"));
        EXPECT_EQ(f("Firma").AsString(), QStringLiteral("MLYN"));
        // The address book has Brno-Komárov for MLYN. Taking over the partner code must therefore
        // not leave the address book's town in place of the record's own.
        EXPECT_EQ(f("FirmaMisto").AsString(), QStringLiteral("Kocourkov")) << "the paid record's partner data";
        EXPECT_EQ(f("Stredisko").AsString(), QStringLiteral("ST1"));
        EXPECT_EQ(f("Zakazka").AsString(), QStringLiteral("Z-7"));
        EXPECT_EQ(f("ParZnak").AsString(), QStringLiteral("PAR011"));
        EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), row.castka);
        EXPECT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), row.vlastni);
        if (row.warning) {
            ASSERT_GT(messages->Asked().size(), before);
            EXPECT_EQ(messages->Asked()[before].Text, QString::fromUtf8(row.warning));
        } else {
            EXPECT_EQ(messages->Asked().size(), before);
        }
        // Throws the unsaved voucher away, so the next row can begin a new one with the same
        // designation PO0001.
        voucher().Cancel();
    }
}

TEST_F(PokladnaEntry, ACreditNoteReversesTheKindsDirectionAndSwapsItsAccounts)
{
    addPZ(QStringLiteral("011"), QStringLiteral("D"), QStringLiteral("P"), 200, 0);
    newReceipt();
    // The starting direction has to be P, or the V expected further down would not show a
    // reversal.
    ASSERT_EQ(f("SmerPlatby").AsString(), QStringLiteral("P"));
    askTakesData = true;
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    EXPECT_EQ(f("Druh").AsString(), QStringLiteral("PRI")) << "the company's kind of invoice payments";
    // The kind PRI is a receipt, but repaying a customer's credit note pays money out, so the
    // voucher's direction turns from P to V.
    EXPECT_EQ(f("SmerPlatby").AsString(), QStringLiteral("V"));
    // The two accounts change sides along with the direction: 211000 ends up on the credit side
    // and 602000 on the debit side.
    EXPECT_EQ(f("UcetMD").AsString(), QStringLiteral("602000"));
    EXPECT_EQ(f("UcetD").AsString(), QStringLiteral("211000"));
}

TEST_F(PokladnaEntry, ADeclinedTakeOverFillsOnlyTheDesignationTypeAndKind)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 0);
    newReceipt();
    // Refusing keeps the link to the paid document, its type and its pairing mark, but copies no
    // text, partner or amount.
    askTakesData = false;
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("011"));
    EXPECT_EQ(f("TypDokladuS").AsString(), QStringLiteral("F"));
    EXPECT_EQ(f("ParZnak").AsString(), QStringLiteral("PAR011"));
    EXPECT_TRUE(f("Text").AsString().isEmpty());
    EXPECT_TRUE(f("Firma").AsString().isEmpty());
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 0.0);
}

TEST_F(PokladnaEntry, AnUnknownPaidDocumentChangesNothingMore)
{
    newReceipt();
    // The designation is still split when no such record exists. With nothing to take over there
    // is neither a question nor a warning, and the type stays empty.
    f("DokladS").SetAsString(QStringLiteral("FV099"));
    EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("099"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_TRUE(f("TypDokladuS").AsString().isEmpty());
}

TEST_F(PokladnaEntry, AProgramFillingTheVoucherTakesTheDataOverWithoutAsking)
{
    // Fully paid on purpose: a user would be shown the warning about a paid document, so the
    // absence of any box below means something.
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 1000);
    dmC->Interactive = false;
    newReceipt();
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    // Set back before the checks, because the flag belongs to the data module and not to the
    // voucher.
    dmC->Interactive = true;
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(messages->Asked().empty()) << "no box while a program fills the voucher";
    EXPECT_EQ(f("Text").AsString(), QStringLiteral("Faktura 011"));
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 0.0) << "only a user is given the amount";
}

TEST_F(PokladnaEntry, TheVatDateOfAVoucherThatPaysADocumentLeavesItOutOfVatProcessing)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 0);
    newReceipt();
    // Without a paid document, entering the VAT date switches VAT processing on by itself.
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    EXPECT_TRUE(f("ZpracovatDPH").AsBoolean());
    askTakesData = false;
    // Naming a paid document switches it off even though the take-over is declined.
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    EXPECT_FALSE(f("ZpracovatDPH").AsBoolean());
    // Clearing first makes the second setting a real change, so the date's rule runs once more,
    // now with a paid document present.
    f("DatumDPH").Clear();
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    EXPECT_FALSE(f("ZpracovatDPH").AsBoolean());
}

// --- the variable symbol

TEST_F(PokladnaEntry, APickByVariableSymbolAnswersTheTakeOverQuestion)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 300);
    for (const bool takeData : {true, false}) {
        SCOPED_TRACE(takeData ? "data taken over" : "designation only");
        newReceipt();
        asked.clear();
        // The pick stands for the user choosing FV011 in the list of records with this symbol, and
        // its flag says whether the data are wanted too.
        pickDoklad = QStringLiteral("FV011");
        pickTakesData = takeData;
        f("VarSym").SetAsString(QStringLiteral("2026011"));
        // Filling in DokladS would normally ask about the take-over. The pick has already answered
        // that, so the log holds the VS entry alone.
        EXPECT_EQ(asked, QStringList{QStringLiteral("VS 2026011 0")}) << "no second question";
        EXPECT_EQ(f("DokladS").AsString(), QStringLiteral("FV011"));
        EXPECT_EQ(f("DoklSCislo").AsString(), QStringLiteral("011"));
        EXPECT_EQ(f("Text").AsString(), takeData ? QStringLiteral("Faktura 011") : QString());
        // Taken over, the amount is 1000 - 300 = 700; with the designation only, it stays 0.
        EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), takeData ? 700.0 : 0.0);
        voucher().Cancel();
    }
}

struct UnknownVarSymRow
{
    const char *name;
    const char *typOrganizace;
    const char *text;
};

// The same unknown symbol 555 is told in two wordings, chosen by the type of organisation of the
// current company.
const UnknownVarSymRow kUnknownVarSym[] = {
    {"a company is pointed to its receivables and payables", "P",
     "V pohledávkách a závazcích neexistuje variabilní symbol 555.\r\nPokud chcete pohledávky a závazky otevřít, "
     "použijte Navigátor (F12) z údaje Uhrazovaný doklad."},
    {"a household to its planned incomes and expenses", "H",
     "V plánovaných příjmech a výdajích neexistuje variabilní symbol 555.\r\nPokud chcete plánované příjmy a výdaje "
     "otevřít, použijte Navigátor (F12) z údaje Uhrazovaný doklad."},
};

TEST_F(PokladnaEntry, AVariableSymbolNobodyCarriesIsToldAndChangesNothing)
{
    newReceipt();
    for (const UnknownVarSymRow &row : kUnknownVarSym) {
        SCOPED_TRACE(row.name);
        // The current company is shared state, so its type is put back to P after the loop.
        CurrentFirma()->TypOrganizace = QString::fromLatin1(row.typOrganizace);
        const std::size_t before = messages->Asked().size();
        f("VarSym").SetAsString(QStringLiteral("555"));
        EXPECT_TRUE(asked.isEmpty());
        ASSERT_EQ(messages->Asked().size(), before + 1);
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Pokladna"));
        EXPECT_TRUE(f("DokladS").AsString().isEmpty());
        // Emptied so that typing 555 in the next row is a change again and sets off the search.
        f("VarSym").Clear();
    }
    CurrentFirma()->TypOrganizace = QStringLiteral("P");
}

TEST_F(PokladnaEntry, ACancelledPickChangesNothing)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 0);
    newReceipt();
    // An empty designation stands for a list closed without choosing.
    pickDoklad.clear();
    f("VarSym").SetAsString(QStringLiteral("2026011"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("VS 2026011 0")});
    EXPECT_TRUE(f("DokladS").AsString().isEmpty());
    // a later designation is asked about again
    askTakesData = false;
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    // One entry from the symbol and one from the designation: a cancelled pick must not go on
    // suppressing the take-over question.
    EXPECT_EQ(asked.size(), 2);
}

// --- the proposed values

TEST_F(PokladnaEntry, TheFormIsProposedValuesFromTheKindTheBasesAndTheDates)
{
    storeRow(QStringLiteral("LSDPH"),
             {{QStringLiteral("TypDPH"), QStringLiteral("U")}, {QStringLiteral("Plneni"), QStringLiteral("U")}});
    // The kind supplies both the VAT type and the column, so two of the proposals checked below
    // depend on this row.
    db().ExecSQL(QStringLiteral("UPDATE LDRUHY SET TypDPH = ?, Sloupec = ? WHERE Druh = 'PRI'"),
                 {QStringLiteral("U"), QStringLiteral("P1")});
    // The VAT date is proposed for a VAT payer with a taxed kind, hence the flag here and the VAT
    // type given to the kind above.
    CurrentFirma()->PlatDPH = true;
    newReceipt();
    f("DokladS").SetAsString(QString());
    f("ZaklDPHz").SetAsFloat(1234.56);
    f("ESazbaDPHz").SetAsFloat(21);
    // Typed deliberately unlike the computed VAT. The proposal for DPHz ignores it and works from
    // the base: 1234.56 * 21 % = 259.2576, which becomes 259.3. The own amount does use it:
    // 1234.56 + 1 + 10 = 1245.56.
    f("DPHz").SetAsFloat(1);
    f("BezDane").SetAsFloat(10);
    f("FirmaPSC").SetAsString(QStringLiteral("11000"));
    const ProposedValueRow rows[] = {
        {"the text is the kind's name", "Text", QStringLiteral("PRI")},
        {"the direction is the kind's", "SmerPlatby", QStringLiteral("P")},
        {"the column is the kind's", "Sloupec", QStringLiteral("P1")},
        {"the posting date is the issue date", "KdyUcPripad", QDate(2026, 3, 2)},
        {"the VAT date is the posting date for a VAT payer's taxed kind", "DatumDPH", QDate(2026, 3, 2)},
        {"the VAT of a base by the statutory rounding", "DPHz", 259.3},
        {"the own amount is the sum of the VAT parts", "CastkaVlastni", 1245.56},
        {"the town of the postcode", "FirmaMisto", QStringLiteral("Praha 1")},
        {"the rate of an own-currency series is 1", "Kurz", 1},
        {"and so is its unit", "KurzMn", 1},
    };
    for (const ProposedValueRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Asking for a proposal leaves the record as it is. DPHz is asked about before
        // CastkaVlastni, and the sum still contains the typed 1, not 259.3.
        const QVariant value = GetPokladnaDefaultValue(*dmC, f(row.field));
        // Numbers are compared as doubles with a tolerance, which also lets an expected int 1
        // match a rate held as a double.
        if (row.expected.typeId() == QMetaType::Double || row.expected.typeId() == QMetaType::Int)
            EXPECT_NEAR(value.toDouble(), row.expected.toDouble(), 1e-9);
        else
            EXPECT_EQ(value, row.expected);
    }
    // The VAT type is proposed only while the voucher has a VAT date; without one the answer is
    // null.
    f("DatumDPH").SetValue(QDate(2026, 3, 2));
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, f("TypDPH")), QVariant(QStringLiteral("U")));
    f("DatumDPH").Clear();
    EXPECT_TRUE(GetPokladnaDefaultValue(*dmC, f("TypDPH")).isNull());
    // A field without a rule gets its present value back, so a caller can store the answer without
    // losing anything.
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, f("Poznamka")), f("Poznamka").Value()) << "no proposal";
}

TEST_F(PokladnaEntry, ThePairingMarkFollowsThePaidDocumentUnlessAnAdvanceAccountIsUsed)
{
    // Advances received and advances given have an account each; the voucher below uses the
    // received side.
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetZalohyPrijate = ?, UcetZalohyPoskytnute = ?"),
                 {QStringLiteral("324000"), QStringLiteral("314000")});
    storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QStringLiteral("324100")},
                                         {QStringLiteral("TypUctu"), QStringLiteral("P")},
                                         {QStringLiteral("PocetAU"), 0}});
    newReceipt();
    f("ParZnak").SetAsString(QStringLiteral("ruční"));
    f("DoklSRada").SetAsString(QStringLiteral("FV"));
    // Without records FV011 is unknown, so nothing is taken over and the mark typed by hand stays
    // in the voucher.
    db().ExecSQL(QStringLiteral("DELETE FROM CPZ"));
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    // The proposal names the paid document although the field itself still holds the typed mark.
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, f("ParZnak")), QVariant(QStringLiteral("FV011")));
    // 324100 is not the 324000 stored for the company, yet it counts as an advance account, so the
    // typed mark is proposed again.
    f("UcetD").SetAsString(QStringLiteral("324100"));
    EXPECT_EQ(GetPokladnaDefaultValue(*dmC, f("ParZnak")), QVariant(QStringLiteral("ruční")));
}

// --- the series of the designation while the cash form is open

TEST_F(PokladnaEntry, TheDesignationMustBeOfTheNavigatorsSeries)
{
    // The series PX really exists, so the refusal comes from the form being open on PO and not
    // from an unknown series.
    addRada(QStringLiteral("PX"), QStringLiteral("P"), QStringLiteral("0001"));
    withForm();
    voucher().Append();
    answer = {};
    // The user sees the message first, then EAbort stops the assignment, and the designation
    // proposed at Append stays.
    EXPECT_THROW(f("Doklad").SetAsString(QStringLiteral("PX0001")), EAbort);
    EXPECT_EQ(shownErrors,
              QStringList{QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu PO nastavenou v obsahu.")});
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("PO0001"));
}

} // namespace

namespace {

// --- what the voucher's and its items' calculated fields show

TEST_F(PokladnaEntry, TheCalculatedFieldsNameTheCodesAndShowTheVouchersShares)
{
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1000, 0);
    // Gives the paid record a second currency, so that the calculated fields have to tell its euro
    // amount from its own-currency one.
    db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', '011', 'P', "
                                "'EUR')"));
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("PRI"), 100);
    // Series and number are set directly instead of through DokladS, whose rule would offer to
    // take over the record's data.
    f("DoklSRada").SetAsString(QStringLiteral("FV"));
    f("DoklSCislo").SetAsString(QStringLiteral("011"));
    voucher().Post();
    // Finds the stored voucher again, so the calculated fields are read from a saved record and
    // not from one being edited.
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    // The 100 crowns appear on the receipt side and in the own-currency amount. The euro amount
    // stays 0, since the voucher paid nothing in that currency.
    const ProposedValueRow rows[] = {
        {"the kind's name", "CaNazevDruhu", QStringLiteral("PRI")},
        {"the series' currency", "CaMena", QStringLiteral("CZK")},
        {"the direction", "CaSmerPlatbyNazev", QStringLiteral("  - příjem ")},
        {"a receipt adds to the receipts", "CaCastkaPrijem", 100.0},
        {"and nothing to the payments", "CaCastkaVydej", 0.0},
        {"posted", "CaUctovanoNazev", QStringLiteral("Ano")},
        {"a rate unit never 0", "CaKurzMn", 1},
        {"the paid record's own amount in its direction", "CaCastkaVlastniZn", 100.0},
        {"nothing in the record's other currency", "CaCastkaZn", 0.0},
        {"no rate empty", "CaOznDPH0", QStringLiteral("--")},
    };
    for (const ProposedValueRow &row : rows) {
        SCOPED_TRACE(row.name);
        const QVariant value = f(row.field).Value();
        if (row.expected.typeId() == QMetaType::Double || row.expected.typeId() == QMetaType::Int)
            EXPECT_NEAR(value.toDouble(), row.expected.toDouble(), 1e-9);
        else
            EXPECT_EQ(value.toString(), row.expected.toString());
    }
    EXPECT_TRUE(f("CaCastkaPS").IsNull()) << "an ordinary kind leaves the opening balance alone";
    EXPECT_TRUE(f("CaCelkemV").IsNull()) << "no VAT part typed";
}

TEST_F(PokladnaEntry, AnItemShowsItsVouchersDateWhenItHasNoneOfItsOwn)
{
    summaryVoucher();
    addItem(40);
    TFTable &sd = *dmC->taPokladnaSD;
    // Reads the stored items again before their calculated fields are looked at.
    sd.Refresh();
    sd.First();
    // The item was added without a date, so the 2 March shown here is that of its voucher.
    EXPECT_EQ(sd.FieldByName(QStringLiteral("CaKdyVystaveno"))->AsDateTime().date(), QDate(2026, 3, 2));
    EXPECT_EQ(sd.FieldByName(QStringLiteral("CaUctovanoNazev"))->AsString(), QStringLiteral("Ano"));
    EXPECT_EQ(sd.FieldByName(QStringLiteral("CaMena"))->AsString(), QStringLiteral("CZK"));
    // The voucher itself points to its items instead of saying Ano, because they are what is
    // posted.
    EXPECT_EQ(f("CaUctovanoNazev").AsString(), QStringLiteral("Položky")) << "a voucher whose items post";
}

} // namespace

namespace {

TEST_F(PokladnaEntry, InSingleEntryBooksAPartPaymentBelowTheVatCountsAsVatFirst)
{
    CurrentFirma()->TypOrganizace = QStringLiteral("J");
    addPZ(QStringLiteral("011"), QStringLiteral("F"), QStringLiteral("P"), 1210, 0);
    // The VAT parts are written straight into the stored record, and they add up to its total:
    // 1000 + 210 = 1210.
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET DatumDPH = ?, TypDPH = 'U', ZaklDPHz = 1000, DPHz = 210"),
                 {QDate(2026, 3, 2)});
    newReceipt();
    askTakesData = true;
    f("DokladS").SetAsString(QStringLiteral("FV011"));
    // Nothing has been paid yet, so the whole 1210 is proposed; the split into base and VAT below
    // rests on that.
    ASSERT_DOUBLE_EQ(f("CastkaVlastni").AsFloat(), 1210.0);
    EXPECT_DOUBLE_EQ(f("ZaklDPHz").AsFloat(), 1000.0) << "a full payment takes the record's VAT";
    EXPECT_DOUBLE_EQ(f("DPHz").AsFloat(), 210.0);
    // Lowering the own amount recalculates the rest. As 100 is less than the 210 of VAT, all of it
    // counts as VAT and the base drops to 0; it is not shared out in the ratio of 1000 to 210.
    f("CastkaVlastni").SetAsFloat(100);
    EXPECT_DOUBLE_EQ(f("Castka").AsFloat(), 100.0);
    EXPECT_DOUBLE_EQ(f("ZaklDPHz").AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(f("DPHz").AsFloat(), 100.0);
    voucher().Cancel();
    CurrentFirma()->TypOrganizace = QStringLiteral("P");
}

} // namespace
