#pragma once
// One save: the only way the clerk's work on a collection's transaction is
// committed. Every save of the program (an item, a source, a fund or court
// process, a health plan, a payment abroad, an accumulated income, a
// statement, the declarant) and every deletion runs inside one:
//
//     TGravacao gravacao(colecao);  // starts: what an earlier step left
//                                   // written and not committed is rolled
//                                   // back and named in the log
//     ...the save's writes...
//     gravacao.Conclui();           // its end: the one commit
//
// Left without Conclui (an exception on its way, a refusal that returns
// early) it rolls back what it wrote. A save opened on the same transaction
// while another is open is part of that one: it neither starts nor commits,
// and leaving it without Conclui makes the outer save roll back at its end.
// No one else commits its transaction: the right to commit (fb::CommitKey)
// is made only here, at the save's end, and by the scope of a whole operation
// that owns a transaction of its own (fb::WholeOperation); a commit written
// anywhere else does not compile.
#include <vector>

class TColecao;

namespace fb {
class Transaction;
}

class TGravacao {
public:
    // `retem`: the end keeps the transaction's context (commit or rollback
    // retaining), so that the collection's open browse stays open.
    explicit TGravacao(TColecao &colecao, bool retem = false);
    ~TGravacao();
    TGravacao(const TGravacao &) = delete;
    TGravacao &operator=(const TGravacao &) = delete;

    // The save's end. An outer save commits (true when the commit went
    // through; a failed one was told by the collection and rolled back); a
    // save inside another leaves the commit to that one and answers true,
    // unless an earlier inner save was left unfinished, in which case the
    // outer save rolls back here and answers false.
    bool Conclui() { return Conclui(retem_); }
    // The same, choosing how the commit ends (`retem` as above).
    bool Conclui(bool retem);
    // Whether this is the outermost save of its transaction (the one that commits).
    bool Externa() const { return externa_ == nullptr; }

    // The save open on `transacao`, if any (the outermost one).
    static TGravacao *Aberta(const fb::Transaction *transacao);

private:
    void Desfaz();

    TColecao &colecao_;
    const fb::Transaction *transacao_;
    TGravacao *externa_ = nullptr;
    const bool retem_;
    bool concluida_ = false;
    bool interrompida_ = false; // an inner save was left without its end

    static std::vector<TGravacao *> &Abertas();
};
