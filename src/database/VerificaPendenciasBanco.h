#pragma once
// Connects the attachments and the pending-error check of the model to the
// paying-source and revenue-code collections of the declaration file.

// Installs the attachment access of the paying-source collection and the
// readers the check uses (revenue codes of a source, health-plan operators,
// funds by CNPJ root). Also run whenever this unit is part of the program.
void InstalaAcessoVerificacao();
