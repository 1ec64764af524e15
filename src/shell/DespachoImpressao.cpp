#include "shell/DespachoImpressao.h"

#include "reports/FImprComprovante.h"
#include "reports/FRelatoResumo.h"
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
    //
    // Totals by revenue code: e[1] = e[2] = synthetic, e[3] = e[4] = analytic
    //   (ImprimeBenefPorCodigo(p.declaracao, p.catalogo, true, analitico)).
    // Beneficiary list: e[5] = e[6] (ImprimeListBenef(p.declaracao, p.catalogo, true)).
    // Management report: e[7] (preview; t.fechaDeclaracao[7] = true) and e[8]
    //   (print): ImprimeGerencial(p.catalogo, visualizar).
    // Complete declaration: e[10] = e[11] (ImprimeDeclaracaoDed(p.declaracao, p.catalogo, true)).
    // Receipts: e[12] (ImprimeRecibo(p.nomes, false, QString())).
    // Monthly totals: e[20] = e[21] (ImprimeTotalMensalCodigo(p.declaracao, p.catalogo, true)).
    t.fechaDeclaracao[7] = true;
    e[14] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, QString(), true); };
    e[15] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, QString(), false); };
    e[18] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, p.beneficiario, true); };
    e[19] = [](const TPedidoImpressao &p) { ImprimeComprovantes(p.declaracao, p.beneficiario, false); };
    e[22] = e[23] = [](const TPedidoImpressao &p) { ImprimeResumo(p.declaracao, p.catalogo, true); };
    return t;
}
