/*
 * Answers questions about tax-form types from constant tables keyed by the integer code of the
 * type: its name, its counterpart in another year and its grammatical class; the VAT forms of a
 * year come from a switch. The lookups are plain walks that keep no state, so they can be called
 * in any order. When nothing is found, the result says so with an empty value or -1, not with an
 * exception. The tables are independent, so a new code has to be entered in each one that should
 * know it. FilingKindWord builds on the class lookup to choose an adjective's ending.
 */
#include "office/tskp/KnownTskps.h"

#include <algorithm>

namespace {

// One row of the name table. TskpCodeName reads the rows from the top and stops at the first
// match, so a code entered a second time further down would stay without effect.
struct TCodeName
{
    // The search key, compared for equality. Codes do not grow with time: 9701 is a form of 1997
    // and 1 is its counterpart for 2000, so comparing two codes does not tell which form is newer.
    int Code;
    // The Czech name, handed to the caller as it stands. It does not identify a form type: 9706,
    // 9806, 9906 and 6 share the name "Přehled pro OSSZ", so a code cannot be found back from a
    // name.
    QString Name;
};

// One row of the year table, read as: the form type Code, when wanted for Year, is Counterpart. A
// row holds for one direction. {101, 2000, 1} leads from 101 to 1, but no row leads from 1 to the
// year 2001, so a way back has to be entered separately.
struct TCounterpart
{
    // The code the caller starts from. The row does not record the year of this code, since the
    // lookup matches by code and target year alone.
    int Code;
    // The target year, not the year of Code. In {9701, 1998, 9801} the form 9701 is the one of
    // 1997, and 1998 is the year for which the answer is wanted.
    int Year;
    // The answer for the pair. Several codes may share it: 7 and 35 both give 9707 for 1997, while
    // 9707 gives 7 for 2000, so going to another year and back may end at a different form type.
    int Counterpart;
};

// The names of the form-type codes, in the order the program has always listed them.
const TCodeName kNames[] = {
    {9701, QStringLiteral("Přiznání k DPFO A vz. 1")},
    {9702, QStringLiteral("Přiznání k DPFO B vz. 4")},
    {9703, QStringLiteral("Přiznání k DPPO vz. 7")},
    {9704, QStringLiteral("Přiznání k DPH vz. 8")},
    {9705, QStringLiteral("Přiznání k dani silniční vz. 6")},
    {9706, QStringLiteral("Přehled pro OSSZ")},
    {9707, QStringLiteral("Přehled pro ZP")},
    {9801, QStringLiteral("Přiznání k DPFO A vz. 2")},
    {9802, QStringLiteral("Přiznání k DPFO B vz. 5")},
    {9808, QStringLiteral("Přiznání k DPFO C vz. 1")},
    {9803, QStringLiteral("Přiznání k DPPO vz. 8")},
    {9804, QStringLiteral("Přiznání k DPH vz. 8")},
    {9805, QStringLiteral("Přiznání k dani silniční vz. 6")},
    {9806, QStringLiteral("Přehled pro OSSZ")},
    {9807, QStringLiteral("Přehled pro ZP")},
    {9809, QStringLiteral("Výkaz zisku a ztráty v plném rozsahu")},
    {9810, QStringLiteral("Výkaz zisku a ztráty ve zjednodušeném rozsahu")},
    {9811, QStringLiteral("Přehled o peněžních tocích")},
    {9812, QStringLiteral("Rozvaha v plném rozsahu")},
    {9813, QStringLiteral("Rozvaha ve zjednodušeném rozsahu")},
    {9901, QStringLiteral("Přiznání k DPFO A vz. 3")},
    {9902, QStringLiteral("Přiznání k DPFO B vz. 6")},
    {9903, QStringLiteral("Přiznání k DPPO vz. 9")},
    {9904, QStringLiteral("Přiznání k DPH vz. 8")},
    {9905, QStringLiteral("Přiznání k dani silniční vz. 7")},
    {9906, QStringLiteral("Přehled pro OSSZ")},
    {9907, QStringLiteral("Přehled pro ZP")},
    {9908, QStringLiteral("Přiznání k DPFO C vz. 1")},
    {9909, QStringLiteral("Výkaz zisku a ztráty v plném rozsahu")},
    {9910, QStringLiteral("Výkaz zisku a ztráty ve zjednodušeném rozsahu")},
    {9911, QStringLiteral("Přehled o peněžních tocích")},
    {9912, QStringLiteral("Rozvaha v plném rozsahu")},
    {9913, QStringLiteral("Rozvaha ve zjednodušeném rozsahu")},
    {9914, QStringLiteral("Přiznání k DPH vz. 9")},
    {1, QStringLiteral("Přiznání k DPFO A vz. 4")},
    {2, QStringLiteral("Přiznání k DPFO B vz. 7")},
    {5, QStringLiteral("Přiznání k dani silniční vz. 8")},
    {6, QStringLiteral("Přehled pro OSSZ")},
    {7, QStringLiteral("Přehled pro ZP")},
    {8, QStringLiteral("Přiznání k DPFO C vz. 3")},
    {9, QStringLiteral("Výkaz zisku a ztráty v plném rozsahu")},
    {10, QStringLiteral("Výkaz zisku a ztráty ve zjednodušeném rozsahu")},
    {11, QStringLiteral("Přehled o peněžních tocích")},
    {12, QStringLiteral("Rozvaha v plném rozsahu")},
    {13, QStringLiteral("Rozvaha ve zjednodušeném rozsahu")},
    {14, QStringLiteral("Přiznání k DPH vz. 9")},
    {15, QStringLiteral("Přiznání k DPH vz. 10")},
    {30, QStringLiteral("Prohlášení poplatníka daně z příjmů FO ze ZČ vz. 11")},
    {31, QStringLiteral("Vyúčtování daně z příjmů fyzických osob ze ZČ vz. 8")},
    {32, QStringLiteral("Potvrzení o zdanitelných příjmech ze ZČ vz. 9")},
    {33, QStringLiteral("Výpočet daně z příjmů FO ze závislé činnost vz. 6")},
    {34, QStringLiteral("Příloha k vyúčtování daně z příjmů FO ze ZČ vz. 1")},
    {37, QStringLiteral("Vyúčtování daní z příjmů vybíraných srážkou vz. 5")},
    {36, QStringLiteral("Přehled o počtu zaměstnanců vz. 1")},
    {35, QStringLiteral("Přehled pro ZP MA")},
    {38, QStringLiteral("Přiznání k DPPO vz. 10")},
    {101, QStringLiteral("Přiznání k DPFO A vz. 5")},
    {102, QStringLiteral("Přiznání k DPFO B vz. 8")},
    {103, QStringLiteral("Přehled pro OSSZ")},
    {104, QStringLiteral("Přehled pro ZP")},
    {105, QStringLiteral("Přehled pro ZP MA")},
    {110, QStringLiteral("Přiznání k DS vz. 9")},
    {116, QStringLiteral("Přiznání k DPH vz. 11 (platné do 30.4.2004)")},
    {120, QStringLiteral("Přihláška k registraci pro FO vz.9")},
    {122, QStringLiteral("Přihláška k registraci pro PO vz.9")},
    {123, QStringLiteral("Přihláška k registraci k DPH pro PO vz.7")},
    {124, QStringLiteral("Přihláška k registraci k DPH pro FO vz.6")},
    {125, QStringLiteral("Přihláška k registraci pro plátcovy pokladny vz.5")},
    {126, QStringLiteral("Přihláška k registraci ke spotřební dani vz. 1")},
    {128, QStringLiteral("Příloha k přihlášce k registraci - daň z nemovitostí vz. 1")},
    {129, QStringLiteral("Žádost o zrušení registrace k DPH vz.5")},
    {131, QStringLiteral("Vyúčtování daně z příjmů fyzických osob ze ZČ vz. 9")},
    {180, QStringLiteral("Potvrzení o zdanitelných příjmech ze ZČ vz. 9")},
    {181, QStringLiteral("Vyúčtování daní z příjmů vybíraných srážkou vz. 5")},
    {182, QStringLiteral("Počet zaměstnanců vz. 2")},
    {183, QStringLiteral("Výpočet daně z příjmů FO ze závislé činnosti vz. 7")},
    {184, QStringLiteral("Příloha k vyúčtování daně z příjmů FO ze ZČ vz. 2")},
    {185, QStringLiteral("Prohlášení poplatníka daně z příjmů ze ZČ vz. 12")},
    {135, QStringLiteral("Přiznání ke spotřební dani vz. 3")},
    {136, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §45a a §12a vz. 6")},
    {137, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12f vz.2")},
    {138, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12c vz. 1")},
    {144, QStringLiteral("Přiznání k dani z převodu nemovitostí vz. 5")},
    {145, QStringLiteral("Příloha k přiznání k dani z převodu nemovitostí vz. 2")},
    {146, QStringLiteral("Přiznání k dani dědické vz. 5")},
    {147, QStringLiteral("Přiznání k dani darovací vz. 5")},
    {148, QStringLiteral("Příloha k přiznání k dani darovací vz. 3")},
    {150, QStringLiteral("Přiznání k DPPO vz. 11 (vč. Přílohy č.2, vz. 4)")},
    {155, QStringLiteral("Přiznání k DPPO vz. 11 (vč. Přílohy č.2, vz. 5)")},
    {179, QStringLiteral("Přiznání k DPPO vz. 11 (vč. Zvláštní přílohy k tabulce H, vz. 1)")},
    {151, QStringLiteral("Výkaz zisku a ztrát v plném rozsahu r. 2001")},
    {152, QStringLiteral("Výkaz zisku a ztrát ve zkráceném rozsahu r. 2001")},
    {153, QStringLiteral("Rozvaha v plném rozsahu r. 2001")},
    {154, QStringLiteral("Rozvaha ve zkráceném rozsahu r. 2001")},
    {156, QStringLiteral("Přehled o peněžních tocích")},
    {160, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12f vz.3")},
    {161, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12c vz. 2")},
    {162, QStringLiteral("Přiznání ke spotřební dani vz. 4")},
    {163, QStringLiteral("Přihláška k registraci pro FO vz.10")},
    {164, QStringLiteral("Přihláška k registraci pro PO vz.10")},
    {165, QStringLiteral("Přihláška k registraci ke spotřební dani vz. 2")},
    {170, QStringLiteral("Přiznání ke spotřební dani z tabákových výrobků vz. 1")},
    {174, QStringLiteral("Přiznání k dani z převodu nemovitostí vz. 6")},
    {175, QStringLiteral("Příloha k přiznání k dani z převodu nemovitostí vz. 3")},
    {176, QStringLiteral("Přiznání k dani dědické vz. 6")},
    {177, QStringLiteral("Přiznání k dani darovací vz. 6")},
    {178, QStringLiteral("Příloha k přiznání k dani darovací vz. 4")},
    {2001, QStringLiteral("Přiznání k DPFO A vz. 6")},
    {2002, QStringLiteral("Přiznání k DPFO B vz. 9")},
    {2003, QStringLiteral("Přehled pro OSSZ")},
    {2004, QStringLiteral("Přehled pro ZP (VZP, univerzální)")},
    {2005, QStringLiteral("Přehled pro ZP MA")},
    {250, QStringLiteral("Přiznání k DPPO vz. 12")},
    {2040, QStringLiteral("Přiznání k DS vz. 9")},
    {2050, QStringLiteral("Přiznání k DPH vz. 11 (platné do 30.4.2004)")},
    {2101, QStringLiteral("Výkaz zisku a ztrát v plném rozsahu r. 2001")},
    {2102, QStringLiteral("Výkaz zisku a ztrát ve zkráceném rozsahu r. 2001")},
    {2103, QStringLiteral("Rozvaha v plném rozsahu r. 2001")},
    {2104, QStringLiteral("Rozvaha ve zkráceném rozsahu r. 2001")},
    {2105, QStringLiteral("Přehled o peněžních tocích")},
    {2111, QStringLiteral("Výkaz zisku a ztráty v plném rozsahu r. 2002")},
    {2112, QStringLiteral("Výkaz zisku a ztráty ve zjednodušeném rozsahu r. 2002")},
    {2113, QStringLiteral("Rozvaha v plném rozsahu r. 2002")},
    {2114, QStringLiteral("Rozvaha ve zjednodušeném rozsahu r. 2002")},
    {2115, QStringLiteral("Přehled o peněžních tocích")},
    {2303, QStringLiteral("Přihláška k registraci k DPH pro PO vz.7")},
    {2304, QStringLiteral("Přihláška k registraci k DPH pro FO vz.6")},
    {2305, QStringLiteral("Přihláška k registraci pro plátcovy pokladny vz.5")},
    {2307, QStringLiteral("Příloha k přihlášce k registraci - daň z nemovitostí vz. 1")},
    {2308, QStringLiteral("Žádost o zrušení registrace k DPH vz.5")},
    {2309, QStringLiteral("Přihláška k registraci pro FO vz.10")},
    {2310, QStringLiteral("Přihláška k registraci pro PO vz.10")},
    {2311, QStringLiteral("Přihláška k registraci ke spotřební dani vz. 2")},
    {2402, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §45a a §12a vz. 6")},
    {2407, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12f vz.3")},
    {2408, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12c vz. 2")},
    {2409, QStringLiteral("Přiznání ke spotřební dani vz. 4")},
    {2410, QStringLiteral("Přiznání ke spotřební dani z tabákových výrobků vz. 1")},
    {2505, QStringLiteral("Příloha k přiznání k dani z převodu nemovitostí vz. 3")},
    {2510, QStringLiteral("Přiznání k dani z převodu nemovitostí vz. 6")},
    {2512, QStringLiteral("Přiznání k dani dědické vz. 6")},
    {2513, QStringLiteral("Přiznání k dani darovací vz. 6")},
    {2514, QStringLiteral("Příloha k přiznání k dani darovací vz. 4")},
    {2131, QStringLiteral("Vyúčtování daně z příjmů fyzických osob ze ZČ vz. 9")},
    {2180, QStringLiteral("Potvrzení o zdanitelných příjmech ze ZČ vz. 10")},
    {2181, QStringLiteral("Vyúčtování daně vybírané srážkou podle zvláštní daně vz. 6")},
    {2186, QStringLiteral("Příloha k vyúčtování daně vybíraných srážkou podle zvláštní sazby vz. 1")},
    {2182, QStringLiteral("Počet zaměstnanců vz. 2")},
    {2183, QStringLiteral("Výpočet daně z příjmů FO ze závislé činnosti vz. 7")},
    {2184, QStringLiteral("Příloha k vyúčtování daně z příjmů FO ze ZČ vz. 3")},
    {2185, QStringLiteral("Prohlášení poplatníka daně z příjmů FO ze ZČ vz. 13")},
    {3050, QStringLiteral("Přiznání k DPH vz. 11 (platné do 30.4.2004)")},
    {3111, QStringLiteral("Výkaz zisku a ztráty - druhové členění")},
    {3112, QStringLiteral("Výkaz zisku a ztráty - účelové členění")},
    {3115, QStringLiteral("Rozvaha")},
    {3117, QStringLiteral("Přehled o peněžních tocích")},
    {3303, QStringLiteral("Přihláška k registraci k DPH pro PO vz.7")},
    {3304, QStringLiteral("Přihláška k registraci k DPH pro FO vz.6")},
    {3305, QStringLiteral("Přihláška k registraci pro plátcovy pokladny vz.5")},
    {3307, QStringLiteral("Příloha k přihlášce k registraci - daň z nemovitostí vz. 1")},
    {3308, QStringLiteral("Žádost o zrušení registrace k DPH vz.5")},
    {3309, QStringLiteral("Přihláška k registraci pro FO vz.10")},
    {3310, QStringLiteral("Přihláška k registraci pro PO vz.10")},
    {3311, QStringLiteral("Přihláška k registraci ke spotřební dani vz. 2")},
    {3402, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §45a a §12a vz. 6")},
    {3407, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12f vz.3")},
    {3408, QStringLiteral("Přiznání k uplatnění nároku na vrácení daně podle §12c vz. 2")},
    {3409, QStringLiteral("Přiznání ke spotřební dani vz. 4")},
    {3410, QStringLiteral("Přiznání ke spotřební dani z tabákových výrobků vz. 1")},
    {3505, QStringLiteral("Příloha k přiznání k dani z převodu nemovitostí vz. 3")},
    {3510, QStringLiteral("Přiznání k dani z převodu nemovitostí vz. 7")},
    {3512, QStringLiteral("Přiznání k dani dědické vz. 6")},
    {3513, QStringLiteral("Přiznání k dani darovací vz. 7")},
    {3514, QStringLiteral("Příloha k přiznání k dani darovací vz. 5")},
    {3051, QStringLiteral("Přiznání k DPH vz. 11 (platné do 30.4.2004)")},
};

// The counterpart of a form type in another year, by its code and the target year.
const TCounterpart kCounterparts[] = {
    {1, 1997, 9701},    {1, 1998, 9801},    {1, 1999, 9901},    {2, 1997, 9702},    {2, 1998, 9802},
    {2, 1999, 9902},    {5, 1997, 9705},    {5, 1998, 9805},    {5, 1999, 9905},    {5, 2001, 110},
    {5, 2002, 2040},    {6, 1997, 9706},    {6, 1998, 9806},    {6, 1999, 9906},    {7, 1997, 9707},
    {7, 1998, 9807},    {7, 1999, 9907},    {35, 1997, 9707},   {35, 1998, 9807},   {35, 1999, 9907},
    {8, 1998, 9808},    {8, 1999, 9908},    {9, 1998, 9809},    {9, 1999, 9909},    {10, 1998, 9810},
    {10, 1999, 9910},   {11, 1998, 9811},   {11, 1999, 9911},   {12, 1998, 9812},   {12, 1999, 9912},
    {13, 1998, 9813},   {13, 1999, 9913},   {14, 1997, 9704},   {14, 1998, 9804},   {14, 1999, 9914},
    {14, 2000, 15},     {14, 2001, 116},    {14, 2002, 2050},   {15, 1997, 9704},   {15, 1998, 9804},
    {15, 1999, 9914},   {15, 2000, 15},     {15, 2001, 116},    {15, 2002, 2050},   {116, 1997, 9704},
    {116, 1998, 9804},  {116, 1999, 9914},  {116, 2000, 15},    {116, 2001, 116},   {116, 2002, 2050},
    {38, 1997, 9703},   {38, 1998, 9803},   {38, 1999, 9903},   {101, 1997, 9701},  {101, 1998, 9801},
    {101, 1999, 9901},  {101, 2000, 1},     {110, 1997, 9705},  {110, 1998, 9805},  {110, 1999, 9905},
    {110, 2000, 5},     {110, 2001, 110},   {110, 2002, 2040},  {120, 2001, 163},   {122, 2001, 164},
    {126, 2001, 165},   {131, 2000, 31},    {131, 2001, 131},   {131, 2002, 2131},  {135, 2001, 162},
    {137, 2001, 160},   {138, 2001, 161},   {144, 2001, 174},   {145, 2001, 175},   {146, 2001, 176},
    {147, 2001, 177},   {150, 1997, 9703},  {150, 1998, 9803},  {150, 1999, 9903},  {150, 2000, 38},
    {150, 2001, 155},   {179, 1997, 9703},  {179, 1998, 9803},  {179, 1999, 9903},  {179, 2000, 38},
    {179, 2001, 155},   {151, 1998, 9809},  {151, 1999, 9909},  {151, 2000, 9},     {152, 1998, 9810},
    {152, 1999, 9910},  {152, 2000, 10},    {153, 1998, 9812},  {153, 1999, 9912},  {153, 2000, 12},
    {154, 1998, 9813},  {154, 1999, 9913},  {154, 2000, 13},    {155, 1997, 9703},  {155, 1998, 9803},
    {155, 1999, 9903},  {155, 2000, 38},    {155, 2001, 150},   {156, 1998, 9811},  {156, 1999, 9911},
    {156, 2000, 11},    {156, 2002, 2105},  {178, 2001, 148},   {2050, 1997, 9704}, {2050, 1998, 9804},
    {2050, 1999, 9914}, {2050, 2000, 15},   {2050, 2001, 116},  {2050, 2002, 116},  {2050, 2003, 3050},
    {2050, 2004, 3051}, {2105, 1998, 9811}, {2105, 1999, 9911}, {2105, 2000, 11},   {2105, 2001, 156},
    {9701, 1998, 9801}, {9701, 1999, 9901}, {9701, 2000, 1},    {9702, 1998, 9802}, {9702, 1999, 9902},
    {9702, 2000, 2},    {9703, 1998, 9803}, {9703, 1999, 9903}, {9704, 1998, 9804}, {9704, 1999, 9904},
    {9704, 2000, 15},   {9704, 2001, 116},  {9704, 2002, 2050}, {9705, 1998, 9805}, {9705, 1999, 9905},
    {9705, 2000, 5},    {9705, 2001, 110},  {9705, 2002, 2040}, {9706, 1998, 9806}, {9706, 1999, 9906},
    {9706, 2000, 6},    {9706, 2001, 103},  {9706, 2002, 2003}, {9707, 1998, 9807}, {9707, 1999, 9907},
    {9707, 2000, 7},    {9707, 2001, 104},  {9707, 2002, 2004}, {9801, 1997, 9701}, {9801, 1999, 9901},
    {9801, 2000, 1},    {9802, 1997, 9702}, {9802, 1999, 9902}, {9802, 2000, 2},    {9803, 1997, 9703},
    {9803, 1999, 9903}, {9803, 2000, 38},   {9804, 1997, 9704}, {9804, 1999, 9914}, {9804, 2000, 15},
    {9804, 2001, 116},  {9804, 2002, 2050}, {9805, 1997, 9705}, {9805, 1999, 9905}, {9805, 2000, 5},
    {9805, 2001, 110},  {9805, 2002, 2040}, {9806, 1997, 9706}, {9806, 1999, 9906}, {9806, 2000, 6},
    {9807, 1997, 9707}, {9807, 1999, 9907}, {9807, 2000, 7},    {9808, 1999, 9908}, {9808, 2000, 8},
    {9809, 1999, 9909}, {9809, 2000, 9},    {9810, 1999, 9910}, {9810, 2000, 10},   {9811, 1999, 9911},
    {9811, 2000, 11},   {9812, 1999, 9912}, {9812, 2000, 12},   {9813, 1999, 9913}, {9813, 2000, 13},
    {9901, 1997, 9701}, {9901, 1998, 9801}, {9901, 2000, 1},    {9902, 1997, 9702}, {9902, 1998, 9802},
    {9902, 2000, 2},    {9903, 1997, 9703}, {9903, 1998, 9803}, {9903, 2000, 38},   {9904, 1997, 9704},
    {9904, 1998, 9804}, {9904, 2000, 15},   {9904, 2001, 116},  {9904, 2002, 2050}, {9905, 1997, 9705},
    {9905, 1998, 9805}, {9905, 2000, 5},    {9905, 2001, 110},  {9905, 2002, 2040}, {9906, 1997, 9706},
    {9906, 1998, 9806}, {9906, 2000, 6},    {9907, 1997, 9707}, {9907, 1998, 9807}, {9907, 2000, 7},
    {9908, 1998, 9808}, {9908, 2000, 8},    {9909, 1998, 9809}, {9909, 2000, 9},    {9910, 1998, 9810},
    {9910, 2000, 10},   {9911, 1998, 9811}, {9911, 2000, 11},   {9912, 1998, 9812}, {9912, 2000, 12},
    {9913, 1998, 9813}, {9913, 2000, 13},   {9914, 1997, 9704}, {9914, 1998, 9804}, {9914, 2000, 15},
    {9914, 2001, 116},
};

// The codes of each grammatical class, as single codes or ranges.
struct TCodeRange
{
    // First code of the range, itself included. A single code is a range with From equal to To, as
    // in {8, 8, 0}.
    int From;
    // Last code of the range, itself included: {30, 32, 0} covers 30, 31 and 32 but not 33, which
    // has a row of its own in class 1. Check the neighbouring codes before widening a range.
    int To;
    // The class answered for the range. FilingKindWord gives class 0 the neuter ending and does
    // not tell 1 and 2 apart.
    int Class;
};

// The rows are grouped by class and do not overlap, so their order has no effect on the answer.
// Keep them disjoint when adding one: the search takes the first row that fits, and a code covered
// twice would get the class of the upper row. A range may cover codes without a name, such as 149
// or 609904, so having a class does not prove that TskpCodeName knows the code.
const TCodeRange kClasses[] = {
    {1, 2, 0},       {8, 8, 0},           {14, 15, 0},     {30, 32, 0},     {38, 38, 0},     {101, 102, 0},
    {116, 116, 0},   {131, 131, 0},       {135, 139, 0},   {141, 144, 0},   {146, 147, 0},   {149, 149, 0},
    {160, 162, 0},   {170, 170, 0},       {174, 174, 0},   {176, 177, 0},   {2001, 2002, 0}, {2131, 2131, 0},
    {2180, 2186, 0}, {9701, 9705, 0},     {9801, 9805, 0}, {9808, 9808, 0}, {9901, 9905, 0}, {9908, 9908, 0},
    {9914, 9914, 0}, {609904, 609904, 0}, {6, 7, 1},       {33, 33, 1},     {35, 35, 1},     {103, 105, 1},
    {9706, 9707, 1}, {9806, 9807, 1},     {9809, 9811, 1}, {9906, 9907, 1}, {9909, 9911, 1}, {34, 34, 2},
    {36, 37, 2},     {120, 120, 2},       {122, 126, 2},   {128, 129, 2},   {140, 140, 2},   {145, 145, 2},
    {148, 148, 2},   {163, 165, 2},       {175, 175, 2},   {178, 178, 2},   {9812, 9813, 2}, {9912, 9913, 2},
};

} // namespace

// Walks the table from its top and answers the name in the first row of the code. The rows are not
// sorted by code (9808 stands before 9803, and 1 after 9914), so a binary search would miss some
// of them.
QString TskpCodeName(int code)
{
    // Bound by reference, so that the walk does not copy a QString for the rows it passes; just
    // the name found is copied out.
    for (const TCodeName &entry : kNames)
        if (entry.Code == code)
            return entry.Name;
    // A null QString, for which isEmpty() is true. A caller that shows the name has to expect it,
    // for instance for 139, which has a class but no name.
    return {};
}

// Starts from the default for the two years and lets the table overrule it. From 9701 of 1997 to
// 2000 there is no default, the row {9701, 2000, 1} matches and the answer is 1. To 2001 no row
// matches and the answer is none. The lookup is a single step: it does not go on from 1 to look
// for a later counterpart.
std::optional<int> TskpYearCounterpartCode(int code, int sourceYear, int targetYear)
{
    // Empty until something is found, so that no code number has to be reserved for the meaning
    // "none".
    std::optional<int> result;
    // The source year serves only this comparison; that the code really belongs to that year is
    // for the caller to ensure. With equal years a code that is in none of the tables comes back
    // unchanged, since the names are not consulted.
    if (targetYear == sourceYear)
        result = code;
    // This runs for equal years too, and a match replaces the code set above: 14 asked from 2000
    // to 2000 is first 14 and then, by {14, 2000, 15}, ends as 15. Returning early for equal years
    // would lose that. The loop does not stop at a match, so if a pair were entered twice, the
    // lower row would win, the opposite of the name table.
    for (const TCounterpart &entry : kCounterparts)
        if (entry.Code == code && entry.Year == targetYear)
            result = entry.Counterpart;
    // Callers must test for a value before reading it; none means that neither the equal years nor
    // the table gave a code.
    return result;
}

// The codes are listed by hand, as they cannot be computed from the year: 9704 and 9804 carry its
// last digits, but 2000 has 15 and 14, and 2001 has 116. A caller that wants a single form can
// take the first code, after checking that the list is not empty.
QList<int> VatTskpCodesOfYear(int year)
{
    // The years 1997 to 2004 have a case here. A further year needs a new one, plus a name in
    // kNames and, where older forms should lead to it, rows in kCounterparts.
    switch (year) {
    case 1997:
        return {9704};
    case 1998:
        return {9804};
    case 1999:
        // Two form types belong to this year and their order matters: by their names 9914 is vz. 9
        // and 9904 is vz. 8, so the newer comes first.
        return {9914, 9904};
    case 2000:
        // Again the newer first, 15 being vz. 10 and 14 being vz. 9. This agrees with
        // kCounterparts, which turns 14 into 15 for 2000.
        return {15, 14};
    case 2001:
        // 116, 2050, 3050 and 3051 carry the same name in kNames, so the forms of 2001 to 2004 can
        // be told apart by code but not by name.
        return {116};
    case 2002:
        return {2050};
    case 2003:
        return {3050};
    case 2004:
        return {3051};
    default:
        // An empty list and not the forms of the nearest year, so a loop over the result simply
        // does nothing.
        return {};
    }
}

// Answers the class of the first range that holds the code. For 104 the row {103, 105, 1} fits,
// since 104 lies between 103 and 105, and the answer is 1.
int TskpGrammaticalClass(int code)
{
    // The ranges are ordered by class before code, so the walk cannot stop as soon as From exceeds
    // the code: the row of 6 and 7 in class 1 stands below that of 9914 in class 0.
    for (const TCodeRange &range : kClasses)
        if (code >= range.From && code <= range.To)
            return range.Class;
    // Lies outside the classes in use, so that it cannot be mistaken for class 0, which is a real
    // class.
    return -1;
}

// Turns the kind into a Czech adjective that agrees with the form's name. Code 1 (class 0,
// "Přiznání") with kind 2 gives "řádné"; code 6 (class 1, "Přehled") with the same kind gives
// "řádný".
QString FilingKindWord(int code, int kind, const QString &other)
{
    // Czech adjectives of this pattern end in "é" with a neuter noun. Classes 1, 2 and -1 share
    // the other ending, so a code without a class still gets a word and not an empty text.
    const bool neuter = TskpGrammaticalClass(code) == 0;
    // The cases are the filing-kind constants of the header. A further kind needs a constant there
    // and a case here, else it falls through to the caller's text.
    switch (kind) {
    case kRadne:
        return neuter ? QStringLiteral("řádné") : QStringLiteral("řádný");
    case kOpravne:
        return neuter ? QStringLiteral("opravné") : QStringLiteral("opravný");
    case kDodatecne:
        return neuter ? QStringLiteral("dodatečné") : QStringLiteral("dodatečný");
    default:
        // Any other kind, 0 and 1 included, gives back the caller's own text, which is empty
        // unless one was passed. It is not adapted to the class.
        return other;
    }
}
