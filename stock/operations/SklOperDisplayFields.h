#pragma once

class TdmS;

// The shown texts of a stock operation's header: the name of its kind and of its posting state.
void HookSklOperDisplayFields(TdmS &dm);
