/*
 * Setters store the new value before calling Notifica, so observers already read the new text when
 * they are updated.
 */
#include "model/DadoBasico.h"

TDadoBasico::~TDadoBasico()
{
    // The descendant's part is already destroyed here, so observers calling GetTexto get the
    // base's empty text.
    DesligaObservadores();
}

QString TDadoBasico::GetTextoExibicao() const
{
    return GetTexto();
}

void TDadoBasico::SetTexto(const QString &)
{
    Notifica();
}

QString TDadoBasico::GetTexto() const
{
    return QString();
}

void TDadoBasico::AdicionaObservador(IObservavel *observador)
{
    observadores_.Adiciona(observador);
}

void TDadoBasico::RemoveObservador(IObservavel *observador)
{
    observadores_.Remove(observador);
}

void TDadoBasico::DesligaObservadores()
{
    observadores_.Desliga(this);
}

void TDadoBasico::Notifica()
{
    alterado_ = true;
    observadores_.Atualiza(this);
}

QString TrimControle(const QString &texto)
{
    qsizetype ini = 0;
    qsizetype fim = texto.size();
    while (ini < fim && texto.at(ini).unicode() <= 32)
        ++ini;
    // Text made only of blanks leaves ini equal to fim, so this bound stops the loop and the
    // result is empty.
    while (fim > ini && texto.at(fim - 1).unicode() <= 32)
        --fim;
    return texto.mid(ini, fim - ini);
}

void TTexto::SetTexto(const QString &texto)
{
    texto_ = TrimControle(texto);
    Notifica();
}

void TTexto::Limpa()
{
    texto_.clear();
    Notifica();
}
