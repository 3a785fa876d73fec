#pragma once

struct TrppInfo;

// The companies and the tax forms each of them keeps (report type 1100): the companies are the report's
// data ("Firmy"), each company's known forms its detail ("Tiskopisy", linked by ID), the later tax years
// first. With the range of the current record only the open company is listed, with its designation;
// otherwise every company of the station's list. A company whose forms cannot be read keeps its row, with
// the error shown; the next company follows.
bool PrepareTiskopisyList(TrppInfo &info);
