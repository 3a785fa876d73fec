/*
 * Adds the bulk commands to the price-list window and carries them out. A command settles its
 * cards either as a TVyberKaret, where an empty item stands for the whole warehouse and an empty
 * warehouse for all of them, or as a list of warehouse and item pairs. It then calls a rule
 * function that returns success and fills in a reason, and the outcome is shown in a message.
 * UpdatePriceListCommands finds the actions by the object names AddPriceListCommands gave them, so
 * it has an effect only after that call.
 */
#include "stock/forms/PriceListCommands.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/WarehouseNavigator.h"
#include "stock/rules/MovingAverage.h"
#include "stock/rules/PriceList.h"
#include "stock/rules/PriceListCopy.h"

#include "app/dialogs/TfmSelect.h"
#include "app/dialogs/TfmAskValue.h"
#include "app/dialogs/TfmRecordList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/util/RecordKeys.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/MessageService.h"

#include <QAction>

#include <optional>

namespace {

const QString kCenik = QStringLiteral("Ceník");
// Joined to the end of a command's own heading, which is why the callers' texts finish with a line
// break.
const QString kVolba = QStringLiteral(
    "Chcete aktualizovat celý vybraný sklad nebo jen aktuální položku ceníku?\n\nAno, bude aktualizován celý "
    "vybraný sklad\nNe, bude aktualizována pouze aktuální položka ceníku\nStorno, operace bude přerušena");

void info(const QString &text)
{
    Messages().Show({MessageKind::Info, kCenik, text, MB_OK | MB_ICONINFORMATION});
}

void error(const QString &text)
{
    Messages().Show({MessageKind::Error, kCenik, text, MB_OK | MB_ICONERROR});
}

QString field(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsString();
}

// The cards a command runs over after the user's choice: Yes the list as shown (the navigator's
// warehouse, every warehouse at its root), No the current card; nothing on Cancel.
std::optional<TVyberKaret> chooseCards(TfmSCenik &form, const QString &what, bool skladKarty)
{
    TFTable &cenik = *form.dmS().taCenik;
    const int answer = Messages().Show(
        {MessageKind::Question, kCenik, what + kVolba, MB_YESNOCANCEL | MB_ICONQUESTION});
    // Any answer but Yes or No counts as a cancel. The message is shown here, so callers just
    // return when they get no value.
    if (answer != IDYES && answer != IDNO) {
        error(QStringLiteral("Operace byla přerušena uživatelem"));
        return std::nullopt;
    }
    // With skladKarty even Yes starts from the current card, so the run stays within one warehouse
    // although the navigator may stand at its root. Both ways need a current card and end silently
    // without one.
    if (answer == IDNO || skladKarty) {
        if (!cenik.Active() || cenik.IsEmpty())
            return std::nullopt;
        // For the card 00001 / A10, No gives the pair as it is, and Yes with skladKarty gives
        // 00001 with an empty item.
        TVyberKaret karty{field(cenik, "Sklad"), field(cenik, "PolozkaSkladu")};
        if (answer == IDYES)
            karty.PolozkaSkladu.clear(); // the whole warehouse of the current card
        return karty;
    }
    return TVyberKaret{form.Navigator().Selected(), QString()};
}

// The reason is taken by reference. Callers run the rule in the first argument and pass the same
// string as the second, so the text the rule wrote is seen here whatever the order of evaluation.
void reportChange(bool done, const QString &reason)
{
    if (done)
        info(QStringLiteral("Změna ceníku proběhla úspěšně"));
    else
        error(QStringLiteral("Nastala chyba při změnách v ceníku. Opakujte přepočet později.\n") + reason);
}

// Gives 0 when the parameters table is closed or has no such field, so the margin dialog still
// opens with usable numbers.
double sklPar(TdmS &dm, const QString &name)
{
    const TField *f = dm.taSklPar->Active() ? dm.taSklPar->FindField(name) : nullptr;
    return f ? f->AsFloat() : 0;
}

// The margins of the stock parameters are only the starting values of the dialog; what the user
// confirms goes into this run and is not written back here.
void prepocetProdejnichCen(TfmSCenik &form)
{
    TdmS &dm = form.dmS();
    TMarzeVolby marze;
    marze.Marze = sklPar(dm, QStringLiteral("Marze"));
    for (int n = 0; n < 4; ++n)
        marze.MarzeD[n] = sklPar(dm, QStringLiteral("MarzeD%1").arg(n + 1));
    if (AskMarze(QStringLiteral("Vyberte marže pro přepočet ceníku"), marze) != mrOk) {
        error(QStringLiteral("Operace byla přerušena uživatelem"));
        return;
    }
    TVyberKaret karty{form.Navigator().Selected(), QString()};
    // The selection starts as the navigator's warehouse and is narrowed to the current card unless
    // all records were asked for.
    if (!marze.VsechnyZaznamy) {
        TFTable &cenik = *dm.taCenik;
        if (!cenik.Active() || cenik.IsEmpty())
            return;
        karty = {field(cenik, "Sklad"), field(cenik, "PolozkaSkladu")};
    }
    TZmenaMarzi zmena;
    zmena.Pricist = marze.Aktualizovat;
    zmena.Marze = marze.Marze;
    for (int n = 0; n < 4; ++n)
        zmena.MarzeD[n] = marze.MarzeD[n];
    QString reason;
    reportChange(PrepocetProdejnichCen(dm, karty, zmena, reason), reason);
}

void prepocetSkladoveCeny(TfmSCenik &form)
{
    // False lets Yes follow the navigator, so at its root the recalculation covers every
    // warehouse.
    const auto karty = chooseCards(form, QStringLiteral("Přepočet průměrné skladové ceny.\n"), false);
    if (!karty)
        return;
    QString reason;
    reportChange(PrepocetSkladoveCeny(form.dmS(), *karty, TPrepocetBeh::Prikaz, reason), reason);
}

void naplnSkladovouCenu(TfmSCenik &form)
{
    const auto karty = chooseCards(form, QStringLiteral("Naplnění skladové ceny aktuální nákupní cenou.\n"), false);
    if (!karty)
        return;
    QString reason;
    reportChange(NaplnSkladovouCenu(form.dmS(), *karty, reason), reason);
}

void prepocetStavu(TfmSCenik &form)
{
    // True ties Yes to the warehouse of the current card, unlike the two price commands above.
    const auto karty = chooseCards(form, QStringLiteral("Přepočet stavu skladu.\n"), true);
    if (!karty)
        return;
    QString reason;
    reportChange(PrepocetStavuSkladu(form.dmS(), *karty, reason), reason);
}

// Takes the first two parts of each marked key as warehouse and item, so it depends on the key of
// taCenik beginning with those two fields. A key with fewer parts is skipped.
QList<QPair<QString, QString>> markedCards(TfmSCenik &form)
{
    QList<QPair<QString, QString>> karty;
    QStringList marked;
    GetMarkedKeyTexts(*form.dmS().taCenik, marked);
    for (const QString &key : marked) {
        const QStringList values = SplitRecordKeyText(key);
        if (values.size() >= 2)
            karty << qMakePair(values.at(0), values.at(1));
    }
    return karty;
}

// The marked cards, else every card of the list as shown.
QList<QPair<QString, QString>> chosenCards(TfmSCenik &form)
{
    TdmS &dm = form.dmS();
    QList<QPair<QString, QString>> karty = markedCards(form);
    if (!karty.isEmpty())
        return karty;
    const QString sklad = form.Navigator().Selected();
    TQuery q(dm.dbS());
    // The WHERE clause and its parameter go together: at the navigator's root the text has no
    // :Sklad, so the binding below is under the same condition.
    q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu FROM %1%2")
                 .arg(GetSqlTableName(*dm.taCenik), sklad.isEmpty() ? QString() : QStringLiteral(" WHERE Sklad = :Sklad")));
    if (!sklad.isEmpty())
        q.ParamByName(QStringLiteral("Sklad")) = sklad;
    q.Open();
    for (; !q.Eof(); q.Next())
        karty << qMakePair(q.Fields(0)->AsString(), q.Fields(1)->AsString());
    return karty;
}

void zmenaSazbyDPH(TfmSCenik &form)
{
    // The number offered in the dialog, which then holds the user's entry.
    int sazba = 19;
    if (AskValueInteger(kCenik, mbOK | mbCancel, mbOK, mbCancel, QStringLiteral("Zadejte novou sazbu DPH v procentech (19)"),
                        sazba) != mrOk) {
        info(QStringLiteral("Změna sazby DPH byla přerušena uživatelem"));
        return;
    }
    // Asked after the entry so that the question can quote the new rate. The cards are gathered
    // only after a Yes.
    if (Messages().Show({MessageKind::Question, kCenik,
                         QStringLiteral("Chcete změnit sazbu DPH u vybraných položek na sazbu %1 %").arg(sazba),
                         MB_YESNO | MB_ICONQUESTION}) != IDYES)
        return;
    QString reason;
    if (ZmenaSazbyDPH(form.dmS(), chosenCards(form), sazba, reason))
        info(QStringLiteral("Změna sazby DPH byla provedena"));
    else
        error(QStringLiteral("Změna sazby DPH se nezdařila.\n") + reason);
}

void kopieCeniku(TfmSCenik &form)
{
    TdmS &dm = form.dmS();
    // The navigator's warehouse is the target of the copy. At the root there is no target, and the
    // command ends without a message.
    const QString cil = form.Navigator().Selected();
    if (cil.isEmpty())
        return;
    QVariantList row;
    // The query leaves out the target, so a warehouse cannot be chosen as its own source. An empty
    // row is treated as no choice, which also protects the read of row.at(0) below.
    if (!SelectQueryRecord(QStringLiteral("Vyberte zdrojový sklad"), *dm.dbS(),
                           QStringLiteral("SELECT Sklad, Nazev FROM %1 WHERE Sklad <> :Cil").arg(GetSqlTableName(*dm.taSklady)),
                           {{QStringLiteral("Cil"), cil}}, {dm.taSklady}, false, row) ||
        row.isEmpty()) {
        info(QStringLiteral("Nebyl vybrán zdrojový sklad.\r\nOperace byla přerušena."));
        return;
    }
    int copied = 0;
    QString reason;
    if (!KopieCeniku(dm, row.at(0).toString(), cil, copied, reason)) {
        error(QStringLiteral("Kopie ceníku se nezdařila, ceník zůstal beze změny.\n") + reason);
        return;
    }
    dm.taCenik->First();
    info(QStringLiteral("Kopie ceníku byla provedena"));
}

void naplneniUctu(TfmSCenik &form)
{
    TdmS &dm = form.dmS();
    if (!dm.taCenik->Active() || dm.taCenik->IsEmpty())
        return;
    // Used only for the wording of the question; chosenCards makes the same choice between marked
    // and listed cards by itself.
    const bool marked = !markedCards(form).isEmpty();
    // Built before the question, so the count the user confirms is that of the very list handed to
    // NaplneniUctu later.
    const QList<QPair<QString, QString>> karty = chosenCards(form);
    const QString otazka = marked ? QStringLiteral("Změna účtu bude provedena u F8 označených (%1) položek")
                                  : QStringLiteral("Změna účtu bude provedena u filtrem vybraných (%1) položek");
    const QString zruseno = QStringLiteral("Operace byla zrušena uživatelem");
    if (Messages().Show({MessageKind::Question, kCenik, otazka.arg(karty.size()), MB_YESNO | MB_ICONQUESTION}) !=
        IDYES) {
        info(zruseno);
        return;
    }
    QString ucet;
    if (AskValueString(kCenik, mbOK | mbCancel, mbOK, mbCancel, QStringLiteral("Zadejte účet"), ucet) != mrOk) {
        info(zruseno);
        return;
    }
    // Trimmed before the tests, so an entry of spaces alone counts as no account.
    ucet = ucet.trimmed();
    // An account that was entered must be one that can be posted to. An empty one skips this
    // check, because it means clearing the account on the cards, and needs a confirmation of its
    // own below.
    if (!ucet.isEmpty() && !UcetKartyLzeUctovat(dm, ucet)) {
        error(QStringLiteral("Na zadaný účet(%1) nelze účtovat. Změňte účet.").arg(ucet));
        return;
    }
    if (ucet.isEmpty() &&
        Messages().Show({MessageKind::Question, kCenik,
                         QStringLiteral("Není zadaný účet, chcete vyprázdnit účet u vybraných položek"),
                         MB_YESNO | MB_ICONQUESTION}) != IDYES) {
        info(zruseno);
        return;
    }
    QString reason;
    if (NaplneniUctu(dm, karty, ucet, reason))
        info(QStringLiteral("Změna účtu byla provedena."));
    else
        error(QStringLiteral("Změna účtu sklončila s chybou: \r\n%1").arg(reason));
}

// The object name is what UpdatePriceListCommands searches for, so a name changed in one place has
// to be changed in the other. The action is returned so that the caller can add a status tip.
QAction *command(TfmSCenik &form, const char *name, const QString &caption, std::function<void()> run)
{
    QAction *action = form.AddFunction(caption, std::move(run));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// False also when the parameters table is closed or lacks the field; the window then offers
// miNaplnSklNak and hides miPrepoctiSKLCenu.
bool oceneniSkladu(TdmS &dm)
{
    const TField *f = dm.taSklPar->Active() ? dm.taSklPar->FindField(QStringLiteral("OceneniSkladu")) : nullptr;
    return f && f->AsBoolean();
}

} // namespace

// The handlers keep a reference to the form, so the actions must not outlive it.
void AddPriceListCommands(TfmSCenik &form)
{
    command(form, "miPrepocetPC", QStringLiteral("Přepočet prodejních cen"), [&form] { prepocetProdejnichCen(form); });
    command(form, "miPrepoctiSKLCenu", QStringLiteral("Přepočet skladové ceny"), [&form] { prepocetSkladoveCeny(form); });
    command(form, "ZmenaSazbyDPH", QStringLiteral("Změna sazby DPH"), [&form] { zmenaSazbyDPH(form); })
        ->setStatusTip(QStringLiteral("Změna sazby DPH u vybraných položek"));
    command(form, "miNaplnSklNak", QStringLiteral("Naplnit skladovou cenu cenou nákupní"),
            [&form] { naplnSkladovouCenu(form); });
    command(form, "miPrepStavuSkl", QStringLiteral("Přepočet stavu skladu"), [&form] { prepocetStavu(form); });
    command(form, "miKopieCeniku", QStringLiteral("Kopie ceníku"), [&form] { kopieCeniku(form); });
    command(form, "miFillUcty", QStringLiteral("Hromadné naplnění účtů"), [&form] { naplneniUctu(form); })
        ->setStatusTip(QStringLiteral("Podle obsahu mřížky naplní účet u karet"));
}

void UpdatePriceListCommands(TfmSCenik &form)
{
    // This flag shows exactly one of miPrepoctiSKLCenu and miNaplnSklNak, never both.
    const bool oceneni = oceneniSkladu(form.dmS());
    const auto set = [&form](const char *name, bool visible, bool enabled) {
        // A name without an action is passed over.
        if (QAction *action = form.findChild<QAction *>(QLatin1String(name))) {
            action->setVisible(visible);
            action->setEnabled(enabled);
        }
    };
    set("miPrepoctiSKLCenu", oceneni, true);
    set("miNaplnSklNak", !oceneni, true);
    set("miKopieCeniku", true, !form.Navigator().Selected().isEmpty());
    // Any method other than A leaves miFillUcty visible but disabled.
    QString metoda;
    GetMetodaSkladu(form.dmS(), metoda);
    set("miFillUcty", true, metoda == u"A");
}
