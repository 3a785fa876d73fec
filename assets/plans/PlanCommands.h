#pragma once

#include "assets/plans/PlanGeneration.h"

#include <functional>
#include <optional>

class TdmJ;

// The commands of the asset card and the leased-asset window that make the plans of their current row:
// the questions, the offer to store a row being edited, the generation and its closing notice, all through
// the message service under the window's caption.

// The card asks the start and the years of an accounting plan by equal parts in its own dialogs (caption
// kZadejteCaption, the prompts below), proposed as given; no value cancels the command.
using TAskUcOdpisyZacatek = std::function<std::optional<TUcOdpisyZacatek>(const TUcOdpisyZacatek &navrh)>;
extern const QString kZadejteCaption;
extern const QString kDatumZahajeniPrompt;
extern const QString kPocetLetPrompt;

// Each answers whether the rows were rewritten.
bool GenDanOdpisyCommand(TdmJ &dm);
bool GenUcOdpisyCommand(TdmJ &dm, const TAskUcOdpisyZacatek &ask);
bool GenDanNakladyCommand(TdmJ &dm);
