#include "data/CodeNames.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct NameCase
{
    const char *routine;
    std::function<QString(const QString &)> get;
    const char *code;
    const char *text;
};

TEST(CodeNames, ByExactCode)
{
    const NameCase cases[] = {
        {"Agenda", GetAgendaSText, "PF", "Přijaté faktury"},
        {"Agenda", GetAgendaSText, "VF", "Vydané faktury"},
        {"Agenda", GetAgendaSText, "SO", "Skladové operace"},
        {"Agenda", GetAgendaSText, "O", "Objednávky"},
        {"Agenda", GetAgendaSText, "pf", "Neurčeno"},
        {"Agenda", GetAgendaSText, "", "Neurčeno"},
        {"SklDoklad", GetTypSklDokladuText, "N", "Skladová příjemka"},
        {"SklDoklad", GetTypSklDokladuText, "R", "Skladová výdejka"},
        {"SklDoklad", GetTypSklDokladuText, "I", "Inventura"},
        {"SklDoklad", GetTypSklDokladuText, "S", "Skladový převod"},
        {"SklDoklad", GetTypSklDokladuText, "X", "Neurčeno"},
        {"Polozka", GetTypPolozkyText, "Z", "Zboží"},
        {"Polozka", GetTypPolozkyText, "Zbozi", "Zboží"},
        {"Polozka", GetTypPolozkyText, "V", "Výrobek"},
        {"Polozka", GetTypPolozkyText, "M", "Materiál"},
        {"Polozka", GetTypPolozkyText, "P", "Polotovar"},
        {"Polozka", GetTypPolozkyText, "O", "Obal"},
        {"Polozka", GetTypPolozkyText, "L", "Služba"},
        {"Polozka", GetTypPolozkyText, "S", "Sestava"},
        {"Polozka", GetTypPolozkyText, "N", "Neurčeno"},
        {"Polozka", GetTypPolozkyText, "", "Neurčeno"},
        {"Polozka", GetTypPolozkyText, "z", "Neurčeno"},
        {"Objednavka", GetStavObjednavkyText, "V", "Vyřízená"},
        {"Objednavka", GetStavObjednavkyText, "C", "Částečně vyřízená"},
        {"Objednavka", GetStavObjednavkyText, "N", "Nevyřízená"},
        {"Uctovano", GetUctovanoText, "A", "Ano"},
        {"Uctovano", GetUctovanoText, "R", "Ručně"},
        {"Uctovano", GetUctovanoText, "M", "Dříve"},
        {"Uctovano", GetUctovanoText, "N", "Ne"},
        {"Uctovano", GetUctovanoText, "a", "Ne"},
        {"TypDokladu", GetTypDokladuText, "F", " Faktura "},
        {"TypDokladu", GetTypDokladuText, "P", " Proforma faktura "},
        {"TypDokladu", GetTypDokladuText, "Z", " Zálohová faktura "},
        {"TypDokladu", GetTypDokladuText, "J", " Celní deklarace (JCD) "},
        {"TypDokladu", GetTypDokladuText, "D", " Dobropis "},
        {"TypDokladu", GetTypDokladuText, "X", ""},
        {"TypPlneni", GetTypPlneniText, "P", "přijaté plnění"},
        {"TypPlneni", GetTypPlneniText, "U", "uskutečněné plnění"},
        {"TypPlneni", GetTypPlneniText, "V", "vrácená daň"},
        {"TypPlneni", GetTypPlneniText, "u", ""},
        {"Intrastat", GetIntrastatJednotkaText, "KGM", "Kilogram"},
        {"Intrastat", GetIntrastatJednotkaText, "ASV", "% obsah"},
        {"Intrastat", GetIntrastatJednotkaText, "KSD", "Kilogram 90% suché substance"},
        {"Intrastat", GetIntrastatJednotkaText, "MPR", "Tisíc párů (používá se pro statistické účely)"},
        {"Intrastat", GetIntrastatJednotkaText, "ZZZ", "Bez doplňkové jednotky"},
        {"Intrastat", GetIntrastatJednotkaText, "kgm", ""},
        {"Intrastat", GetIntrastatJednotkaText, "", ""},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(c.get(QString::fromUtf8(c.code)), QString::fromUtf8(c.text)) << c.routine << " '" << c.code << "'";
}

TEST(CodeNames, StockMovementKindFirstRuleWins)
{
    const struct { int smer; bool pocatecni, prevod; const char *text; } cases[] = {
        {0, false, false, "Výdej ze skladu"},
        {5, true, true, "Počáteční stav"},
        {-1, true, false, "Počáteční stav"},
        {1, false, true, "Převod mezi sklady příjem"},
        {0, false, true, "Převod mezi sklady výdej"},
        {-3, false, true, "Převod mezi sklady výdej"},
        {1, false, false, "Příjem na sklad"},
        {-1, false, false, "Výdej ze skladu"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPohybText(c.smer, c.pocatecni, c.prevod), QString::fromUtf8(c.text)) << c.smer << c.pocatecni << c.prevod;
}

TEST(CodeNames, OrderCaptionAndPartnerWithBlanksAround)
{
    QString partner, caption;
    GetObjednavkaTexts(QStringLiteral("V"), partner, caption);
    EXPECT_EQ(caption, QStringLiteral(" Vystavená objednávka "));
    EXPECT_EQ(partner, QStringLiteral(" Dodavatel "));
    GetObjednavkaTexts(QStringLiteral("P"), partner, caption);
    EXPECT_EQ(caption, QStringLiteral(" Přijatá objednávka "));
    EXPECT_EQ(partner, QStringLiteral(" Odběratel "));
}

TEST(CodeNames, FinishedDocument)
{
    EXPECT_EQ(GetUkoncenoText(true), QStringLiteral(" Ukončený doklad "));
    EXPECT_EQ(GetUkoncenoText(false), QStringLiteral(" Rozpracovaný doklad "));
}

} // namespace
