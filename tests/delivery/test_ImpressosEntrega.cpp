// The documents of the delivery a clerk prints, printed to PDF for values as
// long as their fields take (the declarant's 150-character name, 60-character
// names, the largest amounts) and read back with pdftotext: the receipt of a
// transmitted declaration and the pending-error list. Each value they show
// appears whole, and no word is drawn past the page's margins, over another
// word or against the next amount.
#include "RecepcaoTeste.h"

#include <functional>

#include "PdfLido.h"
#include "ValoresLongos.h"
#include "delivery/FRelPendencias.h"
#include "delivery/FRelatoRecibo.h"
#include "delivery/ZorvVerifica.h"
#include "model/Erros.h"
#include "platform/ui/FileDialogs.h"

namespace {

using testsupport::Longo;
using testsupport::Maior;
using testsupport::Valor;

class ImpressosEntrega : public entregateste::RecepcaoTeste {
protected:
    // The receipt's declaration: the longest names and the largest amounts;
    // received with a notice and a summons.
    void PreencheRecibo()
    {
        const QString declarante = Longo(QStringLiteral("DECLARANTE"), 150), responsavel = Longo(QStringLiteral("RESPONSAVEL"));
        const QString beneficiario = Longo(QStringLiteral("BENEFICIARIO"));
        const QString email = Longo(QStringLiteral("RESPONSAVEL@EMAIL"), 80).replace(u' ', u'.');
        const Valor rendimento = Maior(1), retido = Maior(2), oficial = Maior(3);
        Executa({QStringLiteral("UPDATE ZORVS SET NM_NM_EMPR = '%1', NM_RESP = '%2', ED_EMAIL = '%3'")
                     .arg(declarante, responsavel, email),
                 QStringLiteral("UPDATE BENEFICIARIOS SET NM_NM_EMPR = '%1'").arg(beneficiario),
                 QStringLiteral("UPDATE ZORV_ITENS SET VL_RENDIME_JAN = %1, VL_RENDIME_13 = NULL, VL_RETIDO_JAN = %2, "
                                "VL_DEDUCAO_PO_JAN = %3")
                     .arg(rendimento.Sql(), retido.Sql(), oficial.Sql())});
        QFile::remove(dec);
        // With a notice and a summons, which name the declarant again.
        ConfiguraNotificacao(QStringLiteral("5"));
        TfoGravacao w;
        ASSERT_EQ(Grava(w, dec), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
        ASSERT_EQ(Transmite(), 0);
        recibo << declarante << responsavel << email << QStringLiteral("123.456.789-09") << rendimento.Impresso()
               << retido.Impresso() << oficial.Impresso();
    }

    // The list of a company's declaration with a fund, a process, payments
    // abroad, accumulated income and a health plan, their longest names, and
    // the longest messages.
    void ImprimePendenciasLongas()
    {
        TFrZorvVerifica frame;
        TErros erros(true);
        frame.IniciaVerificacao(&erros);
        const QString declarante = Longo(QStringLiteral("EMPRESA DECLARANTE"), 150), fundo = Longo(QStringLiteral("FUNDO"), 150);
        const QString exterior = Longo(QStringLiteral("BENEFICIARIO NO EXTERIOR")), rra = Longo(QStringLiteral("BENEFICIARIO RRA"));
        frame.IncluiTituloDeclaracao(QStringLiteral("11.222.333/0001-81"), declarante, QStringLiteral("2013"));
        frame.IncluiLinha(QStringLiteral("20Identificação do declarante"));
        erros.Adiciona(TErro::CreatePendencia(22, QString(), TErro::Erro, TErro::BotaoOk, 0, QStringLiteral("1"),
                                              QStringLiteral("X"), 23));
        frame.TransfereErros();
        frame.IncluiTituloFundo(QStringLiteral("44.555.666/0001-08"), fundo);
        frame.IncluiTituloProcesso(QStringLiteral("00012345620135010001"), QStringLiteral("1"), false);
        frame.IncluiTituloRemessa();
        frame.IncluiTituloBeneficiario(exterior);
        frame.IncluiTituloRra(QStringLiteral("Declarante"));
        frame.IncluiTituloBeneficiarioRra(QStringLiteral("286.255.878-09 - ") + rra);
        frame.IncluiTituloPlanoSaude(QStringLiteral("77.666.555/0001-02"));
        TErros avisos(true);
        avisos.Adiciona(TErro::CreatePendencia(25, QString(), TErro::Aviso, TErro::BotaoOk, 0, QStringLiteral("0"),
                                               QStringLiteral("cnpj"), 53));
        frame.TransfereErros(avisos);
        frame.SetConcluida(true);
        pendencias << declarante << QStringLiteral("11.222.333/0001-81") << fundo << exterior << rra
                   << QStringLiteral("00012345620135010001") << TErro::FormataMensagem(22, QString())
                   << TErro::FormataMensagem(25, QString());
        ImprimePendencias(false, frame.CdsVerifica(), frame);
    }

public:
    QStringList recibo, pendencias;
};

// Prints the document into `nome`.pdf (a payment form after it into
// `nome`-1.pdf) and checks it for the texts `deve` holds once it is printed.
void ImprimeEConfere(const QString &nome, const std::function<void()> &imprime, const QStringList &deve, double margem,
                     const testsupport::TempProgramDir &programa)
{
    const QString pdf = programa.file(nome + QStringLiteral(".pdf"));
    ScriptedFileDialogs dialogos;
    dialogos.answers = {pdf, programa.file(nome + QStringLiteral("-1.pdf"))};
    ScopedFileDialogs guarda(&dialogos);
    imprime();
    ASSERT_TRUE(QFile::exists(pdf));
    testsupport::ConfereImpresso({pdf}, deve, margem);
}

TEST_F(ImpressosEntrega, ThePendingErrorListPrintsEveryValueWholeInsideThePage)
{
    ImprimeEConfere(QStringLiteral("pendencias"), [this] { ImprimePendenciasLongas(); }, pendencias, 20, programa);
}

// The receipt's pages (receipt, notice, summons) name the declarant in as
// many lines as the name takes, and the responsible person's name and e-mail
// stand clear of the reception box.
TEST_F(ImpressosEntrega, TheReceiptPrintsEveryValueWholeInsideThePage)
{
    ImprimeEConfere(
        QStringLiteral("recibo"),
        [this] {
            PreencheRecibo();
            ImprimeRecibo({dec}, false, QString());
        },
        recibo, 20, programa);
}

} // namespace
