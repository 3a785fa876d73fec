#pragma once

class TDataSet;

// The states in which a dataset's record is being changed by the user.

// Edit or insert.
bool IsEditing(const TDataSet &dataSet);
// Edit, insert, or a search key being typed.
bool IsChanging(const TDataSet &dataSet);
