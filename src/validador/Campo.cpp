#include "validador/Campo.h"

#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "validador/ArquivoDados.h"

namespace {

TArquivoDados &Dados()
{
    return TArquivoDados::Instancia();
}

bool EhDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The kind-of-income check of a payment abroad: 0, or the catalogue code of
// the first finding (313: not allowed for the payment's revenue code).
quint16 ChecaTipoRendimento(TArquivoDados &d, const QString &tipo)
{
    if (tipo.size() < 3)
        return 212;
    const bool copa = tipo == QLatin1String("240") || tipo == QLatin1String("250");
    if (d.TipoNiRemessa == 2 && copa)
        return 308;
    if (copa && !d.CopaDeclaracao)
        return 309;
    if (!d.Consulta().TipoRendimentoExiste(tipo))
        return 217;
    if (d.CodigoRetencaoRemessa == QLatin1String("0610") && tipo != QLatin1String("110"))
        return 313;
    return 0;
}

} // namespace

TCampo::TCampo(const QString &nome, quint8 formato, bool variavel, quint8 tamanho, const QString &conteudo,
               bool opcional, quint8 tipo, const QStringList &regras)
    : TPrimitivo({"ER_TamanhoMaximo", "ER_Obrigatorio", "ER_ConteudoObrigatorio", "ER_Formato", "ER_Preenchimento"}),
      NomeCampo(nome), Conteudo(conteudo), Tamanho(tamanho), Variavel(variavel), Formato(formato), Opcional(opcional),
      Tipo(tipo)
{
    if (tipo == 2)
        DefineCategoria(1);
    for (const QString &r : regras)
        RegistraRegra(r);
}

TMetodoRegra TCampo::BuscaMetodo(const QString &nome) const
{
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TCampo, ER_TamanhoMaximo),
        ZORV_REGRA(TCampo, ER_Obrigatorio),
        ZORV_REGRA(TCampo, ER_ConteudoObrigatorio),
        ZORV_REGRA(TCampo, ER_Formato),
        ZORV_REGRA(TCampo, ER_Preenchimento),
        ZORV_REGRA(TCampo, ER_OrdemBenefDec),
        ZORV_REGRA(TCampo, RN_CPF_AdvogadoValido),
        ZORV_REGRA(TCampo, RN_CNPJ_AdvogadoValido),
        ZORV_REGRA(TCampo, ER_CPF_CNPJ_Advogado_TamanhoValido),
        ZORV_REGRA(TCampo, RN_Nome_AdvogadoValido),
        ZORV_REGRA(TCampo, RN_Tamanho_Nome_advogado),
        ZORV_REGRA(TCampo, ER_NI_Nome_Obrigatorio),
        ZORV_REGRA(TCampo, ER_Data_do_Laudo_indevido),
        ZORV_REGRA(TCampo, ER_Tipo_BRPDE),
        ZORV_REGRA(TCampo, RN_CPF_CNPJ_remessa_valido),
        ZORV_REGRA(TCampo, RN_Fonte_pagadora_PJ_Beneficiario_PJ_Valida),
        ZORV_REGRA(TCampo, RN_Fonte_Pagadora_valida),
        ZORV_REGRA(TCampo, RN_Declarante_PJ_Beneficiario_PJ_Valida),
        ZORV_REGRA(TCampo, RN_Tipo_de_Rendimento_valido),
        ZORV_REGRA(TCampo, RN_Tipo_de_Rendimento_Valido_Para_Codigo),
        ZORV_REGRA(TCampo, RN_Dependente_Igual_Titular_Plano),
    };
    if (TMetodoRegra m = metodos.value(nome, nullptr))
        return m;
    return TPrimitivo::BuscaMetodo(nome);
}

void TCampo::Valida()
{
    // The field context is built again only when the number changes.
    if (numeroNoContexto_ != NumeroCampo || ContextoCampo.isEmpty()) {
        ContextoCampo = QStringLiteral(" Campo: ") + NumeroCampo + QLatin1Char(' ');
        numeroNoContexto_ = NumeroCampo;
    }
    ContextoValor = Valor.size() > 15 ? Valor.left(15) : Valor;
    TPrimitivo::Valida();
}

bool TCampo::ER_TamanhoMaximo()
{
    Comprimento = Valor.size();
    return Comprimento <= Tamanho;
}

bool TCampo::ER_Obrigatorio()
{
    return Opcional || !Valor.isEmpty();
}

bool TCampo::ER_ConteudoObrigatorio()
{
    if (Conteudo.isEmpty())
        return true;
    if (Valor.isEmpty())
        return Opcional;
    return Conteudo.contains(Valor.toUpper());
}

bool TCampo::ER_Formato()
{
    if (Formato == 0) {
        const qsizetype n = std::min<qsizetype>(Comprimento, Valor.size());
        for (qsizetype i = 0; i < n; ++i)
            if (Valor.at(i) == QLatin1Char('|'))
                return false;
        return true;
    }
    if (Formato == 1) {
        for (QChar c : std::as_const(Valor))
            if (!EhDigito(c)) {
                Valor.clear();
                return false;
            }
    }
    return true;
}

bool TCampo::ER_Preenchimento()
{
    return Variavel || Valor.isEmpty() || Valor.size() >= Tamanho;
}

bool TCampo::ER_OrdemBenefDec()
{
    TArquivoDados &d = Dados();
    const QString chave = (Valor.size() == 11 ? QStringLiteral("F") : QStringLiteral("J")) + CompletaZeros(Valor, 14);
    if (chave > d.ChaveBenefDeclarante)
        return true;
    TListaValidadores::AlteraMensagem(QStringLiteral("ER_OrdemBenefDec"),
                                      chave == d.ChaveBenefDeclarante
                                          ? QStringLiteral("Registro duplicado para o beneficiário do declarante")
                                          : QStringLiteral("Registro fora de ordem para beneficiário do declarante"));
    return false;
}

bool TCampo::RN_CPF_AdvogadoValido()
{
    TArquivoDados &d = Dados();
    d.NiAdvogado = Valor;
    if (Valor.isEmpty())
        return true;
    if (d.TipoAdvogado == 1)
        return TCpf::ValidaCpf(Valor, false) == 0;
    if (Valor.size() != 11 && Valor.size() != 14)
        return false;
    if (Valor.size() == 11 && d.TipoAdvogado == 0) {
        d.TipoAdvogado = 1;
        return TCpf::ValidaCpf(Valor, false) == 0;
    }
    return true;
}

bool TCampo::RN_CNPJ_AdvogadoValido()
{
    TArquivoDados &d = Dados();
    if (Valor.isEmpty())
        return true;
    if (d.TipoAdvogado == 2)
        return TCnpj::ValidaCnpj(Valor, false, false) == 0;
    if (d.TipoAdvogado == 1)
        return Valor.size() == 11 || Valor.size() == 14;
    if (Valor.size() == 11)
        return true;
    if (Valor.size() == 14) {
        d.TipoAdvogado = 2;
        return TCnpj::ValidaCnpj(Valor, false, false) == 0;
    }
    return false;
}

bool TCampo::ER_CPF_CNPJ_Advogado_TamanhoValido()
{
    return Valor.isEmpty() || Valor.size() == 11 || Valor.size() == 14;
}

bool TCampo::RN_Nome_AdvogadoValido()
{
    const quint8 tipo = Dados().TipoAdvogado;
    quint16 codigo = 0;
    QString texto = Valor;
    if (tipo == 1)
        codigo = TNomeContribuinte::ValidaNome(texto, TipoNiCpf, true);
    else if (tipo == 2)
        codigo = TNomeContribuinte::ValidaNome(texto, TipoNiCnpj, true);
    else if (!Valor.isEmpty())
        codigo = 272;
    if (codigo == 0)
        return true;
    CodigoErro = codigo;
    TListaValidadores::AlteraMensagem(QStringLiteral("RN_Nome_AdvogadoValido"), TErro::TextoMensagem(codigo));
    return false;
}

bool TCampo::RN_Tamanho_Nome_advogado()
{
    return Dados().TipoAdvogado != 1 || Valor.size() <= 60;
}

bool TCampo::ER_NI_Nome_Obrigatorio()
{
    const bool temNi = !Dados().NiAdvogado.isEmpty();
    if (temNi == !Valor.isEmpty())
        return true;
    if (!temNi) {
        TListaValidadores::AlteraMensagem(QStringLiteral("ER_NI_Nome_Obrigatorio"),
                                          QStringLiteral("CPF/CNPJ obrigatório quando o nome do advogado for informado"));
        ContextoValor.clear();
    } else {
        TListaValidadores::AlteraMensagem(QStringLiteral("ER_NI_Nome_Obrigatorio"),
                                          QStringLiteral("Nome obrigatório quando CPF/CNPJ do advogado for informado"));
    }
    return false;
}

bool TCampo::ER_Data_do_Laudo_indevido()
{
    TArquivoDados &d = Dados();
    if (Valor.isEmpty() || d.CodigoItem.isEmpty())
        return true;
    ContextoValor = Valor;
    Parametros = d.CodigoItem;
    return (d.AtributosCodigo.GetIsentoRIMOG() || d.FaseIniciada[1]) && d.TipoDeclarante != 1;
}

bool TCampo::ER_Tipo_BRPDE()
{
    Dados().TipoNiRemessa = Valor == QLatin1String("1") ? 1 : Valor == QLatin1String("2") ? 2 : 0;
    return true;
}

bool TCampo::RN_CPF_CNPJ_remessa_valido()
{
    TArquivoDados &d = Dados();
    if (Valor.isEmpty())
        return true;
    bool ok = false;
    if (d.TipoNiRemessa == 1)
        ok = TCpf::ValidaCpf(Valor, false) == 0;
    else if (d.TipoNiRemessa == 2)
        ok = TCnpj::ValidaCnpj(Valor, false, false) == 0;
    if (ok) {
        d.NiRemessa = Valor;
        d.PessoaRemessa = d.TipoNiRemessa == 1 ? QStringLiteral("F") : QStringLiteral("J");
    }
    return ok;
}

bool TCampo::RN_Fonte_pagadora_PJ_Beneficiario_PJ_Valida()
{
    return Dados().TipoNiRemessa != 1 || Valor.isEmpty();
}

bool TCampo::RN_Fonte_Pagadora_valida()
{
    TArquivoDados &d = Dados();
    return d.TipoNiRemessa != 2 || Valor.isEmpty() || d.Consulta().RelacaoFonteBeneficiarioExiste(Valor);
}

bool TCampo::RN_Declarante_PJ_Beneficiario_PJ_Valida()
{
    return Dados().TipoDeclarante != 1 || Valor.isEmpty();
}

bool TCampo::RN_Tipo_de_Rendimento_valido()
{
    const quint16 erro = ChecaTipoRendimento(Dados(), Valor);
    return erro == 0 || erro == 313;
}

bool TCampo::RN_Tipo_de_Rendimento_Valido_Para_Codigo()
{
    return ChecaTipoRendimento(Dados(), Valor) != 313;
}

bool TCampo::RN_Dependente_Igual_Titular_Plano()
{
    return Valor.isEmpty() || Valor != Dados().ChaveTitular;
}

bool TCampo::AnoCalendarioEm(const char *a, const char *b) const
{
    return Valor == QLatin1String(a) || Valor == QLatin1String(b);
}

bool TCampo::Tipo2PF() const
{
    return !(Dados().TipoDeclarante == 1 && Valor == QLatin1String("2"));
}

bool TCampo::Tipo2SemJustica() const
{
    return !(Valor == QLatin1String("2") && !Dados().IndDepositario);
}

bool TCampo::RraBeneficiarioDeclarante() const
{
    const TArquivoDados &d = Dados();
    return d.TipoNiDeclaracao != 1 || Valor != d.NiDeclaracao;
}

// --- the version classes ---------------------------------------------------------------------

bool TCampoVersao::RN_ANO_CALENDARIOVALIDO()
{
    switch (Versao) {
    case 1:
        return AnoCalendarioEm("2010", "2011");
    case 2:
        return AnoCalendarioEm("2011", "2012");
    case 3:
        return AnoCalendarioEm("2012", "2013");
    default:
        return AnoCalendarioEm("2013", "2014");
    }
}

TMetodoRegra TCampoVersao::BuscaMetodo(const QString &nome) const
{
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TCampoVersao, RN_ANO_CALENDARIOVALIDO),
        ZORV_REGRA(TCampoVersao, RN_TIPO2_PF),
        ZORV_REGRA(TCampoVersao, RN_TIPO2_SEMJUSTICA),
        ZORV_REGRA(TCampoVersao, RN_Valida_RRA_Beneficiario_Declarante),
    };
    if (TMetodoRegra m = metodos.value(nome, nullptr))
        return m;
    return TCampo::BuscaMetodo(nome);
}

const char *TCampoVersao::NomeClasse() const
{
    switch (Versao) {
    case 1:
        return "TCampoAnterior";
    case 2:
        return "TCampoAtual";
    case 3:
        return "TCampo7C2DE7J";
    default:
        return "TCampoF8UCL6S";
    }
}
