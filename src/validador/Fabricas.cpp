#include "validador/Fabricas.h"

#include <QStringList>
#include <vector>

#include "validador/ArquivoDados.h"

namespace {

struct TDefCampo {
    const char *nome;
    quint8 formato;
    bool variavel;
    quint8 tamanho;
    const char *conteudo;
    bool opcional;
    quint8 tipo;
    const char *regras;
};

#include "validador/CamposF8UCL6S.inc"

// A field of a table, as the builders change it for the earlier layouts.
struct TCampoDef {
    QString nome;
    quint8 formato;
    bool variavel;
    quint8 tamanho;
    QString conteudo;
    bool opcional;
    quint8 tipo;
    QStringList regras;
};

template <size_t N>
std::vector<TCampoDef> Tabela(const TDefCampo (&t)[N])
{
    std::vector<TCampoDef> campos;
    campos.reserve(N);
    for (const TDefCampo &c : t)
        campos.push_back({QString::fromUtf8(c.nome), c.formato, c.variavel, c.tamanho, QString::fromUtf8(c.conteudo),
                          c.opcional, c.tipo,
                          QString::fromLatin1(c.regras).split(QLatin1Char(','), Qt::SkipEmptyParts)});
    return campos;
}

// The types a layout lacks: no fields, no rules of their own.
bool SemCampos(int versao, int tipo)
{
    if (versao == 1)
        return tipo == RRA || tipo == BPFRRA || tipo == RIBMR || tipo == RIVC || tipo == DAJUD || tipo == QTMESES;
    if (versao == 2)
        return tipo == RIBMR || tipo == RIVC;
    return false;
}

std::vector<TCampoDef> CamposDoTipo(int versao, int tipo)
{
    std::vector<TCampoDef> c;
    if (SemCampos(versao, tipo))
        return c;
    switch (tipo) {
    case RZORV:
        c = Tabela(kRZORV);
        if (versao == 3) {
            c[1].conteudo = QStringLiteral("2013");
            c[2].conteudo = QStringLiteral("2012|2013");
            c[5].conteudo = QStringLiteral("7C2DE7J");
        } else if (versao == 2) {
            c[1].conteudo = QStringLiteral("2012");
            c[2].conteudo = QStringLiteral("2011|2012");
            c[5].conteudo = QStringLiteral("1A4MA1R");
        } else if (versao == 1) {
            c[1].conteudo = QStringLiteral("2012");
            c[2].conteudo = QStringLiteral("2012|2011");
            c[5].conteudo = QStringLiteral("1A4MA1R");
        }
        break;
    case RESPO:
        c = Tabela(kRESPO);
        if (versao <= 2)
            for (int i : {4, 6}) {
                c[size_t(i)].tamanho = 8;
                c[size_t(i)].variavel = false;
                c[size_t(i)].regras.clear();
            }
        break;
    case DECPF:
        c = Tabela(kDECPF);
        break;
    case DECPJ:
        c = Tabela(kDECPJ);
        if (versao <= 2)
            c.erase(c.begin() + 10);
        break;
    case IDREC:
        c = Tabela(kIDREC);
        break;
    case BPFDEC:
        c = Tabela(kBPFDEC);
        if (versao == 1)
            c[1].regras = {QStringLiteral("RN_CPF_VALIDO"), QStringLiteral("ER_OrdemBenefDec")};
        break;
    case BPJDEC:
        c = Tabela(kBPJDEC);
        if (versao == 1)
            c[1].regras = {QStringLiteral("RN_CNPJ_VALIDO"), QStringLiteral("ER_OrdemBenefDec")};
        break;
    case FCI:
        c = Tabela(kFCI);
        break;
    case BPFFCI:
        c = Tabela(kBPFFCI);
        if (versao <= 3)
            c.pop_back();
        break;
    case BPJFCI:
        c = Tabela(kBPJFCI);
        break;
    case PROC:
        c = Tabela(kPROC);
        if (versao == 1)
            c[5].regras = {QStringLiteral("RN_Nome_AdvogadoValido"), QStringLiteral("RN_Tamanho_Nome_advogado")};
        break;
    case BPFPROC:
        c = Tabela(kBPFPROC);
        break;
    case BPJPROC:
        c = Tabela(kBPJPROC);
        break;
    case RRA:
        c = Tabela(kRRA);
        break;
    case BPFRRA:
        c = Tabela(kBPFRRA);
        break;
    case QTMESES:
        c = Tabela(kQTMESES);
        break;
    case RIL96:
    case RIPTS:
        c = Tabela(kAnual);
        if (versao == 1)
            c[1].tamanho = 15;
        break;
    case RIO:
        c = Tabela(kRIO);
        if (versao == 1)
            c[1].tamanho = 15;
        break;
    case PSE:
        c = Tabela(kPSE);
        break;
    case OPSE:
        c = Tabela(kOPSE);
        break;
    case TPSE:
        c = Tabela(kTPSE);
        if (versao <= 3)
            c[1].formato = 0;
        if (versao == 1)
            c[3].tamanho = 15;
        break;
    case DTPSE:
        c = Tabela(kDTPSE);
        if (versao == 1)
            c[5].tamanho = 15;
        break;
    case RPDE:
        c = Tabela(kRPDE);
        break;
    case BRPDE:
        c = Tabela(kBRPDE);
        if (versao == 1) {
            std::vector<TCampoDef> v1(c.begin(), c.begin() + 4);
            v1.push_back(c[6]);
            v1.push_back(c[7]);
            v1.push_back(c[8]);
            v1.back().regras = {QStringLiteral("RN_Fonte_pagadora_PJ_Beneficiario_PJ_Valida")};
            for (size_t i = 9; i <= 16; ++i)
                v1.push_back(c[i]);
            c = v1;
        }
        break;
    case VRPDE:
        c = Tabela(kVRPDE);
        if (versao <= 3) {
            c[2].regras = {QStringLiteral("RN_Codigo_Receita_Valido")};
            c[3].regras = {QStringLiteral("RN_Tipo_de_Rendimento_valido")};
        }
        if (versao == 1)
            c[4].tamanho = c[5].tamanho = 15;
        break;
    case INF:
        c = Tabela(kINF);
        break;
    case FIMZORV:
        c = Tabela(kFIMZORV);
        break;
    default:
        if (tipo >= RTRT && tipo <= DAJUD) {
            c = Tabela(kValores);
            if (versao == 2)
                c[0].conteudo = QStringLiteral("RTRT|RTPO|RTPP|RTDP|RTPA|RTIRF|CJAA|CJAC|ESRT|ESPO|ESPP|ESDP|ESPA|"
                                               "ESIR|ESDJ|RIP65|RIDAC|RIIRP|RIAP|RIMOG|DAJUD");
            if (versao == 1) {
                c[0].conteudo = QStringLiteral("RTRT|RTPO|RTPP|RTDP|RTPA|RTIRF|CJAA|CJAC|ESRT|ESPO|ESPP|ESDP|ESPA|"
                                               "ESIR|ESDJ|RIP65|RIDAC|RIIRP|RIAP|RIMOG");
                for (size_t i = 1; i <= 13; ++i)
                    c[i].tamanho = 15;
            }
        }
    }
    return c;
}

// The record rules of a type after the seven of every record.
QStringList RegrasDoTipo(int versao, int tipo)
{
    if (SemCampos(versao, tipo))
        return {};
    auto l = [](std::initializer_list<const char *> nomes) {
        QStringList r;
        for (const char *n : nomes)
            r << QString::fromLatin1(n);
        return r;
    };
    const QStringList valores = l({"ER_CodretValores", "ER_CodretValores13", "ER_ValoresNaoNulosMensais",
                                   "RN_Registro_Unico_Por_Pai", "RN_Beneficiario_Juridico_13_Valido",
                                   "RN_Valor_apos_encerramento"});
    switch (tipo) {
    case RZORV:
    case RESPO:
        return l({"RN_Registro_Unico"});
    case DECPF: {
        QStringList r = l({"RN_Registro_Unico", "RN_Tipo_Evento_Valido"});
        if (versao >= 4)
            r << QStringLiteral("RN_Data_Declaracao_situacao_especial_valida");
        return r;
    }
    case DECPJ: {
        QStringList r = l({"RN_Registro_Unico", "RN_Socio_ostensivo_valido",
                           "RN_Natureza_de_Declarante_de_Depositario_de_Credito_Valida",
                           "RN_Pagamento_a_nao_Residentes_ou_Domiciliados_no_Exterior_Valido",
                           "RN_Natureza_de_Declarante_de_Fundo_ou_Clube_de_Investimento_Valida"});
        if (versao >= 3)
            r << QStringLiteral("RN_Voluntario_Copa_Valido");
        r << QStringLiteral("RN_Declaracao_Extincao_Valido");
        if (versao >= 4)
            r << QStringLiteral("RN_Data_Declaracao_situacao_especial_valida");
        return r;
    }
    case IDREC:
        return l({"ER_OrdemCodRet", "ER_MemoriaRegistro"});
    case BPFDEC:
        return l({"RN_Beneficiario_Pessoa_Fisica_Valido", "ER_CodretPF", "ER_OrdemBenefDec"});
    case BPJDEC:
        return l({"RN_Beneficiario_Pessoa_Juridica_Valido", "ER_CodretPJ", "ER_OrdemBenefDec"});
    case FCI:
        return l({"RN_Fundo_ou_clube_de_investimento_valido", "RN_FCI_Diferente_Declarante", "ER_OrdemFCI",
                  "ER_Declarante_flag_fc"});
    case BPFFCI:
        return l({"ER_OrdemBenefFci", "ER_CodretPF"});
    case BPJFCI:
        return l({"ER_OrdemBenefFci", "ER_CodretPJ", "RN_Beneficiario_FCI_Diferente_FC"});
    case PROC:
        return l({"ER_OrdemProc", "ER_TamanhoNiAdvogado", "ER_Declarante_flag_processo", "ER_TamanhoNomeAdvogado"});
    case BPFPROC:
        return l({"ER_OrdemBenefProc", "ER_CodretPF"});
    case BPJPROC:
        return l({"ER_OrdemBenefProc", "ER_CodretPJ"});
    case RRA:
        return l({"ER_OrdemRra", "ER_TamanhoNomeAdvogado", "RN_Valida_AdvogadoRRA_Declarante",
                  "RN_NumeroProcessoObrigatorio"});
    case BPFRRA:
        return l({"ER_OrdemBenefRra", "RN_JaExisteRra"});
    case RIBMR:
        return l({"RN_Declarante_PJ", "ER_CodretValores", "ER_CodretValores13", "ER_Bolsa_Medico_Valido",
                  "ER_ValoresNaoNulosMensais", "RN_Registro_Unico_Por_Pai", "RN_Beneficiario_Juridico_13_Valido",
                  "RN_Valor_apos_encerramento"});
    case RIVC:
        return l({"ER_Declarante_flag_Copa", "ER_CodretValores", "ER_CodretValores13", "ER_ValoresNaoNulosMensais",
                  "RN_Registro_Unico_Por_Pai", "RN_Beneficiario_Juridico_13_Valido", "RN_Valor_apos_encerramento"});
    case RIMOG:
        return l({"ER_CodretValores", "ER_CodretValores13", "ER_ValoresNaoNulosMensais", "RN_Registro_Unico_Por_Pai",
                  "RN_Beneficiario_Juridico_13_Valido", "RN_Declarante_PJ"});
    case QTMESES:
        return l({"ER_CodretValores", "ER_ValoresNaoNulosMensais", "RN_Registro_Unico_Por_Pai",
                  "RN_Valor_apos_encerramento"});
    case RIL96:
    case RIPTS:
    case RIO:
        return l({"ER_CodretValores", "RN_Registro_Unico_Por_Pai"});
    case PSE:
        return l({"RN_Registro_Unico", "ER_Declarante_flag_pse"});
    case OPSE:
        return l({"ER_OrdemOPSE"});
    case TPSE:
        return l({"ER_OrdemTPSE"});
    case DTPSE:
        return l({"ER_OrdemDTPSE", "RN_CPF_nao_informado_dependente"});
    case RPDE:
        return l({"RN_Registro_Unico", "ER_Declarante_flag_nao_Residentes"});
    case BRPDE:
        if (versao == 1)
            return l({"ER_OrdemRemessa", "RN_Relacao_Tabela_PJPJ"});
        return l({"ER_OrdemRemessa", "RN_Relacao_Tabela_PJPJ", "RN_NIF_Dispensa",
                  "RN_Justificativa_Dupla_NIF_Invalida"});
    case VRPDE:
        return l({"ER_OrdemValorRemessa", "RN_Forma_de_tributacao_valido", "RN_Valor_apos_encerramento"});
    case INF:
        return l({"RN_Registro_INF_Valido", "RN_Ordem_benificiario_INF_valida", "RN_Benificiario_INF_nao_duplicado"});
    case FIMZORV:
        return l({"RN_FIMZORV"});
    default:
        if (tipo >= RTRT && tipo <= DAJUD)
            return valores;
        return {};
    }
}

bool EhUnico(int tipo)
{
    return tipo == RZORV || tipo == RESPO || tipo == DECPF || tipo == DECPJ || tipo == PSE || tipo == RPDE ||
           tipo == FIMZORV;
}

} // namespace

std::unique_ptr<TRegistroVersao> TRegistroFactory::CriaRegistro(int tipo)
{
    TArquivoDados &dados = TArquivoDados::Instancia();
    return CriaRegistroVersao(dados.Versao, tipo, &dados.CamposBranco());
}

std::unique_ptr<TRegistroVersao> TRegistroFactory::CriaRegistroVersao(int versao, int tipo, TTFlagCampo *camposBranco)
{
    if (versao < 1 || versao > 4)
        return nullptr;
    auto registro = std::make_unique<TRegistroVersao>(quint8(versao), camposBranco);
    registro->SetTipoRegistro(tipo);
    if (!SemCampos(versao, tipo) && tipo >= 0 && tipo < QtdTiposRegistro) {
        registro->SetNumeroCampos(int(CamposDoTipo(versao, tipo).size()));
        registro->SetUnico(EhUnico(tipo));
        for (const QString &r : RegrasDoTipo(versao, tipo))
            registro->RegistraRegra(r);
    }
    registro->DimensionaCampos();
    TCampoFactory::CriaCampos(*registro);
    return registro;
}

void TCampoFactory::CriaCampos(TRegistroVersao &registro)
{
    const std::vector<TCampoDef> campos = CamposDoTipo(registro.Versao, registro.Tipo);
    for (size_t i = 0; i < campos.size(); ++i) {
        const TCampoDef &c = campos[i];
        registro.AdicionaCampo(int(i), c.nome, c.formato, c.variavel, c.tamanho, c.conteudo, c.opcional, c.tipo,
                               c.regras);
    }
}
