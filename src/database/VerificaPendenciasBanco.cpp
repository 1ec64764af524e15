#include "database/VerificaPendenciasBanco.h"

#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "database/LeituraItens.h"
#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"

namespace {

QString Texto(const fb::Statement &s, const QString &coluna)
{
    return s.field(coluna).asString().trimmed();
}

// The columns of the item table that a process walk row carries.
void CarregaItemDaLinha(TZorvItem &item, fb::Statement &linha)
{
    static const char *const sufixos[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                          "AGO", "SET", "OUT", "NOV", "DEZ", "13"};
    item.SetChave(Texto(linha, QStringLiteral("ZORV_ITEM_DK")));
    TBeneficiarioZorv &b = item.Beneficiario();
    b.SetTipo(Texto(linha, QStringLiteral("E_IN_PF_PJ")) == QLatin1String("1") ? TipoNiCpf : TipoNiCnpj);
    b.AtribuiNiSemDV(Texto(linha, QStringLiteral("E_NR_PF_PJ")));
    b.Nome().AtribuiNome(Texto(linha, QStringLiteral("NM_NM_EMPR")));
    item.CodigoRetencao().SetCodigo(Texto(linha, QStringLiteral("TRIB_TRIBU")));
    TRendimentosTributaveis &t = item.Tributaveis();
    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p) {
        const QString s = QString::fromLatin1(sufixos[p - 1]);
        t.Rendimento(p)->SetValor(linha.field(QStringLiteral("VL_RENDIME_") + s).asMoney());
        t.Deducoes(p)->SetValor(linha.field(QStringLiteral("VL_DEDUCAO_") + s).asMoney());
        t.PrevidenciaOficial(p)->SetValor(linha.field(QStringLiteral("VL_DEDUCAO_PO_") + s).asMoney());
        t.PrevidenciaPrivada(p)->SetValor(linha.field(QStringLiteral("VL_DEDUCAO_PP_") + s).asMoney());
        t.Dependentes(p)->SetValor(linha.field(QStringLiteral("VL_DEDUCAO_DP_") + s).asMoney());
        t.PensaoAlimenticia(p)->SetValor(linha.field(QStringLiteral("VL_DEDUCAO_PA_") + s).asMoney());
        t.ImpostoRetido(p)->SetValor(linha.field(QStringLiteral("VL_RETIDO_") + s).asMoney());
        t.MolestiaGrave(p)->SetValor(linha.field(QStringLiteral("VL_MOLESTIA_") + s).asMoney());
    }
    item.InMolestia().SetTexto(Texto(linha, QStringLiteral("IN_MOLESTIA")));
    const fb::Value laudo = linha.field(QStringLiteral("DATA_LAUDO"));
    item.DataLaudo().SetTexto(laudo.isNull() ? QString() : laudo.asDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The rows of ZORV_ITENS_PROC_VP, one item (or one source without items) each.
class TLinhasProcessoBanco : public ILinhasProcesso {
public:
    explicit TLinhasProcessoBanco(TZorv &declaracao) : colecao_(TColecaoAnexo::CreateProcessos(&declaracao)) {}

    bool Proxima() override
    {
        fb::Statement *c = colecao_ ? colecao_->ConsultaProcessos.get() : nullptr;
        if (!c)
            return false;
        if (!aberta_) {
            aberta_ = true;
            if (!colecao_->AbrirConsulta(c))
                return false;
            return !c->eof();
        }
        return c->next();
    }
    QString FonteDk() const override { return Texto(*linha(), QStringLiteral("FONTE_DK")); }
    QString ItemDk() const override { return Texto(*linha(), QStringLiteral("ZORV_ITEM_DK")); }
    bool AdvogadoEhFundo() const override { return linha()->field(QStringLiteral("ADVOGADO_EH_FUNDO")).asInt() == 1; }
    QString TipoProcesso() const override { return Texto(*linha(), QStringLiteral("TIPO_PROCESSO")); }
    void CarregaFonte(TAnexoFC &anexo) override
    {
        anexo.Limpa();
        colecao_->CarregaDeConsulta(anexo, linha());
    }
    void CarregaItem(TZorvItem &item) override
    {
        if (CarregaItemProcesso())
            CarregaItemProcesso()(item, *linha());
        else
            CarregaItemDaLinha(item, *linha());
    }

private:
    fb::Statement *linha() const { return colecao_->ConsultaProcessos.get(); }

    std::unique_ptr<TColecaoAnexo> colecao_;
    bool aberta_ = false;
};

// The declarant's own items (the collection's default order); one item
// object serves every row.
class TLeitorItensBanco : public TVerificacaoColecoes::ILeitorItens {
public:
    explicit TLeitorItensBanco(TZorv *declaracao) : item_(declaracao, declaracao), leitura_(declaracao, declaracao, 0) {}
    bool Primeiro() override { return leitura_.Primeiro(item_); }
    bool Proximo() override { return leitura_.Proximo(item_); }
    void Verifica(TErros *erros) override { item_.Verifica(*erros); }

private:
    TZorvItem item_;
    TLeituraItens leitura_;
};

// The items of a fund, club or process attachment.
class TCursorItensBanco : public ICursorItens {
public:
    explicit TCursorItensBanco(TAnexoFC &anexo) : leitura_(anexo.Declaracao(), &anexo, 0) {}
    bool Proximo(TZorvItem &item) override
    {
        if (!primeiro_)
            return leitura_.Proximo(item);
        primeiro_ = false;
        return leitura_.Primeiro(item);
    }

private:
    TLeituraItens leitura_;
    bool primeiro_ = true;
};

// The fund-or-club sources of the declaration, in CNPJ order, through a
// paying-source collection of their own (the declaration's lists every source).
class TLeitorFundosBanco : public TVerificacaoColecoes::ILeitorFundos {
public:
    explicit TLeitorFundosBanco(TZorv *declaracao) : colecao_(std::make_unique<TColecaoAnexo>(declaracao, AnexoFundoClube))
    {
        if (FalhaBancoDeclaracao || FalhaBancoComum)
            colecao_.reset();
        else
            colecao_->ListaFontesTipo(AnexoFundoClube);
    }
    bool Proximo(TAnexoFC &anexo) override
    {
        if (!colecao_)
            return false;
        if (primeiro_) {
            primeiro_ = false;
            // An empty list leaves Inicio and Fim set; otherwise Fim only
            // once the step past the last source was taken.
            colecao_->CarregaPrimeiro(&anexo);
            return !colecao_->Fim;
        }
        if (colecao_->Fim)
            return false;
        colecao_->CarregaProximo(&anexo);
        return !colecao_->Fim;
    }

private:
    std::unique_ptr<TColecaoAnexo> colecao_;
    bool primeiro_ = true;
};

} // namespace

std::function<void(TZorvItem &, fb::Statement &)> &CarregaItemProcesso()
{
    static std::function<void(TZorvItem &, fb::Statement &)> carrega;
    return carrega;
}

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
    v.LinhasProcesso = [](TZorv &declaracao) -> std::unique_ptr<ILinhasProcesso> {
        return std::make_unique<TLinhasProcessoBanco>(declaracao);
    };
    v.ItensAnexo = [](TAnexoFC &anexo) -> std::unique_ptr<ICursorItens> {
        if (!anexo.Declaracao() || anexo.GetChaveFonte().isEmpty())
            return nullptr;
        return std::make_unique<TCursorItensBanco>(anexo);
    };

    TVerificacaoColecoes &c = VerificacaoColecoes();
    c.AbreItens = [](TZorv *declaracao) -> std::unique_ptr<TVerificacaoColecoes::ILeitorItens> {
        return std::make_unique<TLeitorItensBanco>(declaracao);
    };
    c.AbreFundos = [](TZorv *declaracao) -> std::unique_ptr<TVerificacaoColecoes::ILeitorFundos> {
        return std::make_unique<TLeitorFundosBanco>(declaracao);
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
