#pragma once

#include "ledger/PostingService.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TDatabase;
class TPostingEngine;
struct TPostingSettings;

// The fields of a document item (a cash-voucher item, an internal-document item or a bank statement
// line) that its posting reads, and those of its header.
struct TPostingItem
{
    QString DoklRada, DoklCislo;
    int Klic = 0;
    QString Text, Firma, Poznamka, DokladS, TypDokladuS, DoklSRada, DoklSCislo, VarSym, ParZnak, Druh, UcetMD, UcetD,
        Sloupec, SmerPlatby, Stredisko, Vykon, Zakazka, TypDPH;
    double CastkaVlastni = 0;
    QDate DatumDPH, KdyUcPripad;
    bool ZpracovatDPH = false;
    double DPHz = 0, DPHs = 0;
    QString ZpusobUctovani, Uctovano;
    bool ZalohaUct = false; // the item is an advance
    bool EU = false;        // the EU flag of its VAT type (cash items only)
};

struct TPostingItemHeader
{
    QString Doklad;
    QDate KdyVystaveno;
};

enum class TItemAgenda
{
    Pokladna,
    IntDokl,
    Banka // a bank statement line, posted by itself under its statement
};

// A payment whose VAT is posted in lines of its own, an advance with VAT or EU VAT on a payout: its
// plain line without its VAT, then a line for each VAT amount of it that is not 0 (order 1 the standard
// rate, 2 the reduced), added to the first, between the VAT type's accounts and the company's advance
// accounts (an advance received: advance to VAT, paid: VAT to advance) or the type's counter accounts.
std::vector<TPostToDenikArgs> VatSplitPostings(TDatabase &db, const TPostingSettings &settings,
                                               const TPostToDenikArgs &plain, bool zaloha);

// The engine calls that post one item in double-entry books: one plain call, or the base line and its
// VAT lines for an advance with VAT and for EU VAT on a payout (cash items only).
std::vector<TPostToDenikArgs> ItemDenikPostings(TItemAgenda agenda, const TPostingItem &item,
                                                const TPostingItemHeader &header, const TPostingKey &oldKey,
                                                TPostingEngine &engine, bool batch);
// The one call that posts an item in single-entry books; vatToPost turns the item's VAT type and VAT
// sum into the VAT the line carries.
TPostToPenezniDenikArgs ItemPenezniDenikPosting(TItemAgenda agenda, const TPostingItem &item,
                                                const TPostingItemHeader &header, const TPostingKey &oldKey, bool batch,
                                                const std::function<double(const QString &, double)> &vatToPost);

// Posts the item, or removes its posting when its method left "A" during this edit, inside the caller's
// unit of work, which a refused write fails as a whole. old: the item as it was when the edit began (none
// for a new item); editing: the item is being edited or inserted, so its posted flag follows (Uctovano).
// KeepHandPosting: the user's answer, asked before the unit, to keep the lines of an item posted by hand.
// It shows no box: a posting the engine refused throws EPostingRefused, whose message the caller's
// envelope shows once the unit is undone; in a batch it is false (the protocol says why). True also when
// there was nothing to do.
struct TItemPostingCall
{
    TItemAgenda Agenda = TItemAgenda::Pokladna;
    TPostingItem Item;
    TPostingItemHeader Header;
    std::optional<TPostingItem> Old;
    bool Inserting = false;
    bool Editing = false;
    bool Batch = false;
    bool KeepHandPosting = false;
    std::function<double(const QString &, double)> VatToPost; // single entry; none: the VAT sum
};
bool PostItem(TPostingEngine &engine, TItemPostingCall &call);

// The one question of an item whose journal lines were changed by hand (Uctovano "R") and which is to be
// posted again or unposted: asked before the unit its posting runs in, so that no other station waits on
// the box. True when the user keeps the lines made by hand.
bool AskKeepHandPosting(const TPostingEngine &engine, const TItemPostingCall &call);
