#pragma once
// The declaration a report works on: a fresh copy of the chosen one with an
// error list of its own, loaded through the catalogue (a report never works on
// the objects of the open declaration), and a read-only transaction on its file
// for the report's own cursors, kept from block to block.
#include <QString>
#include <memory>

class TZorv;
class TErros;
class TColecaoZorv;
namespace fb {
class Transaction;
class Statement;
}

class TDeclaracaoRelatorio {
public:
    TDeclaracaoRelatorio();
    ~TDeclaracaoRelatorio();
    TDeclaracaoRelatorio(const TDeclaracaoRelatorio &) = delete;
    TDeclaracaoRelatorio &operator=(const TDeclaracaoRelatorio &) = delete;

    // False when the declaration cannot be opened (the catalogue has said why).
    bool Abre(const TZorv &escolhida, TColecaoZorv &catalogo);
    TZorv *Declaracao() const { return declaracao_.get(); }
    // A forward-only query of the report's transaction.
    std::unique_ptr<fb::Statement> NovaConsulta(const QString &sql) const;

private:
    std::unique_ptr<TErros> erros_;
    std::unique_ptr<TZorv> declaracao_;
    std::unique_ptr<fb::Transaction> transacao_;
};

// "Tipo: Original", "Tipo: Retificadora" or nothing, by the declaration kind.
QString TextoTipoDeclaracao(const QString &tipo);
