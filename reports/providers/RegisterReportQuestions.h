#pragma once

// Fills the providers' questions with the dialogs and windows that ask them.
void RegisterReportQuestions();
