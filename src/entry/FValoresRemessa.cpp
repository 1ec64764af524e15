/*
 * Keeps the payments of a beneficiary in a vector with the index of a current row, and answers its
 * controller from them. A load runs through LimpaValores, one AdicionaValor per payment and then
 * FimCarga, which sorts the rows, goes to the first and sets the date limits. The single-value
 * getters go through LinhaAtual and give zero or an empty string when there is no current row.
 * Amounts stay in Money throughout and become double only in GetIrrf and GetValorPago.
 */
#include "entry/FValoresRemessa.h"

#include <algorithm>

#include "database/qmtValorRemessa.h"
#include "ui/FormMessageZorv.h"

namespace {

// Empty or unreadable text counts as 0, so the row still loads and adds nothing to the sums.
Money LeValor(const QString &texto)
{
    Money valor = 0;
    return texto.trimmed().isEmpty() || !TextoParaMoney(texto.trimmed(), valor) ? 0 : valor;
}

} // namespace

const QMap<QString, QString> &TfrmValoresRemessa::MapaCampos()
{
    static const QMap<QString, QString> mapa = {
        {QStringLiteral("0"), QStringLiteral("edtData")},          {QStringLiteral("1"), QStringLiteral("edtRendimentoPago")},
        {QStringLiteral("2"), QStringLiteral("cbbCdRetencao")},    {QStringLiteral("4"), QStringLiteral("cbbFormaTributacao")},
        {QStringLiteral("6"), QStringLiteral("edtIRRF")},          {QStringLiteral("7"), QStringLiteral("cbbTipoRendimento")}};
    return mapa;
}

// True says only that the handler was called, not that the field passed: the handler's verdict
// does not come back here.
bool TfrmValoresRemessa::VerificaCampo(quint8 campo, const QString &destino, bool botaoBitmap)
{
    if (botaoBitmap || !onValidaCampo_ || destino == QLatin1String("btnBbDesfazer"))
        return false;
    onValidaCampo_(campo);
    return true;
}

// On the second of three rows this gives "2/3". With no current row it counts the row about to be
// added: "4/4" after three rows, "1/1" on an empty list.
QString TfrmValoresRemessa::Contador() const
{
    const int n = int(linhas_.size());
    if (atual_ >= 0 && n > 0)
        return QStringLiteral("%1/%2").arg(atual_ + 1).arg(n);
    return QStringLiteral("%1/%1").arg(n + 1);
}

Money TfrmValoresRemessa::SomaRendimentoPago() const
{
    Money soma = 0;
    for (const TLinha &l : linhas_)
        soma += l.rendimentoPago;
    return soma;
}

Money TfrmValoresRemessa::SomaIRRF() const
{
    Money soma = 0;
    for (const TLinha &l : linhas_)
        soma += l.irrf;
    return soma;
}

// With the letter F the codes marked F and A stay and those marked J drop out; with no letter set,
// the whole list is offered.
std::vector<TfrmValoresRemessa::TCodigo> TfrmValoresRemessa::CodigosVisiveis() const
{
    if (letraTipo_.isEmpty())
        return codigos_;
    std::vector<TCodigo> visiveis;
    for (const TCodigo &c : codigos_)
        if (c.tipoBeneficiario == QLatin1String("A") || c.tipoBeneficiario == letraTipo_)
            visiveis.push_back(c);
    return visiveis;
}

std::vector<TfrmValoresRemessa::TForma> TfrmValoresRemessa::FormasVisiveis() const
{
    const TLinha *l = LinhaAtual();
    // No current row counts as no tax withheld, so the forms flagged for zero are offered.
    const bool comImposto = l && l->irrf != 0;
    std::vector<TForma> visiveis;
    for (const TForma &f : formas_)
        if (comImposto ? f.inNaoZero : f.inZero)
            visiveis.push_back(f);
    return visiveis;
}

const TfrmValoresRemessa::TLinha *TfrmValoresRemessa::LinhaAtual() const
{
    // The pointer goes into linhas_, so it must not be kept across a load, an added row or a sort.
    return atual_ >= 0 && atual_ < int(linhas_.size()) ? &linhas_[size_t(atual_)] : nullptr;
}

void TfrmValoresRemessa::Move(int linha)
{
    if (linha >= 0 && linha < int(linhas_.size()))
        atual_ = linha;
}

// An unknown key leaves the current row as it was, and if two rows share an id the later one wins.
// Ids are compared as decimal text, so "07" does not find row 7.
void TfrmValoresRemessa::Posicionar(const QString &chave, const QString &)
{
    if (chave.isEmpty())
        return;
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (QString::number(linhas_[i].id) == chave.trimmed())
            atual_ = int(i);
}

// Only the payments go; the pick lists and the kind of beneficiary stay for the next load.
void TfrmValoresRemessa::LimpaValores()
{
    linhas_.clear();
    atual_ = -1;
}

void TfrmValoresRemessa::FimCarga()
{
    // The list reads in date order; rows without a date go first.
    std::stable_sort(linhas_.begin(), linhas_.end(), [](const TLinha &a, const TLinha &b) { return a.data < b.data; });
    // AdicionaValor left the index on the last row loaded, which after the sort may be another
    // payment, so it is set afresh.
    atual_ = linhas_.empty() ? -1 : 0;
    DefineLimitesData();
    habilitado_ = true;
}

void TfrmValoresRemessa::DefineLimitesData()
{
    // Without a declaration, or with a year that is not a number, the year is 0 and both limits
    // become null dates.
    const int ano = declaracao_ ? declaracao_->GetAnoCalendario().toInt() : 0;
    dataMinima_ = ano > 0 ? QDate(ano, 1, 1) : QDate();
    dataMaxima_ = ano > 0 ? QDate(ano, 12, 31) : QDate();
}

void TfrmValoresRemessa::AdicionaValor(const TqmtValorRemessa &valor)
{
    TLinha l;
    l.id = valor.Id();
    // Text that does not fit this format gives an invalid date, which GetData later returns as an
    // empty string.
    l.data = valor.Data().isEmpty() ? QDate() : QDate::fromString(valor.Data(), QStringLiteral("dd/MM/yyyy"));
    l.cdRetencao = valor.CodigoRetencao();
    l.cdTipoRendimento = valor.TipoRendimento().toInt();
    l.cdFormaTributacao = valor.FormaTributacao().toInt();
    l.rendimentoPago = LeValor(valor.ValorPago());
    l.irrf = LeValor(valor.ValorIrrf());
    linhas_.push_back(l);
    // The new row becomes the current one, so the getters and SetId then refer to it.
    atual_ = int(linhas_.size()) - 1;
}

void TfrmValoresRemessa::AdicionaCodigoRetencao(const TCodigoRetencao &codigo)
{
    codigos_.push_back({codigo.GetCodigo(), codigo.GetResumo(), codigo.GetPfPjAmbos()});
}

void TfrmValoresRemessa::AdicionaTipoRendimento(const TqmtTipoRendimento &tipo)
{
    tipos_.push_back(tipo);
}

void TfrmValoresRemessa::AdicionaFormaTributacao(const TqmtFormaTributacao &forma)
{
    // A form whose two flags both differ from "V" is never offered by FormasVisiveis.
    formas_.push_back({forma.Codigo, forma.Descricao, forma.InZero == QLatin1String("V"),
                       forma.InNaoZero == QLatin1String("V")});
}

void TfrmValoresRemessa::MostraErro(const TqmtErro &erro)
{
    const bool aviso = erro.Valor() != 0;
    TFormMessageZorv::MostraMensagem(erro.Mensagem(), aviso ? QStringLiteral("Aviso") : QStringLiteral("Erro"),
                                     aviso ? 48 : 16);
}

int TfrmValoresRemessa::GetFormaTributacao()
{
    const TLinha *l = LinhaAtual();
    return l ? l->cdFormaTributacao : 0;
}

QString TfrmValoresRemessa::GetCodigoRetencao()
{
    const TLinha *l = LinhaAtual();
    return l ? l->cdRetencao : QString();
}

int TfrmValoresRemessa::GetTipoRendimento()
{
    const TLinha *l = LinhaAtual();
    return l ? l->cdTipoRendimento : 0;
}

QString TfrmValoresRemessa::GetData()
{
    const TLinha *l = LinhaAtual();
    return l && l->data.isValid() ? l->data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

int TfrmValoresRemessa::GetId()
{
    const TLinha *l = LinhaAtual();
    return l ? l->id : 0;
}

// The contract speaks floating point; the list keeps ten-thousandths.
double TfrmValoresRemessa::GetIrrf()
{
    const TLinha *l = LinhaAtual();
    // Dividing as double keeps the decimals: 1234500 ten-thousandths come out as 123.45.
    return l ? double(l->irrf) / double(MoneyUnidade) : 0.0;
}

double TfrmValoresRemessa::GetValorPago()
{
    const TLinha *l = LinhaAtual();
    return l ? double(l->rendimentoPago) / double(MoneyUnidade) : 0.0;
}

void TfrmValoresRemessa::SetId(int id)
{
    // LinhaAtual gives read-only access, so the range check is repeated here; with no current row
    // the id is dropped.
    if (atual_ >= 0 && atual_ < int(linhas_.size()))
        linhas_[size_t(atual_)].id = id;
}
