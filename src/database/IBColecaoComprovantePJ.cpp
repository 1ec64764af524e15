/*
 * Reads and writes what the declaration's database stores for one TComprovantePJ: descriptions of
 * month lines and two complementary texts. Localiza opens two result sets for the beneficiary's
 * number, and CarregaObjeto copies them into the object. Grava uses the same main result set,
 * through LocalizaLinha, to decide what each changed line needs, then closes it so that later
 * look-ups query again. The open datasets are therefore shared state between loading and saving.
 */
#include "database/IBColecaoComprovantePJ.h"

#include "database/IBColecaoComprovante.h"
#include "model/Comprovante.h"
#include "model/Zorv.h"

namespace {

// Without a beneficiary the key is an empty text, so callers can pass it on without testing the
// pointer first.
QString Ni(const TComprovante &c)
{
    return c.GetBeneficiario() ? c.GetBeneficiario()->GetNiSemDV() : QString();
}

// Two digits with a leading zero, so 3 becomes "03" and 12 stays "12". Searching and saving must
// use the same form; loading turns it back into a number.
QString Mes(int mes)
{
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

fb::Value TextoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? fb::Value() : fb::Value(texto);
}

} // namespace

TColecaoComprovantePJ::TColecaoComprovantePJ(TZorv *declaracao) : Declaracao(declaracao)
{
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoDeclaracao());
    AbrirBancoDeclaracao(declaracao->Arquivo(), false);
    // Leaving here keeps the procedures and ConsultaComplemento null, which is what Localiza and
    // Grava test before using them.
    if (FalhaBancoComum || FalhaBancoDeclaracao)
        return;
    Procedimento = std::make_unique<fb::StoredProc>(ConexaoDeclaracao, TransacaoDeclaracao);
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_COMPROV_PJ"));
    ProcedimentoComplemento = std::make_unique<fb::StoredProc>(ConexaoDeclaracao, TransacaoDeclaracao);
    ProcedimentoComplemento->setStoredProcName(QStringLiteral("INCLUI_ATU_COMPROV_PJ_COMPL"));
    ConsultaPrincipal->setDatabase(ConexaoDeclaracao);
    ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
    ConsultaPrincipal->setSql(QStringLiteral("Select * from BUSCA_COMPROV_PJ(:NR_PJ)"));
    ConsultaComplemento = std::make_unique<fb::Dataset>(ConexaoDeclaracao, TransacaoDeclaracao);
    ConsultaComplemento->setSql(QStringLiteral("Select * from BUSCA_COMPROV_PJ_COMPL(:NR_PJ)"));
    ConsultaExecucao->setDatabase(ConexaoDeclaracao);
    ConsultaExecucao->setTransaction(TransacaoDeclaracao);
    ConsultaExecucao->setSql(QStringLiteral("EXECUTE PROCEDURE EXCLUI_COMPROV_PJ(:NR_PJ)"));
    // One failed prepare skips those after it, yet the object stays usable.
    try {
        Procedimento->prepare();
        ProcedimentoComplemento->prepare();
        ConsultaPrincipal->prepare();
        ConsultaComplemento->prepare();
    } catch (const fb::Error &) {
        // Reported with its message when the statement runs.
    }
}

TColecaoComprovantePJ::~TColecaoComprovantePJ()
{
    Declaracao = nullptr;
}

// False means either that neither query has rows or that one could not be opened; callers cannot
// tell which. One row in either result is enough for true.
bool TColecaoComprovantePJ::Localiza(TComprovantePJ &c)
{
    if (!ConsultaComplemento || FalhaBancoDeclaracao)
        return false;
    ConsultaPrincipal->close();
    ConsultaPrincipal->setParam(QStringLiteral("NR_PJ"), Ni(c));
    if (!AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    ConsultaComplemento->close();
    ConsultaComplemento->setParam(QStringLiteral("NR_PJ"), Ni(c));
    if (!AbrirConsulta(ConsultaComplemento.get()))
        return false;
    return !ConsultaPrincipal->isEmpty() || !ConsultaComplemento->isEmpty();
}

bool TColecaoComprovantePJ::Carrega(TComprovantePJ &c)
{
    // The answer is ignored on purpose: even with no rows CarregaObjeto must run, because it
    // clears the complementary texts.
    Localiza(c);
    CarregaObjeto(&c, ConsultaPrincipal.get());
    return true;
}

// Month lines come from `consulta`, but the texts come from the member ConsultaComplemento, so
// that one must already be open for the same beneficiary. Lines without a stored row keep the
// description they had.
void TColecaoComprovantePJ::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &c = *static_cast<TComprovantePJ *>(objeto);
    if (consulta && consulta->active()) {
        for (consulta->first(); !consulta->eof(); consulta->next()) {
            const int i = c.IndiceRendimentoMensal(consulta->field(QStringLiteral("COD_RETENCAO")).asString().trimmed(),
                                                   consulta->field(QStringLiteral("MES")).asString().toInt());
            // A negative index means the statement has no line for that code and month; the row is
            // passed over.
            if (i >= 0)
                c.GetRendimentoMensal(i)->SetDescricao(consulta->field(QStringLiteral("NAT_RENDIMENTO")).asString());
        }
    }
    if (ConsultaComplemento && ConsultaComplemento->active() && !ConsultaComplemento->isEmpty()) {
        ConsultaComplemento->first();
        c.InformacoesComplementares.SetTexto(ConsultaComplemento->field(QStringLiteral("INFO_COMPL")).asString());
        c.InformacoesComplementaresIN4.SetTexto(
            ConsultaComplemento->field(QStringLiteral("INFO_COMPL_IN4")).asString());
    } else {
        // Clears both texts so that nothing from an earlier load remains in the object.
        c.InformacoesComplementares.Limpa();
        c.InformacoesComplementaresIN4.Limpa();
    }
}

bool TColecaoComprovantePJ::LocalizaLinha(TComprovantePJ &c, int indice)
{
    // A result set already open is searched as it stands, so it must belong to this beneficiary.
    // `indice` must name an existing line.
    if (!ConsultaPrincipal->active() && !Localiza(c))
        return false;
    const TRendimentoMensalPJ *l = c.GetRendimentoMensal(indice);
    return ConsultaPrincipal->locate(QStringLiteral("NR_PJ;COD_RETENCAO;MES"),
                                     {fb::Value(Ni(c)), fb::Value(l->GetCodigoRetencao()), fb::Value(Mes(l->Mes))});
}

// Writes the changed lines first, then the complement, and stops at the first procedure that
// fails.
void TColecaoComprovantePJ::Grava(TComprovantePJ &c)
{
    TBeneficiarioZorv *b = c.GetBeneficiario();
    if (!b || !b->Declaracao() || b->Declaracao()->GetChaveDeclaracao().isEmpty() || b->GetNiFormatado().isEmpty())
        return;
    if (!Procedimento || FalhaBancoDeclaracao)
        return;
    for (int i = 0; i < c.QuantidadeRendimentosMensais(); ++i) {
        const TRendimentoMensalPJ *l = c.GetRendimentoMensal(i);
        if (!l->Alterado)
            continue;
        int excluir = 0;
        // A stored line back at its standard description goes with EXCLUIR 1; any other
        // description goes with 0, stored or not. A line neither stored nor different from the
        // standard has nothing to write and is skipped.
        if (LocalizaLinha(c, i))
            excluir = l->DescricaoPadrao() ? 1 : 0;
        else if (l->DescricaoPadrao())
            continue;
        Procedimento->setParam(QStringLiteral("EXCLUIR"), excluir);
        Procedimento->setParam(QStringLiteral("NR_PJ"), Ni(c));
        Procedimento->setParam(QStringLiteral("COD_RETENCAO"), l->GetCodigoRetencao());
        Procedimento->setParam(QStringLiteral("MES"), Mes(l->Mes));
        // Only the first 100 characters are sent: a description of 130 loses its last 30.
        Procedimento->setParam(QStringLiteral("NAT_RENDIMENTO"), l->GetDescricao().left(100));
        if (!ExecutaProcedure(Procedimento.get()))
            return;
        TColecaoComprovante::Etapa(TColecaoComprovante::TEtapaGravacao::Linha);
    }
    // Sent even when no month line changed, since the texts carry no change flag here. An emptied
    // text goes as an empty fb::Value, not as a zero-length string.
    ProcedimentoComplemento->setParam(QStringLiteral("NR_PJ"), Ni(c));
    ProcedimentoComplemento->setParam(QStringLiteral("INFO_COMPL"), TextoOuNulo(c.InformacoesComplementares.GetTexto()));
    ProcedimentoComplemento->setParam(QStringLiteral("INFO_COMPL_IN4"),
                                      TextoOuNulo(c.InformacoesComplementaresIN4.GetTexto()));
    if (ExecutaProcedure(ProcedimentoComplemento.get()))
        TColecaoComprovante::Etapa(TColecaoComprovante::TEtapaGravacao::Complemento);
    // The stored rows changed: the next look-up reads them again.
    ConsultaPrincipal->close();
}
