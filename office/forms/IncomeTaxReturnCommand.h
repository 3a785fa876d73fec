#pragma once

// The menu's command of the income-tax return: asks what the return needs (the period of the statement
// or of the cash journal), builds the text and hands it over. Nothing happens without an open company; a
// step that was cancelled or failed only leaves its lines out.
void GenerateIncomeTaxReturn();
