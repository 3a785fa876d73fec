/*
 * Defines the slots through which this module reaches the tax forms, and gathers the company's
 * data that the VAT forms name. One part comes from the open company record, the other straight
 * from LFIRMA; where a source yields nothing, its fields keep their initial values.
 */
#include "ledger/vat/VatTaxForms.h"

#include "ledger/DataModL.h"
#include "ledger/vat/VatReturnLines.h"

#include "data/company/TBoFirma.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

TSlot<void(const QString &valueText)> VatTaxFormFromData("VatTaxFormFromData");
TSlot<QList<TVatTskpVzor>(int year)> VatTskpsOfYear("VatTskpsOfYear");
TSlot<void(int tskp, const QStringList &values)> VatTaxFormFromValues("VatTaxFormFromValues");

TVatFormCompany ReadVatFormCompany(TdmL &dm, const QString &sestavil)
{
    TVatFormCompany c;
    if (const TBoFirma *f = dm.Company().OpenFirma()) {
        c.DIC = f->DIC;
        c.Prijmeni = f->Prijmeni;
        c.Jmeno = f->Jmeno;
        c.Titul = f->Titul;
        c.ObchJmeno = f->ObchJmeno;
        c.DodatekObJmena = f->DodatekObJmena;
        c.Misto = f->Misto;
        c.PSC = f->PSC;
        c.Ulice = f->Ulice;
        c.CisloPopisne = f->CisloPopisne;
        c.POBox = f->POBox;
        c.Stat = f->Stat;
        c.Telefon = f->Telefon;
        c.Fax = f->Fax;
        c.PravnickaOsoba = f->PravnickaOsoba;
    }
    TSqlStatement q(*dm.dbS(),
                    QStringLiteral("SELECT TskpFU, ZastupceJmeno, ZastupcePrijmeni, ZastupcePostaveni, OKEC, "
                                   "OKEC1, PredmetPodnikaniHlavni, PredmetPodnikaniDalsi FROM LFIRMA"));
    if (q.step()) {
        // The pointers stand in the order of the SELECT's columns and the loop's 8 is their count,
        // so a new column needs all three changed.
        QString *fields[] = {&c.TskpFU, &c.ZastupceJmeno, &c.ZastupcePrijmeni,       &c.ZastupcePostaveni,
                             &c.OKEC,   &c.OKEC1,         &c.PredmetPodnikaniHlavni, &c.PredmetPodnikaniDalsi};
        for (int i = 0; i < 8; ++i)
            *fields[i] = q.column(i).toString();
    }
    // Needs Prijmeni read above. With sestavil empty the two fields differ: this one takes the
    // surname, the next the user's display name or, if that is empty, the user name.
    c.Sestavil = sestavil.isEmpty() ? c.Prijmeni : sestavil;
    const TBoUser &user = dm.Company().User();
    c.SestavilPriznani = !sestavil.isEmpty()             ? sestavil
                         : !user.DisplayName().isEmpty() ? user.DisplayName()
                                                         : user.UserName();
    return c;
}
