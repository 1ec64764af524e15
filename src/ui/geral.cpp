/*
 * Builds the program's icon lists once, on the first call of Instancia. The constructor registers
 * the bundled resources, then turns the file names into icons in table order and appends the same
 * icon to both lists.
 */
#include "ui/geral.h"

#include <QPainter>
#include <QPixmap>

// Stands outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside a
// namespace.
static void IniciaRecursosIcones()
{
    // The resources of a static library must be registered by name.
    Q_INIT_RESOURCE(icones);
}

namespace {

// The order must follow TImagemGeral, whose values index the lists.
const char *const kNomes[QuantidadeImagens] = {
    "nova", "abrir", "fechar", "excluir", "importar", "imprimir", "pendencias", "gravar",
    "transmitir", "pesquisar", "calculadora", "ajuda", "sobre", "copia", "restaurar", "ok",
    "cancelar", "voltar", "avancar", "concluir", "sair", "impressora", "internet", "assistente",
    "novidades", "conteudo", "analisar",
};

// A picture of the list: the 20-pixel icon centred on a 24 x 20 cell, at 1x and 2x.
QIcon Celula(const QString &nome)
{
    QIcon icone;
    for (int escala : {1, 2}) {
        const QString arquivo = QStringLiteral(":/icones/") + nome + (escala == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
        QPixmap origem(arquivo);
        QPixmap celula(TDmGeral::TamanhoImagem * escala);
        celula.fill(Qt::transparent);
        // A picture that fails to load leaves a transparent cell, so later positions do not shift.
        if (!origem.isNull()) {
            QPainter p(&celula);
            p.drawPixmap((celula.width() - origem.width()) / 2, (celula.height() - origem.height()) / 2, origem);
        }
        // Set after the drawing, which centres in raw pixels (48 x 40 at 2x).
        celula.setDevicePixelRatio(escala);
        icone.addPixmap(celula);
    }
    return icone;
}

} // namespace

TDmGeral &TDmGeral::Instancia()
{
    static TDmGeral *instancia = new TDmGeral;
    return *instancia;
}

TDmGeral::TDmGeral()
{
    IniciaRecursosIcones();
    for (const char *nome : kNomes) {
        const QIcon icone = Celula(QString::fromLatin1(nome));
        ilCor_.append(icone);
        ilCor2_.append(icone);
    }
}
