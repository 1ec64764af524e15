#pragma once
// Connects the attachments and the pending-error check of the model to the
// paying-source and revenue-code collections of the declaration file.

#include <functional>

class TZorvItem;
namespace fb {
class Statement;
}

// Loads a process walk row (columns of the item table) into an item: the
// item collection installs its loader; without one the row's own columns
// are read (key, beneficiary, revenue code, taxable grid, illness data).
std::function<void(TZorvItem &item, fb::Statement &linha)> &CarregaItemProcesso();

// Installs the attachment access of the paying-source collection and the
// readers the check uses (revenue codes of a source, health-plan operators,
// funds by CNPJ root, the rows of the process walk), the sequential readers
// of the declarant's items, of the funds and of an attachment's items, and
// the readers of the declaration's other sections (the counts of sources,
// accumulated income, operators and beneficiaries abroad; the accumulated
// income items; the health-plan operators, holders and dependants; the
// beneficiaries abroad with their payments). Also run whenever this unit is
// part of the program.
void InstalaAcessoVerificacao();
