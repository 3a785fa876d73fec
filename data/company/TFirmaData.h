#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The values of one company as the company table and the company section hold them. A null date or
// time stands for the empty value (0).
struct TFirmaData
{
    QString Nazev;
    bool SitovaData = false;
    QString Adresar;
    QStringList NaStanicich;
    QString TypOrganizace;
    QDate DatumOtevUcetKnih;
    bool PlatDPH = false;
    bool CtvrtletniPlatceDPH = false;
    bool PravnickaOsoba = false;
    QString SpecSym;
    QString Oddeleni;
    QString KodBanky;
    QString RodneCislo;
    QString RodnePrijmeni;
    QString Telefon;
    QString UTO;
    QString CisloPopisne;
    QString WWW;
    QString DIC;
    QString Prijmeni;
    QString POBox;
    QString PSC;
    QString Poznamka;
    QString CisloOP;
    QString Email;
    QString Titul;
    QString Mobil;
    QString Fax;
    QString Jmeno;
    QString DodatekObJmena;
    QString Misto;
    QString Stat;
    QString BaUcet;
    QString ObchJmeno;
    QString Ulice;
    QString Okres;
    QString ICO;
    QString StatniPrislusnost;
    QString NazevBaUctu;
    QString MistoBaUctu;
    QDateTime KdyZaloha;
    QDateTime KdyPouziti;
    QString Oznaceni;
    bool AktualJazVer = false;

    bool operator==(const TFirmaData &) const = default;
};
