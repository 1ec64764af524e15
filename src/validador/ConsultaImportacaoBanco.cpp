#include "validador/ConsultaImportacaoBanco.h"

#include "database/qmtDAO.h"
#include "platform/fb/FbStatement.h"

namespace {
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
