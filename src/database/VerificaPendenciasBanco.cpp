#include "database/VerificaPendenciasBanco.h"

#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"

void InstalaAcessoVerificacao()
{
    TExtensaoAnexoFC &e = TColecaoAnexo::ExtensaoAnexoFC();
    e.TipoAnexo = [](const TZorvAnexo &a) -> qint16 {
        const auto *fc = dynamic_cast<const TAnexoFC *>(&a);
        return fc ? fc->TipoAnexo() : static_cast<qint16>(a.GetContribuinte()->CodigoTipo());
    };
    e.SetTipoAnexo = [](TZorvAnexo &a, qint16 tipo) {
        if (auto *fc = dynamic_cast<TAnexoFC *>(&a))
            fc->SetTipoAnexo(tipo);
    };
    e.Advogado = [](TZorvAnexo &a) -> TContribuinte * {
        auto *fc = dynamic_cast<TAnexoFC *>(&a);
        return fc ? fc->Advogado() : nullptr;
    };
    e.Declaracao = [](const TZorvAnexo &a) -> TZorv * {
        const auto *fc = dynamic_cast<const TAnexoFC *>(&a);
        return fc ? fc->Declaracao() : nullptr;
    };

    TAcessoVerificacao &v = AcessoVerificacao();
    v.BuscaCodigoRetencao = [](TZorvAnexo *fonte, TCodigoRetencao &codigo) {
        TColecaoCodigoRetencao *colecao = fonte ? fonte->GetColecaoCodigoRetencao() : nullptr;
        return colecao && colecao->BuscaCodigo(codigo);
    };
    v.OperadoraExiste = [](TZorv &declaracao, const QString &cnpj) {
        TColecaoAnexo *colecao = declaracao.GetColecaoAnexo();
        return colecao && colecao->OperadoraExiste(cnpj);
    };
    v.NomesFundoRaiz = [](TZorv &declaracao, const QString &numero) {
        QString texto = QStringLiteral("SemErro");
        if (TColecaoAnexo *colecao = declaracao.GetColecaoAnexo())
            colecao->NomesFundoRaiz(numero, texto);
        return texto;
    };
}

namespace {

const bool acessoInstalado = [] {
    InstalaAcessoVerificacao();
    return true;
}();

} // namespace
