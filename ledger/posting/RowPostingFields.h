#pragma once

class TDataSet;
struct TPostingLineData;

// The journal line's texts and links a document row carries under the same field names: posting date,
// settled document, symbol, pairing sign, text, kind, direction, partner and the cost-centre codes.
void CopyRowPostingFields(const TDataSet &row, TPostingLineData &line);
