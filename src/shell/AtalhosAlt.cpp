#include "shell/AtalhosAlt.h"

#include <Qt>

TPagina PaginaDoAtalho(int tecla, const TEstadoPaginas &estado)
{
    switch (tecla) {
    case Qt::Key_C: return estado.comprovantePermitido ? TPagina::Comprovante : TPagina::Nenhuma;
    case Qt::Key_I: return TPagina::Informacoes;
    case Qt::Key_B: return TPagina::BeneficiariosZorv;
    case Qt::Key_U: return estado.fundosLigados ? TPagina::Fundos : TPagina::Nenhuma;
    case Qt::Key_J: return estado.processosLigados ? TPagina::Advogado : TPagina::Nenhuma;
    default: return TPagina::Nenhuma;
    }
}

namespace {

// The record-bar keys: the button of each kind of page and whether the key
// passes on after it. Buttons of the fund block are chosen by the caller's
// flag.
enum class Grupo { Declarante, Anexo, Comprovante };

TRespostaAlt Botao(const char *botao, bool passa)
{
    TRespostaAlt r;
    r.botao = QString::fromLatin1(botao);
    r.passa = passa;
    return r;
}

TRespostaAlt Passa()
{
    return TRespostaAlt{};
}

} // namespace

TRespostaAlt RespostaAlt(TPagina ativa, int tecla, bool teclado, bool blocoFundo, bool naturezaVisivel)
{
    TRespostaAlt consome;
    // Alt+F4 closes the window as usual; Alt+Down and Alt+Up open and close
    // the focused list (a combo, a grid's code list, a date's calendar), on
    // every page: no record-bar button answers them.
    consome.passa = tecla == Qt::Key_F4 || tecla == Qt::Key_Down || tecla == Qt::Key_Up;
    switch (ativa) {
    case TPagina::Informacoes:
    case TPagina::Resumo: return Passa();
    case TPagina::BeneficiariosZorv:
    case TPagina::Fundos:
    case TPagina::Advogado:
    case TPagina::Comprovante: break;
    default: return consome; // every other page keeps its Alt keys to itself
    }
    const Grupo grupo = ativa == TPagina::BeneficiariosZorv ? Grupo::Declarante
        : ativa == TPagina::Comprovante                     ? Grupo::Comprovante
                                                            : Grupo::Anexo;
    // On the funds and court pages the navigation keys press and still pass on.
    const bool navegaPassa = grupo == Grupo::Anexo;
    const auto deFundo = [&](const char *fundo, const char *benef) { return blocoFundo ? fundo : benef; };
    switch (tecla) {
    case Qt::Key_PageUp:
    case Qt::Key_Left: return Botao("BbPrior", navegaPassa);
    case Qt::Key_PageDown:
    case Qt::Key_Right: return Botao("BbNext", navegaPassa);
    case Qt::Key_End: return Botao("BbLast", navegaPassa);
    case Qt::Key_Home: return Botao("BbFirst", navegaPassa);
    case Qt::Key_Backspace:
        if (grupo == Grupo::Comprovante)
            return Botao("BbCancel", false);
        return Botao(grupo == Grupo::Anexo ? deFundo("BbDesfazerFundo", "BbDesfazer") : "BbDesfazer", false);
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!teclado)
            return Passa();
        [[fallthrough]];
    case Qt::Key_Insert:
    case Qt::Key_Delete: {
        if (grupo == Grupo::Comprovante)
            return Passa();
        const bool inclui = tecla == Qt::Key_Insert || tecla == Qt::Key_Plus;
        if (grupo == Grupo::Anexo)
            return Botao(inclui ? deFundo("BbAddFundo", "BbAdd") : deFundo("BbDeleteFundo", "BbDelete"), false);
        return Botao(inclui ? "BbAdd" : "BbDelete", false);
    }
    case Qt::Key_N:
        if (grupo == Grupo::Comprovante && naturezaVisivel) {
            TRespostaAlt r;
            r.naturezaPJ = true;
            return r;
        }
        return Passa();
    default: return Passa();
    }
}
