#include "validador/ConsultaImportacaoTabelas.h"

#include <QFile>
#include <functional>

namespace {

// Rows of a "|"-separated data file: comment lines ("#") and the header skipped;
// each row as a map from column name to text.
bool LeArquivo(const QString &nome, const std::function<void(const QHash<QString, QString> &)> &linha)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList cabecalho;
    while (!f.atEnd()) {
        const QString texto = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (texto.startsWith(QLatin1Char('#')) || texto.trimmed().isEmpty())
            continue;
        const QStringList partes = texto.split(QLatin1Char('|'));
        if (cabecalho.isEmpty()) {
            cabecalho = partes;
            continue;
        }
        QHash<QString, QString> valores;
        for (qsizetype i = 0; i < cabecalho.size(); ++i)
            valores.insert(cabecalho[i], i < partes.size() ? partes[i] : QString());
        linha(valores);
    }
    return true;
}

} // namespace

bool TConsultaImportacaoTabelas::CarregaArquivos(const QString &pasta)
{
    auto caminho = [&pasta](const char *nome) { return pasta + QLatin1Char('/') + QLatin1String(nome); };
    bool ok = LeArquivo(caminho("codret.csv"), [this](const QHash<QString, QString> &v) {
        TLinhaCodigo l;
        l.ano = v.value(QStringLiteral("ANO"));
        l.codigo = v.value(QStringLiteral("COD_RETENCAO"));
        l.anexo = v.value(QStringLiteral("ANEXO"));
        l.pfPjAmbos = v.value(QStringLiteral("PF_PJ_AMBOS"));
        l.resumo = v.value(QStringLiteral("RESUMO"));
        l.regime = v.value(QStringLiteral("REGIME"));
        l.comprovante = v.value(QStringLiteral("COMPROVANTE"));
        l.deducao = v.value(QStringLiteral("DEDUCAO"));
        l.isentos = v.value(QStringLiteral("RENDIMENTOS_ISENTOS"));
        l.in4 = v.value(QStringLiteral("IN4")) == QLatin1String("T");
        l.subJudice = v.value(QStringLiteral("SUBJUDICE")) == QLatin1String("T");
        l.natureza = v.value(QStringLiteral("NAT_DECLARANTE"));
        l.decimoTerceiro = v.value(QStringLiteral("DECIMO_TERCEIRO")) == QLatin1String("T");
        AdicionaCodigo(l);
    });
    ok = LeArquivo(caminho("tb_cd_retencao_remessa.csv"),
                   [this](const QHash<QString, QString> &v) {
                       AdicionaCodigoRemessa({v.value(QStringLiteral("TCRR_CD_RETENCAO")),
                                              v.value(QStringLiteral("TCRR_IN_FUNDO_CLUBE")),
                                              v.value(QStringLiteral("TCRR_TP_BENEFICIARIO")),
                                              v.value(QStringLiteral("TCRR_NATUREZAS_VALIDAS"))});
                   }) &&
         ok;
    ok = LeArquivo(caminho("tb_pais.csv"),
                   [this](const QHash<QString, QString> &v) { AdicionaPais(v.value(QStringLiteral("TPAI_CD")).toInt()); }) &&
         ok;
    ok = LeArquivo(caminho("tb_rel_fonte_beneficiario.csv"),
                   [this](const QHash<QString, QString> &v) { AdicionaRelacao(v.value(QStringLiteral("TRFB_CD"))); }) &&
         ok;
    ok = LeArquivo(caminho("tb_tipo_rendimento.csv"),
                   [this](const QHash<QString, QString> &v) {
                       AdicionaTipoRendimento(v.value(QStringLiteral("TTIR_CD_TIPO_RENDIMENTO")));
                   }) &&
         ok;
    ok = LeArquivo(caminho("tb_forma_tributacao.csv"),
                   [this](const QHash<QString, QString> &v) {
                       AdicionaFormaTributacao(v.value(QStringLiteral("TFOT_CD_FORMA_TRIBUTACAO")).toInt(),
                                               v.value(QStringLiteral("TFOT_IN_ZERO")) == QLatin1String("V"),
                                               v.value(QStringLiteral("TFOT_IN_NAO_ZERO")) == QLatin1String("V"));
                   }) &&
         ok;
    return ok;
}

void TConsultaImportacaoTabelas::AdicionaCodigo(const TLinhaCodigo &linha)
{
    codigos_[linha.codigo].push_back(linha);
}

void TConsultaImportacaoTabelas::Preenche(const TLinhaCodigo &l, quint8 natureza, TCodigoRetencao &c)
{
    c.Limpa();
    c.Ano = l.ano;
    c.SetCodigo(l.codigo);
    c.SetAnexo(l.anexo);
    c.SetPfPjAmbos(l.pfPjAmbos);
    c.SetResumo(l.resumo);
    c.SetRegime(l.regime);
    c.SetComprovante(l.comprovante);
    c.AtribuiDeducoes(l.deducao);
    c.AtribuiIsentos(l.isentos, natureza);
    c.SetIn4(l.in4);
    c.SubJudice = l.subJudice;
    c.NatDeclarante = l.natureza;
    c.CodigoAnoRecebimento = TCodigoRetencao::CalculaCodigoAnoRecebimento(l.ano, l.codigo);
    c.SetDecimoTerceiro(l.decimoTerceiro);
}

bool TConsultaImportacaoTabelas::BuscaCodigo(const QString &ano, const QString &codigo, const QString &anexo,
                                             quint8 natureza, TCodigoRetencao &c)
{
    const auto achado = codigos_.constFind(codigo);
    if (achado == codigos_.constEnd() || achado->empty())
        return false;
    const TLinhaCodigo *doAno = nullptr;
    for (const TLinhaCodigo &l : *achado) {
        if (l.ano != ano)
            continue;
        if (l.anexo == anexo) {
            Preenche(l, natureza, c);
            return true;
        }
        if (!doAno)
            doAno = &l;
    }
    Preenche(doAno ? *doAno : achado->front(), natureza, c);
    return true;
}

bool TConsultaImportacaoTabelas::BuscaCodigoRemessa(const QString &codigo, TCodigoRetencao &c)
{
    const auto achado = codigosRemessa_.constFind(codigo);
    if (achado == codigosRemessa_.constEnd())
        return false;
    c.Limpa();
    c.SetCodigo(achado->codigo);
    c.SetAnexo(achado->fundoClube);
    c.SetPfPjAmbos(achado->tipoBeneficiario);
    c.NatDeclarante = achado->naturezas;
    return true;
}

bool TConsultaImportacaoTabelas::FormaTributacaoValida(const QString &forma, qint64 impostoCentavos)
{
    bool ok = false;
    const int codigo = forma.trimmed().toInt(&ok);
    const auto achado = ok ? formas_.find(codigo) : formas_.end();
    if (achado == formas_.end())
        return false;
    return impostoCentavos > 0 ? achado->second.naoZero : achado->second.zero;
}

bool TConsultaImportacaoTabelas::RraExiste(quint8 tipo, const QString &processo, quint8, const QString &,
                                           const QString &cpfSemDv)
{
    return rras_.contains(QString::number(tipo) + QLatin1Char('/') + processo + QLatin1Char('/') + cpfSemDv);
}
