#include "ledger/PaymentRules.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/NamedFields.h"
#include "ledger/PZPicker.h"
#include "ledger/PZStavUhrad.h"
#include "ledger/PZVatTakeOver.h"
#include "ledger/codelists/MenyRules.h"

#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "data/SharedCalc.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/ui/MessageService.h"

#include <cmath>
#include <optional>

namespace {

bool hasDate(const TField &field)
{
    return !field.IsNull() && field.AsDateTime().date().isValid();
}

// Amounts of money compare to the haléř: a remainder below half a haléř is none.
bool isZero(double amount)
{
    return std::fabs(amount) < 0.005;
}

} // namespace

bool IsOwnMena(TdmC &dm, const QString &mena)
{
    return mena.isEmpty() || mena == dm.dbS()->SelectValue(QStringLiteral("SELECT Mena FROM LFIRMA")).toString();
}

double PaymentDph(TdmC &dm, double zaklad, double sazba)
{
    const TFirmaDph firma = dm.dmL().FirmaDph();
    return CalcDphFirma(firma, firma.DPHZaokMist, sazba, zaklad);
}

void PaymentAmountChange(const TPaymentLine &p)
{
    if (!IsOwnMena(p.Dm, p.Mena))
        RowConvertToOwn(p.Dm.dmL(), p.Line, p.Mena, p.AgendaCaption);
}

void PaymentCastkaVlastniChange(const TPaymentLine &p)
{
    if (!p.Dm.Company().IsFirmaOpen())
        return;
    TField &vlastni = FieldOf(p.Line, "CastkaVlastni");
    if (IsOwnMena(p.Dm, p.Mena))
        FieldOf(p.Line, "Castka").SetValue(vlastni.Value());
    if (p.Line.State() != dsInsert || !p.Dm.Company().IsJU() || !hasDate(FieldOf(p.Line, "DatumDPH")))
        return;
    if (std::fabs(vlastni.AsFloat()) <
        std::fabs(FieldOf(p.Line, "DPHz").AsFloat()) + std::fabs(FieldOf(p.Line, "DPHs").AsFloat()))
        TakeOverPZVat(p.Dm, FieldOf(p.Line, "DoklSRada").AsString(), FieldOf(p.Line, "DoklSCislo").AsString(), p.Line);
}

void PaymentZaklDphChange(const TPaymentLine &p, bool standard)
{
    RowZaklDphChanged(p.Dm.dmL().FirmaDph(), p.Line, standard);
}

void PaymentDatumDphChange(const TPaymentLine &p, bool zpracovatDph)
{
    RowDatumDphChanged(p.Line, zpracovatDph);
}

void PaymentDruhChange(const TPaymentLine &p)
{
    if (!p.Dm.Company().IsFirmaOpen())
        return;
    TdmC &dm = p.Dm;
    const QString druh = FieldOf(p.Line, "Druh").AsString();
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT SmerPlatby, Sloupec, TypDPH FROM LDRUHY WHERE Druh = ?"));
    st.bindAll({druh});
    std::optional<QStringList> kind;
    if (st.step())
        kind = QStringList{st.column(0).toString(), st.column(1).toString(), st.column(2).toString()};
    const bool dobropis = FieldOf(p.Line, "TypDokladuS").AsString() == u"D";
    if (!druh.isEmpty()) {
        QString smer = kind ? kind->at(0) : QString();
        if (dobropis)
            smer = smer == u"P" ? QStringLiteral("V") : QStringLiteral("P");
        FieldOf(p.Line, "SmerPlatby").SetAsString(smer);
    }
    if (dm.Company().IsPU()) {
        QString md, d;
        if (GetUctyForDruhARada(dm.dmL(), FieldOf(p.Line, "DoklRada").AsString(), druh, md, d)) {
            if (dobropis)
                std::swap(md, d);
            // The kind's accounts are taken as they stand: their validation would judge half a pair.
            TField &ucetMD = FieldOf(p.Line, "UcetMD");
            TField &ucetD = FieldOf(p.Line, "UcetD");
            const auto validateMD = std::exchange(ucetMD.OnValidate, nullptr);
            const auto validateD = std::exchange(ucetD.OnValidate, nullptr);
            ucetMD.SetAsString(md);
            ucetD.SetAsString(d);
            ucetMD.OnValidate = validateMD;
            ucetD.OnValidate = validateD;
        }
    } else if (!druh.isEmpty()) {
        FieldOf(p.Line, "Sloupec").SetAsString(kind ? kind->at(1) : QString());
    }
    const QString typDph = kind ? kind->at(2) : QString();
    TField &lineTyp = FieldOf(p.Line, "TypDPH");
    if (p.Line.State() == dsEdit && dm.Company().PlatDPH() && !dm.Company().IsDomacnost() &&
        typDph != lineTyp.AsString()) {
        if (dm.AskTypDPH &&
            ShowWarningMsg(p.Caption, QStringLiteral("Nastavit typ DPH podle druhu účtování?"), MB_YESNO) != IDYES)
            return;
        lineTyp.SetAsString(typDph);
    }
}

void PaymentFirmaChange(const TPaymentLine &p)
{
    const QString firma = FieldOf(p.Line, "Firma").AsString();
    QVariantList row;
    if (!firma.isEmpty()) {
        TSqlStatement st(*p.Dm.dbS(), QStringLiteral("SELECT Nazev, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, Ulice, "
                                                     "PSC, Misto, Stat, ICO, DIC FROM LADRESY WHERE Firma = ?"));
        st.bindAll({firma});
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.column(i);
    }
    const auto v = [&](int i) { return row.value(i).toString(); };
    FieldOf(p.Line, "FirmaNazev").SetAsString(v(0));
    FieldOf(p.Line, "FirmaJmeno").SetAsString(JoinWithSpaces(v(1), v(2), v(3), v(4)));
    FieldOf(p.Line, "FirmaUlice").SetAsString(v(5));
    FieldOf(p.Line, "FirmaPSC").SetAsString(v(6));
    FieldOf(p.Line, "FirmaMisto").SetAsString(v(7));
    FieldOf(p.Line, "FirmaStat").SetAsString(v(8));
    FieldOf(p.Line, "FirmaICO").SetAsString(v(9));
    FieldOf(p.Line, "FirmaDIC").SetAsString(v(10));
}

void PaymentFirmaPscChange(const TPaymentLine &p)
{
    const QString psc = FieldOf(p.Line, "FirmaPSC").AsString();
    if (psc.isEmpty())
        return;
    // A postcode the list does not hold (a foreign one) would otherwise wipe the town out.
    const QString obec = GetObecByPsc(psc);
    if (!obec.isEmpty())
        FieldOf(p.Line, "FirmaMisto").SetAsString(obec);
}

void PaymentVarSymChange(const TPaymentLine &p, TTakeOverAnswer answer)
{
    const QString varSym = FieldOf(p.Line, "VarSym").AsString();
    if (!p.Dm.Company().IsFirmaOpen() || varSym.isEmpty())
        return;
    QString dokladS;
    if (p.Dm.FindPZByVarSym(varSym, dokladS) > 0) {
        bool takeData = false;
        QVariantList row;
        if (TPZPickerServices::PickByVarSym(p.Dm, varSym, isZero(FieldOf(p.Line, "Castka").AsFloat()), takeData, row)) {
            answer.Asked = true;
            answer.Accepted = takeData;
            FieldOf(p.Line, "DokladS").SetAsString(row.value(0).toString());
        }
        return;
    }
    if (p.Dm.Company().HasRight(1050, 10)) {
        ShowInfoMsg(p.AgendaCaption,
                    QStringLiteral("V seznamu pohledávek a závazků není variabilní symbol %1.").arg(varSym));
        return;
    }
    const QString text =
        p.Dm.Company().IsDomacnost()
            ? QStringLiteral("V plánovaných příjmech a výdajích neexistuje variabilní symbol %1.\r\nPokud chcete "
                             "plánované příjmy a výdaje otevřít, použijte Navigátor (F12) z údaje Uhrazovaný doklad.")
            : QStringLiteral("V pohledávkách a závazcích neexistuje variabilní symbol %1.\r\nPokud chcete pohledávky "
                             "a závazky otevřít, použijte Navigátor (F12) z údaje Uhrazovaný doklad.");
    ShowWarningMsg(p.AgendaCaption, text.arg(varSym));
}

void PaymentDokladSChange(const TPaymentLine &p, TTakeOverAnswer answer, bool item)
{
    if (!p.Dm.Company().IsFirmaOpen())
        return;
    TdmC &dm = p.Dm;
    TDataSet &t = p.Line;
    const auto f = [&](const char *name) -> TField & { return FieldOf(t, name); };
    const QString dokladS = f("DokladS").AsString();
    f("ZpracovatDPH").SetAsBoolean(hasDate(f("DatumDPH")) && dokladS.isEmpty());
    SetRadaCisloFromDoklad(dm.dmL(), f("DokladS"), p.Caption, f("DoklSRada"), f("DoklSCislo"));
    if (dokladS.isEmpty())
        return;

    // a new posting kind then sets its VAT type without asking
    const TTypDphQuestionOff askOff(dm);
    // A copy of the table: the paid record is found past the table's link and filter, its position kept.
    const std::unique_ptr<TTable> pz = CreateTableClone(*dm.taPZ);
    pz->Open();
    if (!pz->Locate(QStringLiteral("DoklSRada;DoklSCislo"),
                    QVariant(QVariantList{f("DoklSRada").AsString(), f("DoklSCislo").AsString()})))
        return;
    const auto rec = [&](const char *name) { return pz->FieldByName(name)->AsString(); };
    const TPZUhrady uhrady = PZUhradyOf(*pz);
    const QString typ = uhrady.TypDokladu.trimmed();
    const bool dobropis = typ == u"D";
    const double celkemVlastni = pz->FieldByName(QStringLiteral("CelkemVlastni"))->AsFloat();
    const double kUhrade = uhrady.KUhrade();
    const double kUhradeVlastni = celkemVlastni - uhrady.VyrovnanoVlastni();

    if (item) {
        const QString smer = f("SmerPlatby").AsString();
        if (!smer.isEmpty() && !dobropis && rec("SmerPlatby") != smer) {
            if (dm.Interactive)
                ShowWarningMsg(p.Caption, QStringLiteral("Uhrazovaný doklad %1 má opačný směr platby, nepřevezmou se "
                                                         "hodnoty dalších údajů. Zkontrolujte správnost použití "
                                                         "uhrazovaného dokladu.")
                                              .arg(rec("DokladS")));
            return;
        }
    }
    if (dm.Interactive && uhrady.Stornovano)
        ShowWarningMsg(p.Caption, QStringLiteral("Upozornění: uhrazovaný doklad %1 je stornován.").arg(rec("DokladS")));
    const bool paid = celkemVlastni > 0 ? (dobropis ? kUhrade >= 0 || isZero(kUhrade) : kUhrade <= 0 || isZero(kUhrade))
                                        : isZero(kUhrade);
    if (dm.Interactive && paid)
        ShowWarningMsg(p.Caption,
                       QStringLiteral("Upozornění: uhrazovaný doklad %1 je již uhrazen.").arg(rec("DokladS")));

    f("TypDokladuS").SetAsString(typ);
    if (dm.Company().IsPU()) {
        const QString agenda = dm.dbS()
                                   ->SelectValue(QStringLiteral("SELECT Agenda FROM LDOKLADY WHERE Rada = ?"),
                                                 {rec("DoklSRada")})
                                   .toString();
        f("Druh").SetAsString(GetDruhUhradyDokladu(dm.dmL(), agenda, typ, rec("Druh")));
        if (typ != u"P" && typ != u"Z")
            f("ParZnak").SetAsString(rec("ParZnak").isEmpty() ? f("DokladS").AsString() : rec("ParZnak"));
    } else {
        f("Druh").SetAsString(rec("Druh"));
    }

    const bool amountEmpty = isZero(f("Castka").AsFloat());
    bool take = !dm.Interactive || (answer.Asked && answer.Accepted);
    if (dm.Interactive && !answer.Asked) {
        bool takeData = false;
        QVariantList row;
        take = TPZPickerServices::AskTakeOver(dm, dokladS, amountEmpty, takeData, row) && takeData;
    }
    if (!take)
        return;

    f("Text").SetAsString(rec("Text"));
    f("Firma").SetAsString(rec("Firma"));
    if (item) {
        for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
            f(name).SetAsString(rec(name));
    } else {
        // The partner as the paid record names it, after the partner rule filled it from the address book.
        for (const char *name :
             {"FirmaNazev", "FirmaJmeno", "FirmaUlice", "FirmaMisto", "FirmaPSC", "FirmaStat", "FirmaICO", "FirmaDIC"})
            f(name).SetAsString(rec(name));
    }

    const auto own = [&](const QString &mena) { return IsOwnMena(dm, mena) ? QString() : mena; };
    if (own(p.Mena) != own(rec("Mena"))) {
        if (dm.Interactive)
            ShowWarningMsg(p.Caption, QStringLiteral("Měna pohledávky/závazku je jiná než je měna v dokladu úhrady, "
                                                     "doplňte uhrazovanou částku ručně (ve vlastní měně i v měně "
                                                     "pohledávky/závazku)."));
    } else if (amountEmpty && dm.Interactive && !paid) {
        const double sign = dobropis ? -1.0 : 1.0;
        f("Castka").SetAsFloat(sign * kUhrade);
        if (!item || dobropis || IsOwnMena(dm, p.Mena)) {
            f("CastkaVlastni").SetAsFloat(sign * kUhradeVlastni);
        } else {
            TDataSet &rate = p.Header ? *p.Header : t;
            const TField &kurzMn = FieldOf(rate, "KurzMn");
            double vlastni = 0;
            QString msg;
            if (ConvertToVlastniMena(dm.dmL(), p.Mena, kurzMn.IsNull() ? 1 : kurzMn.AsInteger(),
                                     FieldOf(rate, "Kurz").AsFloat(), kUhrade, vlastni, msg))
                f("CastkaVlastni").SetAsFloat(static_cast<double>(RoundEx(-2, vlastni)));
            else
                ShowWarningMsg(p.Caption, msg);
        }
    }
    TakeOverPZVat(dm, f("DoklSRada").AsString(), f("DoklSCislo").AsString(), t);
    if (!item)
        for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
            f(name).SetAsString(rec(name));
}
