#include "model/Erros.h"

#include "model/FalhaMotor.h"
#include "model/Mensagens.h"
#include "model/Util.h"

std::function<bool()> FoPendenciasVerificando;
std::function<void()> FoPendenciasMinimiza;
std::function<void()> FoPesquisarMinimiza;

namespace {

// The program-wide limit state shared by every TErros.
struct EstadoLimites {
    int limiteErros = 5000;
    int limiteAvisos = 5000;
    int contagemAvisos = 0;
    bool limiteAtingido = false;
};

EstadoLimites &limites()
{
    static EstadoLimites estado;
    return estado;
}

std::function<void()> &tratadorErro()
{
    static std::function<void()> tratador;
    return tratador;
}

quint16 comAjuda(quint16 botoes, qint32 contextoAjuda)
{
    return contextoAjuda > 0 ? quint16(botoes | TErro::BotaoAjuda) : botoes;
}

} // namespace

// --- TErro -----------------------------------------------------------------

TErro TErro::Create(quint16 codigo, const QString &argumentos, qint32 contextoAjuda)
{
    TErro e;
    e.Inicia(codigo, argumentos, Erro, BotaoOk, contextoAjuda);
    return e;
}

TErro TErro::CreateTipo(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                        qint32 contextoAjuda)
{
    TErro e;
    e.Inicia(codigo, argumentos, gravidade, botoes, contextoAjuda);
    return e;
}

TErro TErro::CreatePendencia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                             qint32 contextoAjuda, const QString &aQuemPertence, const QString &quemEh,
                             quint8 objeto)
{
    TErro e;
    e.IniciaPendencia(codigo, argumentos, gravidade, botoes, contextoAjuda, aQuemPertence, quemEh, objeto);
    return e;
}

void TErro::Inicia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                   qint32 contextoAjuda)
{
    codigo_ = codigo;
    argumentos_ = argumentos;
    gravidade_ = gravidade;
    botoes_ = comAjuda(botoes, contextoAjuda);
    contextoAjuda_ = contextoAjuda;
    SetMessage(FormataMensagem(codigo, argumentos));
}

void TErro::IniciaPendencia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                            qint32 contextoAjuda, const QString &aQuemPertence, const QString &quemEh,
                            quint8 objeto)
{
    // Past the warning limit a warning is not even formatted: its list drops it.
    if (limites().limiteAtingido && gravidade != Erro)
        return;
    Inicia(codigo, argumentos, gravidade, botoes, contextoAjuda);
    aQuemPertence_ = aQuemPertence;
    quemEh_ = quemEh;
    objeto_ = objeto;
}

void TErro::SetMessage(const QString &texto)
{
    message_ = texto;
    utf8_ = texto.toUtf8();
}

QString TErro::TextoMensagem(quint16 codigo)
{
    if (codigo >= QuantidadeMensagens)
        return QString();
    return TabelaMensagens[codigo].toString();
}

QString TErro::FormataMensagem(quint16 codigo, const QString &argumentos)
{
    QString texto = TextoMensagem(codigo);
    const qsizetype tamArgs = argumentos.size();
    qsizetype inicio = 0;   // start of the next argument
    qsizetype varredura = 0; // scan position in the argument text
    bool achouMarcador = false;

    // Every position before the last character may start a placeholder; the
    // length is re-read after every change. An inserted argument is scanned
    // like the rest of the text from its second character on.
    for (qsizetype i = 0; i < texto.size() - 1; ++i) {
        if (texto.at(i) != QLatin1Char('%') || texto.at(i + 1) != QLatin1Char('s'))
            continue;
        achouMarcador = true;

        QString parte;
        while (varredura < tamArgs) {
            if (argumentos.at(varredura) == QLatin1Char(';')) {
                parte = argumentos.mid(inicio, varredura - inicio);
                ++varredura;
                inicio = varredura;
                break;
            }
            if (varredura == tamArgs - 1) {
                parte = argumentos.mid(inicio);
                ++varredura;
                break;
            }
            ++varredura;
        }

        // An empty argument takes the character after the placeholder with it.
        texto.remove(i, parte.isEmpty() ? 3 : 2);
        texto.insert(i, parte);
    }

    // Whatever was not taken by a placeholder is appended. (A rest of a single
    // character is appended like any longer one.)
    if (!argumentos.isEmpty() && (!achouMarcador || varredura < tamArgs))
        texto += QStringLiteral(": ") + argumentos.mid(varredura);

    if (!texto.contains(QLatin1Char('?')))
        texto += QLatin1Char('.');
    return texto;
}

int TErro::ExibeMensagem(const QString &texto, quint8 tipo, quint16 botoes, qint32 contextoAjuda)
{
    if (FoPesquisarMinimiza)
        FoPesquisarMinimiza();
    // Silent only while the pending-errors window's check runs: once it has
    // ended the clerk works on in the main window with the window open, and
    // a refusal there (a tree click that does not leave a refused record) is
    // told, or the clerk is held with nothing to see.
    if (FoPendenciasVerificando && FoPendenciasVerificando())
        return 0;
    if (FoPendenciasMinimiza)
        FoPendenciasMinimiza();
    const int resultado = CaixaMensagem(texto, tipo, botoes, contextoAjuda);
    if (tipo == Erro && tratadorErro())
        tratadorErro()();
    return resultado;
}

void TErro::DefineTratadorErro(std::function<void()> tratador)
{
    tratadorErro() = std::move(tratador);
}

int TErro::Exibe() const
{
    return ExibeMensagem(Mensagem(), gravidade_, botoes_, contextoAjuda_);
}

// --- TErros ----------------------------------------------------------------

TErros::TErros(bool limitaAvisos)
    : limitaAvisos_(limitaAvisos)
{
    EstadoLimites &l = limites();
    l.limiteErros = 5000;
    l.limiteAvisos = 5000;
    l.contagemAvisos = 0;
    l.limiteAtingido = false;
}

void TErros::Adiciona(std::unique_ptr<TErro> erro)
{
    if (!erro)
        return;
    EstadoLimites &l = limites();
    if (erro->Gravidade() == TErro::Erro) {
        semErro_ = false;
    } else if (!l.limiteAtingido) {
        ++l.contagemAvisos;
        if (l.contagemAvisos > l.limiteAvisos)
            l.limiteAtingido = true;
    }
    if (erro->Gravidade() == TErro::Erro || !limitaAvisos_ || !l.limiteAtingido)
        itens_.push_back(std::move(erro));
    // A warning that is not kept is freed here.
}

TErro *TErros::Item(int indice) const
{
    if (indice < 0 || indice >= Quantidade())
        return nullptr;
    return itens_[std::size_t(indice)].get();
}

void TErros::Limpa()
{
    itens_.clear();
    semErro_ = true;
}

bool TErros::ContemCodigo(quint16 codigo) const
{
    for (const auto &e : itens_)
        if (e->Codigo() == codigo)
            return true;
    return false;
}

void TErros::RemoveCodigo(quint16 codigo)
{
    std::erase_if(itens_, [codigo](const std::unique_ptr<TErro> &e) { return e->Codigo() == codigo; });
}

int TErros::LimiteErros()
{
    return limites().limiteErros;
}

int TErros::LimiteAvisos()
{
    return limites().limiteAvisos;
}

int TErros::ContagemAvisos()
{
    return limites().contagemAvisos;
}

bool TErros::LimiteAtingido()
{
    return limites().limiteAtingido;
}

namespace {
// The engine's failures of a known kind reach every box in the words of
// falhamotor::Texto: this unit is in every program that shows the program's
// messages, so the words are set before anything attaches a database.
[[maybe_unused]] const bool falhasDoMotorRedigidas = (fb::Error::setWording(&falhamotor::Texto), true);
} // namespace
