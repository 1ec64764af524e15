#include "database/Gravacao.h"

#include <QtGlobal>
#include <algorithm>

#include "database/IBColecao.h"
#include "platform/fb/FbTransaction.h"

std::vector<TGravacao *> &TGravacao::Abertas()
{
    static std::vector<TGravacao *> abertas;
    return abertas;
}

TGravacao *TGravacao::Aberta(const fb::Transaction *transacao)
{
    if (!transacao)
        return nullptr;
    for (TGravacao *g : Abertas())
        if (g->transacao_ == transacao)
            return g;
    return nullptr;
}

TGravacao::TGravacao(TColecao &colecao, bool retem)
    : colecao_(colecao), transacao_(colecao.TransacaoDeclaracao), retem_(retem)
{
    externa_ = Aberta(transacao_);
    // The start of a piece of work: it starts the transaction, or rolls
    // back (and logs) what an earlier step left written in it.
    if (!externa_)
        colecao_.IniciaTransacao();
    Abertas().push_back(this);
}

TGravacao::~TGravacao()
{
    auto &abertas = Abertas();
    abertas.erase(std::remove(abertas.begin(), abertas.end(), this), abertas.end());
    if (concluida_)
        return;
    if (externa_) {
        externa_->interrompida_ = true;
        return;
    }
    try {
        Desfaz();
    } catch (...) {
        // A destructor reports nothing more: the collection has told the failure.
    }
}

void TGravacao::Desfaz()
{
    if (transacao_ && transacao_->hasPendingWrites())
        qWarning("gravação não concluída; desfeito: %s", qPrintable(transacao_->pendingWrites().join(QLatin1String("; "))));
    if (retem_)
        colecao_.RollbackRetaining();
    else
        colecao_.Rollback();
}

bool TGravacao::Conclui(bool retem)
{
    concluida_ = true;
    if (externa_)
        return !externa_->interrompida_;
    if (interrompida_) {
        Desfaz();
        return false;
    }
    if (retem)
        colecao_.CommitRetaining(fb::CommitKey());
    else
        colecao_.Commit(fb::CommitKey());
    return !transacao_ || !transacao_->hasPendingWrites();
}
