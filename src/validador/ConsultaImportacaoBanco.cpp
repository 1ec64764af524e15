#include "validador/ConsultaImportacaoBanco.h"

#include "database/IBColecao.h"
#include "database/qmtDAO.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"

namespace {

// The procedures and queries of the open declaration file, on a transaction
// of their own.
class TAcessoDeclaracao : public TqmtDAO {
public:
    using TqmtDAO::Executa;
    using TqmtDAO::NovaConsulta;
    using TqmtDAO::NovaProcedure;
};

bool DeclaracaoAberta()
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    return banco && !banco->databaseName().isEmpty() && !FalhaBancoDeclaracao;
}

fb::Value TextoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? fb::Value() : fb::Value(texto);
}

QString Texto(const fb::Statement &linha, const char *coluna)
{
    return linha.field(QLatin1String(coluna)).asString().trimmed();
}
} // namespace

bool TConsultaImportacaoBanco::CarregaModelo()
{
    int codigos = 0;
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM CODRET"), [this, &codigos](const fb::Statement &l) {
        TLinhaCodigo c;
        c.ano = Texto(l, "ANO");
        c.codigo = Texto(l, "COD_RETENCAO");
        c.anexo = Texto(l, "ANEXO");
        c.pfPjAmbos = Texto(l, "PF_PJ_AMBOS");
        c.resumo = Texto(l, "RESUMO");
        c.regime = Texto(l, "REGIME");
        c.comprovante = Texto(l, "COMPROVANTE");
        c.deducao = Texto(l, "DEDUCAO");
        c.isentos = Texto(l, "RENDIMENTOS_ISENTOS");
        c.in4 = l.field(QStringLiteral("IN4")).asBool();
        c.subJudice = l.field(QStringLiteral("SUBJUDICE")).asBool();
        c.natureza = Texto(l, "NAT_DECLARANTE");
        c.decimoTerceiro = Texto(l, "DECIMO_TERCEIRO") == QLatin1String("T");
        AdicionaCodigo(c);
        ++codigos;
    });
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_TCRR"), [this](const fb::Statement &l) {
        AdicionaCodigoRemessa({Texto(l, "TCRR_CD_RETENCAO"), Texto(l, "TCRR_IN_FUNDO_CLUBE"),
                               Texto(l, "TCRR_TP_BENEFICIARIO"), Texto(l, "TCRR_NATUREZAS_VALIDAS")});
    });
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_PAISES"), [this](const fb::Statement &l) {
        AdicionaPais(l.field(QStringLiteral("TPAI_CD")).asInt());
    });
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM TB_REL_FONTE_BENEFICIARIO"),
                      [this](const fb::Statement &l) { AdicionaRelacao(Texto(l, "TRFB_CD")); });
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM TB_TIPO_RENDIMENTO"),
                      [this](const fb::Statement &l) { AdicionaTipoRendimento(Texto(l, "TTIR_CD_TIPO_RENDIMENTO")); });
    TqmtDAO::LeModelo(QStringLiteral("SELECT * FROM CONSULT_TODOS_TFOT"), [this](const fb::Statement &l) {
        AdicionaFormaTributacao(l.field(QStringLiteral("TFOT_CD_FORMA_TRIBUTACAO")).asInt(),
                                Texto(l, "TFOT_IN_ZERO") == QLatin1String("V"),
                                Texto(l, "TFOT_IN_NAO_ZERO") == QLatin1String("V"));
    });
    return codigos > 0;
}

bool TConsultaImportacaoBanco::ExistemRra()
{
    if (!DeclaracaoAberta())
        return false;
    TAcessoDeclaracao acesso;
    auto consulta = acesso.NovaConsulta(QStringLiteral("SELECT RRADEC, RRAJUS FROM RRA_ITEM_TOTAL T"));
    if (!acesso.AbrirConsulta(consulta.get()) || consulta->eof())
        return false;
    return consulta->field(QStringLiteral("RRADEC")).asInt() + consulta->field(QStringLiteral("RRAJUS")).asInt() > 0;
}

bool TConsultaImportacaoBanco::RraExiste(quint8 tipo, const QString &processo, quint8, const QString &,
                                         const QString &cpfSemDv)
{
    if (!DeclaracaoAberta())
        return false;
    // The item being compared carries its kind, process and beneficiary: no
    // key, nature or lawyer of its own yet.
    TAcessoDeclaracao acesso;
    auto proc = acesso.NovaProcedure(QStringLiteral("RRA_ITEM_EXISTE"));
    proc->setParam(QStringLiteral("RRA_ITEM_ID_E"), fb::Value());
    proc->setParam(QStringLiteral("IN_TIPO_RRA_E"), tipo == 1 ? QStringLiteral("1") : QStringLiteral("2"));
    proc->setParam(QStringLiteral("IN_PF_PJ_E"), QStringLiteral("1"));
    proc->setParam(QStringLiteral("NR_PF_PJ_E"), cpfSemDv);
    proc->setParam(QStringLiteral("NATUREZA_E"), fb::Value());
    proc->setParam(QStringLiteral("RRA_PROCESSO_E"), TextoOuNulo(processo));
    proc->setNull(QStringLiteral("IN_PF_PJ_ADVOGADO_E"));
    proc->setNull(QStringLiteral("NR_ADVOGADO_E"));
    if (!acesso.Executa(*proc))
        return false;
    return proc->param(QStringLiteral("EXISTE")).asString() != QStringLiteral("0");
}

qint64 TConsultaImportacaoBanco::ConsultaOperadora(const QString &cnpjSemDv)
{
    if (!DeclaracaoAberta())
        return 0;
    TAcessoDeclaracao acesso;
    auto proc = acesso.NovaProcedure(QStringLiteral("CONSULT_PS_OPERADORA_JA_EXISTE"));
    proc->setParam(QStringLiteral("TPO_NR_PF_PJ"), cnpjSemDv);
    proc->setParam(QStringLiteral("TPO_IN_PF_PJ"), QStringLiteral("2"));
    return acesso.Executa(*proc) ? proc->param(QStringLiteral("TPO_ID_R")).asInt64() : 0;
}

bool TConsultaImportacaoBanco::TitularExiste(qint64 operadora, const QString &cpfSemDv)
{
    if (!DeclaracaoAberta())
        return false;
    TAcessoDeclaracao acesso;
    auto proc = acesso.NovaProcedure(QStringLiteral("CONSULT_PS_TITULAR_JA_EXISTE"));
    proc->setParam(QStringLiteral("TPT_TPO_ID"), operadora);
    proc->setParam(QStringLiteral("TPT_NR_PF_PJ"), cpfSemDv);
    proc->setParam(QStringLiteral("TPT_IN_PF_PJ"), QStringLiteral("1"));
    return acesso.Executa(*proc) && proc->param(QStringLiteral("TPT_ID_R")).asInt64() != 0;
}

qint64 TConsultaImportacaoBanco::ConsultaRemessa(const QString &tipo, const QString &nif, int pais)
{
    if (!DeclaracaoAberta())
        return 0;
    TAcessoDeclaracao acesso;
    auto proc = acesso.NovaProcedure(QStringLiteral("BUSCA_REMESSA"));
    proc->setParam(QStringLiteral("TREM_IN_PF_PJ"), tipo);
    proc->setParam(QStringLiteral("TREM_CD_PAIS"), pais);
    proc->setParam(QStringLiteral("TREM_NIF"), nif);
    return acesso.Executa(*proc) ? proc->param(QStringLiteral("TREM_IDO")).asInt64() : 0;
}
