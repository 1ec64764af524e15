/*
 * Connects the declaration's checks, which see only interfaces and function slots, to the
 * database. Small reader classes wrap the item and source collections, the DAOs and the queries
 * made here, and InstalaAcessoVerificacao puts them in shared tables of functions during static
 * initialisation. A check opens a reader, steps it, and uses its current row only while the step
 * answers true. The queries for sources, accumulated income and health plans run in the
 * declaration's paying-source transaction and are read to the end and closed before they return,
 * so their results can be walked in nested loops.
 */
#include "database/VerificaPendenciasBanco.h"

#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "database/LeituraItens.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRemessa.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtRraDAO.h"
#include "database/qmtValorRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/qmtRra.h"
#include "platform/fb/FbStatement.h"

namespace {

// Trimmed because a CHAR column comes back padded with blanks, which would defeat a comparison
// such as the one with "1" in CarregaItemDaLinha.
QString Texto(const fb::Statement &s, const QString &coluna)
{
    return s.field(coluna).asString().trimmed();
}

// The columns of the item table that a process walk row carries.
void CarregaItemDaLinha(TZorvItem &item, fb::Statement &linha)
{
    // In the order of the periods: the loop below takes entry p - 1, so period 1 reads
    // VL_RENDIME_JAN and period 13 reads VL_RENDIME_13. PeriodoDecimoTerceiro must not go past the
    // 13 entries.
    static const char *const sufixos[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                          "AGO", "SET", "OUT", "NOV", "DEZ", "13"};
    item.SetChave(Texto(linha, QStringLiteral("ZORV_ITEM_DK")));
    TBeneficiarioZorv &b = item.Beneficiario();
    // Only "1" makes a person; any other text, an empty one included, is taken as a company.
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
    // A null date becomes empty text, which also clears what the item held from an earlier row; 5
    // March 2020 becomes 05/03/2020.
    item.DataLaudo().SetTexto(laudo.isNull() ? QString() : laudo.asDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The rows of ZORV_ITENS_PROC_VP, one item (or one source without items) each.
class TLinhasProcessoBanco : public ILinhasProcesso {
public:
    explicit TLinhasProcessoBanco(TZorv &declaracao)
        : declaracao_(declaracao), colecao_(TColecaoAnexo::CreateProcessos(&declaracao)) {}

    bool Proxima() override
    {
        fb::Statement *c = colecao_ ? colecao_->ConsultaProcessos.get() : nullptr;
        if (!c)
            return false;
        // Opening already stands on the first row, so the first call only tests for the end;
        // calling next() as well would skip one row.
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
        // Cleared first so that nothing of the previous row's source stays in an object the caller
        // uses again.
        anexo.Limpa();
        colecao_->CarregaDeConsulta(anexo, linha());
        // Made at the first source and kept for the later ones, because CarregaItem passes it the
        // walk's row and never runs its own item reading. When the declaration database has failed
        // it is dropped, and CarregaItem falls back to the row's plain columns.
        if (!itens_) {
            itens_ = TColecaoZorvItem::CreateLeitura(&declaracao_, &anexo);
            if (FalhaBancoDeclaracao)
                itens_.reset();
        }
    }
    void CarregaItem(TZorvItem &item) override
    {
        // An installed loader goes before both others. The last branch fills only what
        // CarregaItemDaLinha reads, without court-suspended or exempt values.
        if (CarregaItemProcesso())
            CarregaItemProcesso()(item, *linha());
        else if (itens_)
            // The whole item, with its court-suspended and exempt values,
            // as the declarant's own items are checked.
            itens_->CarregaParaVerificacao(item, *linha());
        else
            CarregaItemDaLinha(item, *linha());
    }

private:
    // Dereferenced unchecked by the accessors above, so they may be called only after Proxima has
    // answered true.
    fb::Statement *linha() const { return colecao_->ConsultaProcessos.get(); }

    TZorv &declaracao_;
    std::unique_ptr<TColecaoAnexo> colecao_;
    std::unique_ptr<TColecaoZorvItem> itens_;
    bool aberta_ = false;
};

// The declarant's own items (the collection's default order); one item
// object serves every row.
class TLeitorItensBanco : public TVerificacaoColecoes::ILeitorItens {
public:
    // The declaration is its own paying source here, hence passed both as declaration and as
    // source, to the item and to the reading alike.
    explicit TLeitorItensBanco(TZorv *declaracao) : item_(declaracao, declaracao), leitura_(declaracao, declaracao, 0) {}
    bool Primeiro() override { return leitura_.Primeiro(item_); }
    bool Proximo() override { return leitura_.Proximo(item_); }
    // Checks the item left by the last successful step; erros is dereferenced, so it must not be
    // null.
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
        // TLeituraItens::Proximo steps only from a row the cursor already stands on, so the first
        // call has to go to Primeiro; without this switch an unopened reading would look like a
        // source with no items.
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
        // With either database failed there is no collection, and Proximo then answers false from
        // its first call, as for a declaration without funds.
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
        // The end is kept: with two sources the calls answer true, true, false, and a fourth stops
        // here without stepping the collection again.
        if (colecao_->Fim)
            return false;
        colecao_->CarregaProximo(&anexo);
        return !colecao_->Fim;
    }

private:
    std::unique_ptr<TColecaoAnexo> colecao_;
    bool primeiro_ = true;
};

// A query of the check in the declaration's paying-source transaction.
std::unique_ptr<fb::Statement> Consulta(TZorv *zorv, const QString &sql)
{
    // Sharing this transaction lets the check see the sources as their own collection does,
    // changes not yet committed included.
    fb::Transaction *transacao = TColecao::TransacaoCompartilhada(zorv->TransacaoFontes());
    if (transacao->defaultDatabase() != TColecao::BancoDeclaracao())
        transacao->setDefaultDatabase(TColecao::BancoDeclaracao());
    // Returned unopened, so that the caller can bind its parameters first.
    auto consulta = std::make_unique<fb::Statement>(TColecao::BancoDeclaracao(), transacao);
    consulta->setSql(sql);
    return consulta;
}

int ContaFontes(TZorv *zorv, qint16 tipo)
{
    auto consulta = Consulta(zorv, QStringLiteral("SELECT COUNT(*) FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = :TIPO"));
    consulta->setParam(QStringLiteral("TIPO"), static_cast<int>(tipo));
    consulta->open();
    // COUNT without GROUP BY gives one row even when nothing matches, so a zero normally comes
    // from that row; the test covers a fetch that brings none.
    const int total = consulta->eof() ? 0 : consulta->field(0).asInt();
    consulta->close();
    return total;
}

std::vector<qint32> ChavesRra(TZorv *zorv, quint8 tipo)
{
    // All keys are gathered before returning, so no cursor stays open here while the items are
    // loaded one by one through the DAO.
    std::vector<qint32> chaves;
    auto consulta =
        Consulta(zorv, QStringLiteral("SELECT RRA_ITEM_ID FROM RRA_ITEM WHERE IN_TIPO_RRA = :TIPO ORDER BY RRA_ITEM_ID"));
    // Bound as text, unlike the numeric kind in ContaFontes: 2 goes as "2".
    consulta->setParam(QStringLiteral("TIPO"), QString::number(tipo));
    for (consulta->open(); !consulta->eof(); consulta->next())
        chaves.push_back(consulta->field(0).asInt());
    consulta->close();
    return chaves;
}

// The keys in the paying-source transaction, the items through the
// accumulated-income DAO (on a transaction of its own, opened after the keys
// were read).
class TLeitorRraBanco : public TVerificacaoColecoes::ILeitorRra {
public:
    TLeitorRraBanco(TZorv *declaracao, quint8 tipo) : chaves_(ChavesRra(declaracao, tipo)) {}
    const std::vector<qint32> &Chaves() const override { return chaves_; }
    void Carrega(TqmtRra &item) override { dao_.Carrega(item); }

private:
    // Must stay declared before dao_: members are initialised in this order, and swapping them
    // would create the DAO before the keys are read.
    std::vector<qint32> chaves_;
    TqmtRraDAO dao_;
};

std::vector<TVerificacaoColecoes::TOperadora> Operadoras(TZorv *zorv)
{
    std::vector<TVerificacaoColecoes::TOperadora> operadoras;
    auto consulta = Consulta(zorv, QStringLiteral("SELECT * FROM CONSULT_TODAS_OPERADORAS"));
    // The braces fill TOperadora by position, so the columns must follow the order of its fields.
    // TPO_REGISTRO_ANS is passed on untrimmed, with its blanks.
    for (consulta->open(); !consulta->eof(); consulta->next())
        operadoras.push_back({consulta->field(QStringLiteral("TPO_ID")).asInt(),
                              consulta->field(QStringLiteral("TPO_IN_PF_PJ")).asString().trimmed(),
                              consulta->field(QStringLiteral("TPO_NR_PF_PJ")).asString().trimmed(),
                              consulta->field(QStringLiteral("TPO_REGISTRO_ANS")).asString(),
                              consulta->field(QStringLiteral("NM_NM_EMPR")).asString().trimmed()});
    consulta->close();
    return operadoras;
}

std::vector<TVerificacaoColecoes::TTitular> Titulares(TZorv *zorv, qint32 operadora)
{
    std::vector<TVerificacaoColecoes::TTitular> titulares;
    // The key is the argument of a selectable procedure, so the statement itself needs no WHERE.
    auto consulta = Consulta(zorv, QStringLiteral("SELECT * FROM CONSULT_TITULAR_POR_OPERADORA(:TPT_TPO_ID)"));
    consulta->setParam(QStringLiteral("TPT_TPO_ID"), operadora);
    for (consulta->open(); !consulta->eof(); consulta->next())
        titulares.push_back({consulta->field(QStringLiteral("TPT_ID")).asInt(),
                             consulta->field(QStringLiteral("TPT_IN_PF_PJ")).asString().trimmed(),
                             consulta->field(QStringLiteral("TPT_NR_PF_PJ")).asString().trimmed(),
                             consulta->field(QStringLiteral("NM_NM_EMPR")).asString().trimmed(),
                             consulta->field(QStringLiteral("TPT_VL_PAGO")).asMoney()});
    consulta->close();
    return titulares;
}

std::vector<TVerificacaoColecoes::TDependente> Dependentes(TZorv *zorv, qint32 titular)
{
    std::vector<TVerificacaoColecoes::TDependente> dependentes;
    auto consulta = Consulta(zorv, QStringLiteral("SELECT * FROM CONSULT_DEPENDENTE_POR_TITULAR(:TPD_TPT_ID)"));
    consulta->setParam(QStringLiteral("TPD_TPT_ID"), titular);
    // The three null flags go beside the texts so that a check can tell a column left null from
    // one holding only blanks, which trimming makes empty.
    for (consulta->open(); !consulta->eof(); consulta->next())
        dependentes.push_back({consulta->field(QStringLiteral("TPD_ID")).asInt(),
                               consulta->field(QStringLiteral("TPD_IN_PF_PJ")).isNull(),
                               consulta->field(QStringLiteral("TPD_NR_PF_PJ")).isNull(),
                               consulta->field(QStringLiteral("TPD_DT_NASC")).isNull(),
                               consulta->field(QStringLiteral("TPD_NR_PF_PJ")).asString().trimmed(),
                               consulta->field(QStringLiteral("TPD_DT_NASC")).asString(),
                               consulta->field(QStringLiteral("TPD_NOME")).asString().trimmed(),
                               consulta->field(QStringLiteral("NM_NM_EMPR")).asString().trimmed(),
                               consulta->field(QStringLiteral("TPD_VL_PAGO")).asMoney()});
    consulta->close();
    return dependentes;
}

// The beneficiaries abroad are all listed when the reader is opened, the
// payments of one when asked; each DAO is released (and so commits) as soon
// as its list is read.
class TLeitorRemessasBanco : public TVerificacaoColecoes::ILeitorRemessas {
public:
    TLeitorRemessasBanco()
    {
        TqmtRemessaDAO dao;
        beneficiarios_ = dao.Lista();
    }
    bool Proximo() override
    {
        // The payments point at the beneficiary being left, so they go before atual_ moves on.
        pagamentos_.clear();
        // The pointer goes into a list that is not changed after the constructor, so it stays
        // valid. With two beneficiaries proximo_ runs 0, 1, 2, and the third call gives null and
        // answers false.
        atual_ = proximo_ < beneficiarios_.size() ? beneficiarios_[proximo_++].get() : nullptr;
        return atual_ != nullptr;
    }
    qint32 Id() const override { return Beneficiario().Id(); }
    QString Nome() const override { return Beneficiario().Nome().Nome(); }
    std::vector<TqmtErro> Verifica(IqmtDeclaracao *declaracao) override
    {
        TqmtRemessa &beneficiario = Beneficiario();
        // Set before ValidaTudo, whose rules may read the declaration through the beneficiary.
        beneficiario.SetDeclaracao(declaracao);
        beneficiario.ValidaTudo();
        return beneficiario.Valida() ? std::vector<TqmtErro>() : beneficiario.Erros();
    }
    int CarregaPagamentos() override
    {
        // Emptied first, so that asking twice for the same beneficiary does not list its payments
        // twice.
        pagamentos_.clear();
        TqmtValorRemessaDAO dao;
        dao.ListaObjetos(Beneficiario().Id(), pagamentos_);
        // A payment's rules read its beneficiary (kind, country) and, through
        // it, the declaration: checked alone, every code limited to persons or
        // companies, or to one country, would be refused.
        for (const auto &pagamento : pagamentos_)
            pagamento->SetRemessa(&Beneficiario());
        return static_cast<int>(pagamentos_.size());
    }
    // The index runs from 0 to the count from CarregaPagamentos less one; outside that range at()
    // throws std::out_of_range.
    QString DataPagamento(int i) const override { return pagamentos_.at(static_cast<std::size_t>(i))->Data(); }
    std::vector<TqmtErro> VerificaPagamento(int i) override
    {
        TqmtValorRemessa &pagamento = *pagamentos_.at(static_cast<std::size_t>(i));
        pagamento.ValidaTudo();
        return pagamento.Valida() ? std::vector<TqmtErro>() : pagamento.Erros();
    }

private:
    // Valid only after Proximo has answered true; before the first step and past the last one
    // atual_ is null.
    TqmtRemessa &Beneficiario() const { return *atual_; }

    TqmtRemessaDAO::TLista beneficiarios_;
    std::size_t proximo_ = 0;
    TqmtRemessa *atual_ = nullptr;
    // Declared after beneficiarios_ and so destroyed before it, since each payment holds a pointer
    // to its beneficiary.
    TqmtValorRemessaDAO::TLista pagamentos_;
};

} // namespace

std::function<void(TZorvItem &, fb::Statement &)> &CarregaItemProcesso()
{
    // A static inside the function exists from its first use, so a loader can be assigned in any
    // order of static initialisation. Until then it is empty, which CarregaItem tests before
    // calling it.
    static std::function<void(TZorvItem &, fb::Statement &)> carrega;
    return carrega;
}

void InstalaAcessoVerificacao()
{
    TExtensaoAnexoFC &e = TColecaoAnexo::ExtensaoAnexoFC();
    e.TipoAnexo = [](const TZorvAnexo &a) -> qint16 {
        // An attachment of another class has no kind of its own, so its contributor's type code is
        // answered; the setters below leave such an object untouched.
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
    e.SetPosicao = [](TZorvAnexo &a, int posicao) {
        if (auto *fc = dynamic_cast<TAnexoFC *>(&a))
            fc->SetPosicao(posicao);
    };
    e.Declaracao = [](const TZorvAnexo &a) -> TZorv * {
        const auto *fc = dynamic_cast<const TAnexoFC *>(&a);
        return fc ? fc->Declaracao() : nullptr;
    };

    TAcessoVerificacao &v = AcessoVerificacao();
    v.BuscaCodigoRetencao = [](TZorvAnexo *fonte, TCodigoRetencao &codigo) {
        // A missing source or collection counts as a code not found, not as an error.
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
        // Null means that the attachment cannot be read, for want of a declaration or a source
        // key; an attachment that merely has no items gets a cursor whose first step answers
        // false.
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
    c.ContaFontes = ContaFontes;
    c.ContaRra = [](TZorv *, quint8 tipo) {
        TqmtRraDAO dao;
        // Made only to carry the kind to Totais.
        TqmtRra item(tipo);
        return dao.Totais(item);
    };
    c.AbreRra = [](TZorv *declaracao, quint8 tipo) -> std::unique_ptr<TVerificacaoColecoes::ILeitorRra> {
        return std::make_unique<TLeitorRraBanco>(declaracao, tipo);
    };
    // The temporary DAO lives until the count is returned, so nothing of it stays open between
    // checks; ContaRemessas does the same.
    c.ContaOperadoras = [](TZorv *) { return TqmtPlanoSaudeDAO().Total(); };
    c.Operadoras = Operadoras;
    c.Titulares = Titulares;
    c.Dependentes = Dependentes;
    c.ContaRemessas = [](TZorv *) { return TqmtRemessaDAO().Total(); };
    c.AbreRemessas = [](TZorv *) -> std::unique_ptr<TVerificacaoColecoes::ILeitorRemessas> {
        return std::make_unique<TLeitorRemessasBanco>();
    };
    v.NomesFundoRaiz = [](TZorv &declaracao, const QString &numero) {
        // This text is also the answer when the declaration has no source collection to ask.
        QString texto = QStringLiteral("SemErro");
        if (TColecaoAnexo *colecao = declaracao.GetColecaoAnexo())
            colecao->NomesFundoRaiz(numero, texto);
        return texto;
    };
}

namespace {

// Initialising this constant runs the installation, so no start-up code has to call it; the value
// itself carries nothing. The tables reached through the accessors must therefore be usable during
// static initialisation.
const bool acessoInstalado = [] {
    InstalaAcessoVerificacao();
    return true;
}();

} // namespace
