#pragma once
// The generated declaration of the item benchmarks: N beneficiaries of one
// revenue code, one item each, stored as the program stores a bulk of items,
// through the import's load (CargaImportacao.h).
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <memory>

#include "CargaImportacao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorv.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace bench {

inline QString Cpf(int i) { return QString::number(100000000 + i); }

// A beneficiary's name for each number: digits are not allowed in names, so
// the number in syllables ("BENEFICIARIO BABABABA", ...).
inline QString NomeSemDigitos(int i)
{
    static const char *const silabas[20] = {"BA", "BE", "BI", "BO", "BU", "DA", "DE", "DI", "DO", "DU",
                                            "LA", "LE", "LI", "LO", "LU", "MA", "ME", "MI", "MO", "MU"};
    QString nome = QStringLiteral("BENEFICIARIO ");
    for (int k = i, d = 0; d < 4; ++d, k /= 20)
        nome += QLatin1String(silabas[k % 20]);
    return nome;
}

// One beneficiary's item: income every month, official pension, withheld tax.
inline void Gera(TZorvItem &item, int i)
{
    item.Limpa();
    item.Beneficiario().AtribuiNiSemDV(Cpf(i));
    item.Beneficiario().Nome().AtribuiNome(QStringLiteral("BENEFICIARIO %1").arg(i));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    for (quint8 p = 1; p <= 13; ++p) {
        item.Tributaveis().Rendimento(p)->SetValor(Money(350000000) + i * 100 + p);
        item.Tributaveis().PrevidenciaOficial(p)->SetValor(Money(38500000) + p);
        item.Tributaveis().ImpostoRetido(p)->SetValor(Money(12345600) + i);
    }
}

// The declaring company's 2014 declaration, its revenue codes read from the
// reference database.
inline std::unique_ptr<TZorv> NovaDeclaracao()
{
    FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2014"), false, QStringLiteral("J"), quint8(8));
    };
    auto declaracao = std::make_unique<TZorv>();
    declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456780001"));
    declaracao->ValidaESetAnoCalendario(QStringLiteral("2014"));
    declaracao->SetChaveDeclaracao(QStringLiteral("1"));
    declaracao->GetResumo()->Zera();
    declaracao->GetResumoDeclaracao()->Zera();
    return declaracao;
}

// The declaring company's 2013 declaration, ready to be catalogued (for 2014
// the catalogue asks for the special situation): name, legal nature 0 and the
// 2013 revenue codes.
inline std::unique_ptr<TZorv> DeclaracaoDeProva2013()
{
    auto declaracao = NovaDeclaracao();
    FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2013"), false, QStringLiteral("J"), quint8(8));
    };
    declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
    declaracao->GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA DO BANCO DE PROVA"));
    declaracao->SelecionaNaturezas();
    declaracao->SetCodigoNatureza(0);
    return declaracao;
}

// Stores N generated items through the import's load into the
// declaration's file (made from the template when it is not there yet). With
// `nomesSemDigitos` each beneficiary gets a name without digits (the reports
// normalise names). Answers 0, or the program's exit code for the failure
// (said on stderr).
inline int GravaItens(TZorv *declaracao, int n, bool nomesSemDigitos = false)
{
    const QString falha = cargaimportacao::Carrega(*declaracao, n, [&](TZorvItem &item, int i) {
        Gera(item, i);
        if (nomesSemDigitos)
            item.Beneficiario().Nome().AtribuiNome(NomeSemDigitos(i));
    });
    if (falha.isEmpty())
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(falha));
    return FalhaBancoDeclaracao ? 3 : 4;
}

// A declaration of n beneficiaries written and named in the program folder's
// catalogue, as the program leaves one; `arquivo` gets its file's path.
// Returns 0, or the exit code of the failure.
inline int GravaDeclaracaoCatalogada(int n, QString &arquivo)
{
    auto declaracao = NovaDeclaracao();
    if (const int r = GravaItens(declaracao.get(), n))
        return r;
    arquivo = TColecao::BancoDeclaracao()->databaseName();
    declaracao->GetContribuinte()->Nome().AtribuiNome(QStringLiteral("EMPRESA DE TESTE LTDA"));
    declaracao->SetArquivo(QFileInfo(arquivo).fileName());
    TColecaoZorv catalogo;
    catalogo.GravaBancoComum(*declaracao);
    return 0;
}

} // namespace bench

