#include "ledger/PaymentLineRules.h"

#include "ledger/DataModC.h"
#include "ledger/DoklRady.h"

#include "data/DphRounding.h"
#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

#include <utility>

namespace {

const char *const kVatAmounts[] = {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};

QVariant blankAsNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

TField *fieldOf(const TDataSet &line, const char *name)
{
    return line.FieldByName(QString::fromLatin1(name));
}

QString text(const TDataSet &line, const char *name)
{
    return fieldOf(line, name)->AsString();
}

} // namespace

void PaymentDruhChange(TdmC &dm, TDataSet &line, const QString &rada, const QString &caption)
{
    if (!IsFirmaOpen())
        return;
    const QString druh = text(line, "Druh");
    TSqlStatement kind(*dm.dbS(), QStringLiteral("SELECT SmerPlatby, Sloupec, TypDPH FROM LDRUHY WHERE Druh = ?"));
    kind.bindAll({blankAsNull(druh)});
    const bool found = kind.step();
    const auto kindValue = [&](int column) { return found ? kind.column(column).toString() : QString(); };
    const bool dobropis = text(line, "TypDokladuS") == u"D";
    if (!druh.isEmpty()) {
        QString smer = kindValue(0);
        if (dobropis)
            smer = smer == u"P" ? QStringLiteral("V") : QStringLiteral("P");
        fieldOf(line, "SmerPlatby")->SetAsString(smer);
    }
    if (CurrentFirma()->IsPU()) {
        QString md, d;
        if (GetUctyForDruhARada(dm.dmL(), rada, druh, md, d)) {
            if (dobropis)
                std::swap(md, d);
            // The kind's accounts are taken as they stand: their validation would judge half a pair.
            TField *ucetMD = fieldOf(line, "UcetMD");
            TField *ucetD = fieldOf(line, "UcetD");
            const auto validateMD = std::exchange(ucetMD->OnValidate, nullptr);
            const auto validateD = std::exchange(ucetD->OnValidate, nullptr);
            ucetMD->SetAsString(md);
            ucetD->SetAsString(d);
            ucetMD->OnValidate = validateMD;
            ucetD->OnValidate = validateD;
        }
    } else if (!druh.isEmpty()) {
        fieldOf(line, "Sloupec")->SetAsString(kindValue(1));
    }
    const QString typDph = kindValue(2);
    if (line.State() == dsEdit && CurrentFirma()->PlatDPH && !CurrentFirma()->IsDomacnost() &&
        typDph != text(line, "TypDPH")) {
        if (dm.AskTypDPH &&
            ShowWarningMsg(caption, QStringLiteral("Nastavit typ DPH podle druhu účtování?"), MB_YESNO) != IDYES)
            return;
        fieldOf(line, "TypDPH")->SetAsString(typDph);
    }
}

void PaymentDatumDphChange(TDataSet &line)
{
    TField *datum = fieldOf(line, "DatumDPH");
    if (!datum->IsNull()) {
        for (const char *name : kVatAmounts)
            if (fieldOf(line, name)->IsNull())
                fieldOf(line, name)->SetAsFloat(0);
        fieldOf(line, "ZpracovatDPH")->SetAsBoolean(text(line, "DokladS").isEmpty());
        double z = 0, s = 0;
        if (GetSazbyDphKDatu(datum->AsDateTime().date(), z, s)) {
            fieldOf(line, "ESazbaDPHz")->SetAsFloat(z);
            fieldOf(line, "ESazbaDPHs")->SetAsFloat(s);
        }
        return;
    }
    fieldOf(line, "TypDPH")->Clear();
    for (const char *name : kVatAmounts)
        fieldOf(line, name)->Clear();
    fieldOf(line, "ESazbaDPHz")->Clear();
    fieldOf(line, "ESazbaDPHs")->Clear();
    fieldOf(line, "ZpracovatDPH")->SetAsBoolean(false);
}

void PaymentZaklDphChange(TdmC &dm, TDataSet &line, bool standard)
{
    TField *zaklad = fieldOf(line, standard ? "ZaklDPHz" : "ZaklDPHs");
    TField *dph = fieldOf(line, standard ? "DPHz" : "DPHs");
    if (zaklad->IsNull()) {
        dph->Clear();
        return;
    }
    const int code = dm.dbS()->SelectValue(QStringLiteral("SELECT DPHZaokMist FROM LFIRMA")).toInt();
    const bool slovensko = CurrentFirma() && CurrentFirma()->IsSlovensko();
    dph->SetAsFloat(CalcDphZakladZaokr(code, zaklad->AsFloat(),
                                       fieldOf(line, standard ? "ESazbaDPHz" : "ESazbaDPHs")->AsFloat(), slovensko));
}
