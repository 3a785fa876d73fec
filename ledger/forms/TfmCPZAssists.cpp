// The receivables window's field assists: the partner's bank accounts and the partner's other records.
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/PartnerAccounts.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/controls/FDBEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/RecExists.h"
#include "platform/db/TField.h"

#include <QWidget>

namespace {

// Leaves a record alone that is already being edited or inserted, so a new one can be filled in
// before its first save. The callers use it only after a choice is made, so a cancelled dialog
// does not open the record for editing.
void editRecord(TFTable &t)
{
    if (t.State() != dsEdit && t.State() != dsInsert)
        t.Edit();
}

} // namespace

// A true result means the field has an assist here, even if the user cancelled its dialog. Other
// fields, and fields of other tables, go to the base class.
bool TfmCPZ::ExecFieldAssist()
{
    TField *field = GetActiveField();
    TFTable &pz = *m_dm.taPZ;
    if (!field || field->DataSet() != &pz || !pz.Active())
        return TfmAbsDbNvg::ExecFieldAssist();
    // With direction "V" and type "F" the account list opens; with "P" and "F" neither pair
    // matches and BaUcet falls through to the base class.
    const QString smer = pz.FieldByName(QStringLiteral("SmerPlatby"))->AsString();
    const QString typ = pz.FieldByName(QStringLiteral("TypDokladu"))->AsString();
    // the partner's accounts where the money goes to him: a payable, or a credit note of a receivable
    if (field->FieldName() == u"BaUcet" && ((smer == u"V" && typ != u"D") || (smer == u"P" && typ == u"D"))) {
        choosePartnerAccount();
        return true;
    }
    if (field->FieldName() == u"SouvisejiciDoklad") {
        chooseSouvisejiciDoklad();
        return true;
    }
    return TfmAbsDbNvg::ExecFieldAssist();
}

void TfmCPZ::choosePartnerAccount()
{
    TFTable &pz = *m_dm.taPZ;
    QVariantList row;
    if (!SelectPartnerAccount(m_dm.dmL(), *m_dm.dbS(), pz.FieldByName(QStringLiteral("Firma"))->AsString(), row))
        return;
    editRecord(pz);
    // The names follow the order of the chosen row: value 0 goes to BaUcet, 1 to KodBanky, 2 to
    // SpecSym. The row must hold at least these three.
    const char *targets[] = {"BaUcet", "KodBanky", "SpecSym"};
    for (int i = 0; i < 3; ++i)
        pz.FieldByName(QString::fromLatin1(targets[i]))->SetValue(row.at(i));
    if (QWidget *edit = FindEditControlOfField(pz.FieldByName(QStringLiteral("KonSym"))))
        edit->setFocus();
}

// Offers the other records of the same partner, without the current one, and copies the
// designation from column 0. The record is left in editing; nothing is saved here.
void TfmCPZ::chooseSouvisejiciDoklad()
{
    TFTable &pz = *m_dm.taPZ;
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Pohledávky a závazky k firmě") +
                               QStringLiteral(" %1").arg(pz.FieldByName(QStringLiteral("CaFirmaNazev"))->AsString()),
                           *m_dm.dbS(),
                           QStringLiteral("SELECT DokladS, KdyVystaveno, Text, CelkemVlastni FROM CPZ WHERE Firma = "
                                          ":firma AND DokladS <> :doklad ORDER BY KdyVystaveno"),
                           {{QStringLiteral("firma"), pz.FieldByName(QStringLiteral("Firma"))->AsString()},
                            {QStringLiteral("doklad"), pz.FieldByName(QStringLiteral("DokladS"))->AsString()}},
                           {m_dm.taPZ}, false, row) ||
        row.isEmpty())
        return;
    editRecord(pz);
    pz.FieldByName(QStringLiteral("SouvisejiciDoklad"))->SetValue(row.at(0));
    if (QWidget *edit = FindEditControlOfField(pz.FieldByName(QStringLiteral("KdyVystaveno"))))
        edit->setFocus();
}

// Each handler may replace next to send the focus elsewhere; left untouched, the proposed widget
// stands.
void TfmCPZ::bindKeyEnterFlow()
{
    // The helpers are copied into the handlers, which outlive this method. Editors to jump to are
    // looked up at the key press.
    const auto edit = [this](const char *name) { return findChild<TFDBEdit *>(QString::fromLatin1(name)); };
    const auto canFocus = [this](QWidget *w) {
        return w && w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    };
    const auto text = [this](const char *field) { return m_dm.taPZ->FieldByName(QLatin1String(field))->AsString(); };
    const auto known = [this, text] {
        // An empty code counts as unknown without searching the address book.
        const QString code = text("Firma");
        return !code.isEmpty() && RecExists(*m_dm.dmL().taAdresy, QStringLiteral("Firma"), code);
    };
    // A partner of the address book has his name and address: on to the VAT date (the rate where the
    // VAT panel is not shown), else to his name.
    if (TFDBEdit *firma = edit("fedFirma"))
        firma->OnKeyEnterPress = [edit, canFocus, known](QWidget *, QWidget *&next) {
            if (!known())
                return;
            // The first target that can take the focus wins: if fedDatumDPH is hidden and fedKurz
            // is usable, the focus goes to fedKurz.
            for (const char *target : {"fedDatumDPH", "fedKurz", "fedFirmaNazev"})
                if (QWidget *w = edit(target); canFocus(w)) {
                    next = w;
                    return;
                }
        };
    // Without a VAT date the VAT amounts are passed over.
    if (TFDBEdit *datumDph = edit("fedDatumDPH"))
        datumDph->OnKeyEnterPress = [edit, text](QWidget *, QWidget *&next) {
            if (text("DatumDPH").isEmpty())
                if (QWidget *w = edit("fedCastkaVlastni"))
                    next = w;
        };
    // Both editors test the same field Druh, and the jump happens only when it is filled. The copy
    // to = to is needed because a lambda cannot capture a structured binding directly before
    // C++20.
    for (const auto &[from, to] : {std::pair{"fedDruh", "fedText"}, std::pair{"fedDruhH", "fedTextH"}})
        if (TFDBEdit *druh = edit(from))
            druh->OnKeyEnterPress = [edit, text, to = to](QWidget *, QWidget *&next) {
                if (!text("Druh").isEmpty())
                    if (QWidget *w = edit(to))
                        next = w;
            };
    // The household's partner of the address book is followed by the amount.
    if (TFDBEdit *firmaH = edit("fedFirmaH"))
        firmaH->OnKeyEnterPress = [edit, known](QWidget *, QWidget *&next) {
            if (known())
                if (QWidget *w = edit("fedCastkaVlastniH"))
                    next = w;
        };
}
