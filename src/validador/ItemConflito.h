#pragma once
// The three items of the duplicate-item question: the item the declaration
// already holds (read back with every value in the import's own transaction,
// so that what the run wrote before is seen), the item read from the file
// (the run state's current item) and their sum, which the question shows as
// the third choice.
#include <QtGlobal>

class TDataAccess;
class TZorvItem;

// Loads the stored item of key `chave` (its monthly, court-suspended and
// exempt values, beneficiary, revenue code and illness data) into `item`;
// false when no such item is stored or the read failed (the item is then
// left cleared).
bool CarregaItemGuardado(TDataAccess &dados, int chave, TZorvItem &item);

// consolidado := atual + importado, period by period (1 to 13), for the
// taxable, suspended, compensation and exempt columns, and the three annual
// exempt amounts; a negative cell counts as 0. The deduction totals of the
// taxable and suspended groups are the sums of their four detailed columns.
// Beneficiary and revenue code are the current item's.
void ConsolidaItens(TZorvItem &atual, TZorvItem &importado, TZorvItem &consolidado);
