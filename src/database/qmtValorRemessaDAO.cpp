#include "database/qmtValorRemessaDAO.h"

#include <QDate>

#include "database/qmtFormaTributacaoDAO.h"
#include "model/Monetario.h"

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QDate kDataZero(1899, 12, 30);

// The screens' amount text as an exact decimal (an unreadable text is 0).
fb::Value Valor(const QString &texto)
{
    qint64 valor = 0;
    LeValorRemessa(texto, valor);
    return fb::Value::money(valor);
}

} // namespace

QString TextoValorRemessa(qint64 valor)
{
    // The amount with four decimals, then the trailing zeros (and a bare comma) go.
    QString texto = MoneyParaTexto(valor, 4, false);
    if (texto.contains(u',')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u','))
            texto.chop(1);
    }
    return texto;
}

void TqmtValorRemessaDAO::Exclui(int id)
{
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_VL_REMESSA"));
    proc->setParam(QStringLiteral("TVRE_ID"), id);
    if (Executa(*proc))
        Commit();
}

void TqmtValorRemessaDAO::DefineEntradas(fb::StoredProc &proc, TqmtValorRemessa &valor)
{
    const QDate data = valor.Data().isEmpty() ? kDataZero : QDate::fromString(valor.Data(), kFormatoData);
    proc.setParam(QStringLiteral("TVRE_DATA"), data);
    proc.setParam(QStringLiteral("TVRE_CD_RETENCAO"), valor.CodigoRetencao());
    proc.setParam(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO"), valor.TipoRendimento().toInt());
    proc.setParam(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO"), valor.FormaTributacao().toInt());
    proc.setParam(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO"), Valor(valor.ValorPago()));
    proc.setParam(QStringLiteral("TVRE_VL_IRRF"), Valor(valor.ValorIrrf()));
    proc.setParam(QStringLiteral("TREM_ID"), valor.Remessa() ? valor.Remessa()->Id() : valor.IdRemessa());
}

int TqmtValorRemessaDAO::Inclui(TqmtValorRemessa &valor)
{
    auto proc = NovaProcedure(QStringLiteral("INCLUI_VL_REMESSA"));
    DefineEntradas(*proc, valor);
    if (!Executa(*proc))
        return 0;
    const int id = proc->param(QStringLiteral("TVRE_ID_O")).asInt();
    CommitRetaining();
    return id;
}

void TqmtValorRemessaDAO::Atualiza(TqmtValorRemessa &valor)
{
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_VL_REMESSA"));
    proc->setParam(QStringLiteral("TVRE_ID"), valor.Id());
    DefineEntradas(*proc, valor);
    if (Executa(*proc))
        CommitRetaining();
}

TqmtValorRemessaDAO::TLista TqmtValorRemessaDAO::Lista(int idRemessa)
{
    TLista lista;
    ListaObjetos(idRemessa, lista);
    return lista;
}

void TqmtValorRemessaDAO::ListaObjetos(int idRemessa, TLista &lista)
{
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_VL_POR_REMESSA(:TREM_ID_I)"));
    consulta->setParam(QStringLiteral("TREM_ID_I"), idRemessa);
    if (!AbrirConsulta(consulta.get()))
        return;
    for (; !consulta->eof(); consulta->next()) {
        auto v = std::make_unique<TqmtValorRemessa>();
        v->SetId(consulta->field(QStringLiteral("TVRE_ID")).asInt());
        const QDate data = consulta->field(QStringLiteral("TVRE_DATA")).asDate();
        v->SetData(!data.isValid() || data == kDataZero ? QString() : data.toString(kFormatoData));
        v->SetCodigoRetencao(consulta->field(QStringLiteral("TVRE_CD_RETENCAO")).asString());
        v->SetTipoRendimento(QString::number(consulta->field(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO")).asInt()));
        v->SetFormaTributacao(QString::number(consulta->field(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO")).asInt()));
        v->SetValorPago(TextoValorRemessa(consulta->field(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO")).asMoney()));
        v->SetValorIrrf(TextoValorRemessa(consulta->field(QStringLiteral("TVRE_VL_IRRF")).asMoney()));
        v->SetIdRemessa(consulta->field(QStringLiteral("TREM_ID")).asInt());
        lista.push_back(std::move(v));
    }
    consulta->close();
}
