/*
 * Stores, removes and lists payments abroad, turning the screen's texts into database values and
 * back. Inclui and Atualiza send a payment's texts to stored procedures through DefineEntradas;
 * Grava sends a typed row through PreparaLinha, which a caller can also use in its own
 * transaction. The writing methods open a TGravacao first and call Conclui only after the
 * statement has succeeded. ListaObjetos rebuilds the texts with the same date format and amount
 * form that the writing side reads.
 */
#include "database/qmtValorRemessaDAO.h"

#include <QDate>

#include "database/qmtFormaTributacaoDAO.h"
#include "model/Monetario.h"

namespace {

// In Qt's date formats "MM" is the month; "mm" would be minutes.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// Day zero of Delphi's TDateTime, used here as "no date": DefineEntradas writes it for an empty
// text and ListaObjetos turns it back into one.
const QDate kDataZero(1899, 12, 30);

// The screens' amount text as an exact decimal (an unreadable text is 0).
fb::Value Valor(const QString &texto)
{
    qint64 valor = 0;
    LeValorRemessa(texto, valor);
    return fb::Value::money(valor);
}

} // namespace

// For example 12345000 becomes "1234,5000" and then "1234,5"; 0 becomes "0,0000", then "0," and at
// last "0".
QString TextoValorRemessa(qint64 valor)
{
    // The amount with four decimals, then the trailing zeros (and a bare comma) go.
    QString texto = MoneyParaTexto(valor, 4, false);
    // Zeros are cut only behind a comma; without this test a text such as "100" would shrink to
    // "1".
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
    TGravacao exclusao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_VL_REMESSA"));
    proc->setParam(QStringLiteral("TVRE_ID"), id);
    if (Executa(*proc))
        exclusao.Conclui();
}

void TqmtValorRemessaDAO::DefineEntradas(fb::StoredProc &proc, TqmtValorRemessa &valor)
{
    const QDate data = valor.Data().isEmpty() ? kDataZero : QDate::fromString(valor.Data(), kFormatoData);
    proc.setParam(QStringLiteral("TVRE_DATA"), data);
    proc.setParam(QStringLiteral("TVRE_CD_RETENCAO"), valor.CodigoRetencao());
    // toInt gives 0 for an empty or unreadable text, so a missing kind or form goes to the
    // procedure as 0, not as null.
    proc.setParam(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO"), valor.TipoRendimento().toInt());
    proc.setParam(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO"), valor.FormaTributacao().toInt());
    proc.setParam(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO"), Valor(valor.ValorPago()));
    proc.setParam(QStringLiteral("TVRE_VL_IRRF"), Valor(valor.ValorIrrf()));
    // A linked beneficiary's key, read at the moment of writing, wins over the key kept in the
    // payment, which serves payments that came from a list.
    proc.setParam(QStringLiteral("TREM_ID"), valor.Remessa() ? valor.Remessa()->Id() : valor.IdRemessa());
}

int TqmtValorRemessaDAO::Inclui(TqmtValorRemessa &valor)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("INCLUI_VL_REMESSA"));
    DefineEntradas(*proc, valor);
    if (!Executa(*proc))
        return 0;
    const int id = proc->param(QStringLiteral("TVRE_ID_O")).asInt();
    // The key counts only once the work is concluded; 0 tells the caller that the procedure or its
    // conclusion failed.
    return gravacao.Conclui() ? id : 0;
}

void TqmtValorRemessaDAO::Atualiza(TqmtValorRemessa &valor)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_VL_REMESSA"));
    // The key is set apart because DefineEntradas also serves Inclui, where the procedure hands
    // the key out.
    proc->setParam(QStringLiteral("TVRE_ID"), valor.Id());
    DefineEntradas(*proc, valor);
    if (Executa(*proc))
        gravacao.Conclui();
}

int TqmtValorRemessaDAO::ProximoId()
{
    return ChaveDaSequencia(QStringLiteral("GEN_TB_VALOR_REMESSA"), QStringLiteral("TB_VALOR_REMESSA"),
                            QStringLiteral("TVRE_ID"));
}

void TqmtValorRemessaDAO::PreparaLinha(fb::Statement &comando, const TLinha &linha)
{
    // Both statements name the same eight parameters, so the bindings below serve either one. A
    // column added here needs its place in both texts and a binding.
    comando.setSql(
        linha.nova ? QStringLiteral("insert into TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                                    "TVRE_CD_TIPO_RENDIMENTO, TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                                    "values (:TVRE_ID, :TREM_ID, :TVRE_DATA, :TVRE_CD_RETENCAO, :TVRE_CD_TIPO_RENDIMENTO, "
                                    ":TVRE_CD_FORMA_TRIBUTACAO, :TVRE_VL_RENDIMENTO_PAGO, :TVRE_VL_IRRF)")
                   : QStringLiteral("update TB_VALOR_REMESSA set TREM_ID = :TREM_ID, TVRE_DATA = :TVRE_DATA, "
                                    "TVRE_CD_RETENCAO = :TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO = :TVRE_CD_TIPO_RENDIMENTO, "
                                    "TVRE_CD_FORMA_TRIBUTACAO = :TVRE_CD_FORMA_TRIBUTACAO, "
                                    "TVRE_VL_RENDIMENTO_PAGO = :TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF = :TVRE_VL_IRRF "
                                    "where TVRE_ID = :TVRE_ID"));
    const auto inteiro = [](const std::optional<int> &v) { return v ? fb::Value(*v) : fb::Value(); };
    comando.setParam(QStringLiteral("TVRE_ID"), linha.id);
    comando.setParam(QStringLiteral("TREM_ID"), linha.idRemessa);
    // A missing date goes in as null here, unlike the zero date of DefineEntradas; ListaObjetos
    // shows an invalid date and the zero date alike as empty.
    comando.setParam(QStringLiteral("TVRE_DATA"), linha.data.isValid() ? fb::Value(linha.data) : fb::Value());
    comando.setParam(QStringLiteral("TVRE_CD_RETENCAO"), linha.cdRetencao);
    comando.setParam(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO"), inteiro(linha.tipoRendimento));
    comando.setParam(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO"), inteiro(linha.formaTributacao));
    // The row's amounts are already in ten-thousandths, so no text is parsed on this path.
    comando.setParam(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO"), fb::Value::money(linha.valorPago));
    comando.setParam(QStringLiteral("TVRE_VL_IRRF"), fb::Value::money(linha.valorIrrf));
}

void TqmtValorRemessaDAO::Grava(const TLinha &linha)
{
    TGravacao gravacao(*this);
    // The statement starts without text because PreparaLinha chooses between insert and update.
    auto comando = NovaConsulta(QString());
    PreparaLinha(*comando, linha);
    if (ExecutaConsulta(comando.get()))
        gravacao.Conclui();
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
    // When the query does not open, the caller's list stays as it was.
    if (!AbrirConsulta(consulta.get()))
        return;
    for (; !consulta->eof(); consulta->next()) {
        auto v = std::make_unique<TqmtValorRemessa>();
        v->SetId(consulta->field(QStringLiteral("TVRE_ID")).asInt());
        const QDate data = consulta->field(QStringLiteral("TVRE_DATA")).asDate();
        v->SetData(!data.isValid() || data == kDataZero ? QString() : data.toString(kFormatoData));
        v->SetCodigoRetencao(consulta->field(QStringLiteral("TVRE_CD_RETENCAO")).asString());
        // Kind and form come back as plain numbers, so a stored 0 reads "0" and not an empty text.
        v->SetTipoRendimento(QString::number(consulta->field(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO")).asInt()));
        v->SetFormaTributacao(QString::number(consulta->field(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO")).asInt()));
        v->SetValorPago(TextoValorRemessa(consulta->field(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO")).asMoney()));
        v->SetValorIrrf(TextoValorRemessa(consulta->field(QStringLiteral("TVRE_VL_IRRF")).asMoney()));
        // Only the key is filled in; Remessa() stays null until a caller links the beneficiary,
        // and the checks that depend on it need that link.
        v->SetIdRemessa(consulta->field(QStringLiteral("TREM_ID")).asInt());
        lista.push_back(std::move(v));
    }
    consulta->close();
}
