#pragma once
// An exception never crosses the Qt event loop: every slot and handler of the
// shell runs its work through Protegido, which shows what escapes through the
// message service ("Erro") and answers whether the work ended normally.
#include <exception>
#include <utility>

void MostraExcecao(const std::exception &e);
void MostraExcecaoDesconhecida();

template <class F>
bool Protegido(F &&trabalho)
{
    try {
        std::forward<F>(trabalho)();
        return true;
    } catch (const std::exception &e) {
        MostraExcecao(e);
    } catch (...) {
        MostraExcecaoDesconhecida();
    }
    return false;
}
