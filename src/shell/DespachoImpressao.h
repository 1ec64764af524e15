#pragma once
// The print dispatch of the main window: what runs for each result code of
// the report wizard. One table, one slot a code (1 to 23); an empty slot runs
// nothing, and a print entry whose report has no slot stays disabled. Each
// report plugs in with one line in TabelaImpressao (DespachoImpressao.cpp).
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TZorv;
class TColecaoZorv;

// What a report's run gets from the dispatch.
struct TPedidoImpressao {
    TZorv &declaracao;           // the working copy of the chosen declaration
    TColecaoZorv &catalogo;      // the catalogue of declarations
    const QStringList &nomes;    // the delivered files the wizard listed (receipts)
    const QString &beneficiario; // the number of the beneficiary the wizard chose
};

using TExecutaImpressao = std::function<void(const TPedidoImpressao &)>;

struct TDespachoImpressao {
    static constexpr int Codigos = 24; // result codes 0 to 23
    std::array<TExecutaImpressao, Codigos> executa;
    // The open declaration is closed before the run (the management report in the preview).
    std::array<bool, Codigos> fechaDeclaracao{};

    const TExecutaImpressao *Slot(int codigo) const
    {
        return codigo > 0 && codigo < Codigos && executa[size_t(codigo)] ? &executa[size_t(codigo)] : nullptr;
    }
};

// The program's table.
TDespachoImpressao TabelaImpressao();

// The result code of a print kind (1 to 10) in the preview; its slot decides
// whether the kind's print entry is enabled.
int CodigoVisualizacao(int tipo);
