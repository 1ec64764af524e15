#pragma once
// The two search frames the report wizard places, which live with other
// subsystems' windows: the beneficiary search (in selection mode) and the
// search of delivery files already written. The program installs their
// makers at start-up; without a maker the wizard's page says the search is
// not available and its Avançar stays off.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TZorv;

// The beneficiary search of the declaration.
class IPesquisaBeneficiario {
public:
    virtual ~IPesquisaBeneficiario() = default;
    virtual QWidget *Quadro() = 0;
    virtual void Inicializa(TZorv *declaracao) = 0;
    virtual void Finaliza() = 0;
    // The formatted CPF/CNPJ of the selected row; empty when none.
    virtual QString CpfCnpjSelecionado() const = 0;
    // Whether the last search found rows.
    virtual bool TemResultado() const = 0;
    // A row of the result was double-clicked.
    std::function<void()> AoDuploClique;
};

// The delivery files of a folder.
class IPesquisaDeclaracoes {
public:
    virtual ~IPesquisaDeclaracoes() = default;
    virtual QWidget *Quadro() = 0;
    // Only files with their receipt beside them; the texts of that mode.
    virtual void SomenteTransmitidas() = 0;
    // Searches the folder, filling `resultado` with nothing yet.
    virtual void Pesquisar(const QString &pasta, QStringList *resultado) = 0;
    virtual int QtdSelecionadas() const = 0;
    virtual QStringList ArquivosSelecionados() = 0;
    virtual void LimpaSelecao() = 0;
    std::function<void()> AoMudarSelecao;
};

using TFabricaPesquisaBeneficiario = std::function<std::unique_ptr<IPesquisaBeneficiario>(QWidget *pai)>;
using TFabricaPesquisaDeclaracoes = std::function<std::unique_ptr<IPesquisaDeclaracoes>(QWidget *pai)>;

TFabricaPesquisaBeneficiario &FabricaPesquisaBeneficiario();
TFabricaPesquisaDeclaracoes &FabricaPesquisaDeclaracoes();
