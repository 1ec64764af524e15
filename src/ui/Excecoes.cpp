#include "ui/Excecoes.h"

#include <QString>

#include "model/Erros.h"
#include "model/Util.h"
#include "platform/os/FatalExit.h"
#include "platform/os/ErroSistema.h"

void MostraExcecao(const std::exception &e)
{
    // A recorded program end (tests) goes on up: the code after it never runs.
    if (dynamic_cast<const FatalExitCalled *>(&e))
        throw;
    if (const auto *erro = dynamic_cast<const TErro *>(&e)) {
        erro->Exibe();
        return;
    }
    CaixaMensagem(errosistema::TextoExcecao(e), TErro::Erro);
}

void MostraExcecaoDesconhecida()
{
    CaixaMensagem(QStringLiteral("Erro inesperado."), TErro::Erro);
}
