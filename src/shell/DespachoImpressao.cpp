/*
 * Builds the table that turns a result code of the report wizard into the call that prints its
 * report. Each slot holds a small function that takes the request and passes on only the parts its
 * report needs. Codes 9, 13, 16 and 17 are left without a slot, so Slot answers null for them, as
 * it does for 0 and for numbers outside the table.
 */
#include "shell/DespachoImpressao.h"

#include "delivery/FRelatoRecibo.h"
#include "reports/FImprComprovante.h"
#include "reports/FRelatoBenefPorCodigo2010.h"
#include "reports/FRelatoGerencial.h"
#include "reports/FRelatoResumo.h"
#include "reports/FRelatoTotalMensalCodigo2010.h"
#include "reports/RelatoDeclaracaoDed.h"
#include "reports/RelatoListBenef2010.h"
#include "reports/gui/FAssistRelatorios.h"

int CodigoVisualizacao(int tipo)
{
    return ResultadoRelatorio(tipo, true);
}

TDespachoImpressao TabelaImpressao()
{
    TDespachoImpressao t;
    auto &e = t.executa;
    // The declaration reports print their print codes in the preview too, as
    // their view codes do: no choice of the wizard silently does nothing.
    e[5] = e[6] = [](const TPedidoImpressao &p) { ImprimeListBenef(p.declaracao, p.catalogo, true); };
    // The complete declaration keeps the apostrophes of the names it prints
    // (report kind 1).
    e[10] = e[11] = [](const TPedidoImpressao &p) { ImprimeDeclaracaoDed(p.declaracao, p.catalogo, true, 1); };
    // Codes 1 to 4 run one report; its last argument, false here and true for 3 and 4, is what
    // separates the two pairs.
    e[1] = e[2] = [](const TPedidoImpressao &p) { ImprimeBenefPorCodigo(p.declaracao, p.catalogo, true, false); };
    e[3] = e[4] = [](const TPedidoImpressao &p) { ImprimeBenefPorCodigo(p.declaracao, p.catalogo, true, true); };
    e[7] = [](const TPedidoImpressao &p) { ImprimeGerencial(p.catalogo, true); };
    e[8] = [](const TPedidoImpressao &p) { ImprimeGerencial(p.catalogo, false); };
    e[12] = [](const TPedidoImpressao &p) { ImprimeRecibo(p.nomes, false, QString()); };
    e[20] = e[21] = [](const TPedidoImpressao &p) { ImprimeTotalMensalCodigo(p.declaracao, p.catalogo, true); };
    // Codes 7 and 8 run the same report, but only 7 has the open declaration closed before the
    // run.
    t.fechaDeclaracao[7] = true;
    // Codes 14 and 15 pass no beneficiary number, while 18 and 19 pass the one chosen in the
    // wizard.
    e[14] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, QString(), true); };
    e[15] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, QString(), false); };
    e[18] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, p.beneficiario, true); };
    e[19] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, p.beneficiario, false); };
    e[22] = e[23] = [](const TPedidoImpressao &p) { ImprimeResumo(p.declaracao, p.catalogo, true); };
    return t;
}
