// The check's readers on a real declaration file: revenue codes of the
// table, funds stored through the paying-source collection as attachments,
// health-plan operators of a fund's CNPJ.
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoZorv.h"
#include "database/VerificaPendenciasBanco.h"
#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"

namespace {

class FrameTeste : public IVerificaFrame {
public:
    bool Interrompida() const override { return false; }
    bool MostraAvisos() const override { return false; }
    bool TransfereErros(TErros &erros) override
    {
        for (int i = 0; i < erros.Quantidade(); ++i)
            linhas << QString::number(erros.Item(i)->Codigo());
        return false;
    }
    void IncluiLinha(const QString &texto) override { linhas << texto; }
    void SetVerificados(int) override {}
    void IncluiTituloFundo(const QString &, const QString &nome) override { linhas << nome; }
    void IncluiTituloProcesso(const QString &, const QString &, bool) override {}
    QStringList linhas;
};

class VerificaBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        InstalaAcessoVerificacao();
        catalogo = std::make_unique<TColecaoZorv>();
        declaracao = std::make_unique<TZorv>();
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao->GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        declaracao->GetContribuinte()->Nome().SetTexto(QStringLiteral("ADMINISTRADORA UM SA"));
        declaracao->SelecionaNaturezas();
        declaracao->SetCodigoNatureza(0);
        catalogo->NovaDeclaracao(*declaracao);
        ASSERT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
    }
    void TearDown() override
    {
        declaracao.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TColecaoZorv> catalogo;
    std::unique_ptr<TZorv> declaracao;
};

} // namespace

TEST_F(VerificaBanco, RevenueCodesOfTheTable)
{
    TZorvItem item(declaracao.get(), declaracao.get());
    item.Beneficiario().SetNi(QStringLiteral("123456789") + TCpf::CalculaDV(QStringLiteral("123456789")));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 0);
    item.CodigoRetencao().SetCodigo(QStringLiteral("9998"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 72);
    // A person's-only code paid to a company.
    item.Beneficiario().SetNi(QStringLiteral("445556660001") + TCnpj::CalculaDV(QStringLiteral("445556660001")));
    item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    EXPECT_EQ(item.ValidaCodigoRetencao(), 68);
}

TEST_F(VerificaBanco, FundStoredAndCheckedAgainstOperators)
{
    TAnexoFC fundo(declaracao.get());
    fundo.Titular()->SetNiSemDV(QStringLiteral("778889990001"));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO ALFA"));
    declaracao->SetTipoAnexo(AnexoFundoClube);
    TColecaoAnexo *colecao = declaracao->GetColecaoAnexo();
    ASSERT_NE(colecao, nullptr);
    colecao->Grava(fundo);
    ASSERT_FALSE(fundo.GetChaveFonte().isEmpty());

    TAnexoFC lido(declaracao.get());
    lido.SetChaveFonte(fundo.GetChaveFonte());
    ASSERT_TRUE(colecao->Carrega(lido));
    EXPECT_EQ(lido.Titular()->GetNi(), fundo.Titular()->GetNi());
    EXPECT_EQ(lido.TipoAnexo(), AnexoFundoClube);

    // An operator of health plans with the fund's CNPJ.
    fb::Transaction t(TColecao::BancoDeclaracao());
    fb::Statement s(TColecao::BancoDeclaracao(), &t);
    s.setSql(QStringLiteral("insert into TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ) values (1, '2', '778889990001')"));
    s.execute();
    t.commit();

    FrameTeste frame;
    TErros erros;
    int contador = 0;
    lido.Verifica(erros, frame, contador);
    EXPECT_EQ(frame.linhas, QStringList({QStringLiteral("FUNDO ALFA"), QStringLiteral("268"),
                                         QStringLiteral("10Beneficiários"), QStringLiteral("88")}));
}
