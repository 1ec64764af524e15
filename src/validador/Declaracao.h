#pragma once
// The whole file as a validated element: the rules of the sequence of records
// (a valid start, the trailer), the 5000-error stop, and the pool of prebuilt
// record objects (one per type, reused for every line of that type).
#include <array>
#include <memory>

#include "validador/Registro.h"

class TobjectPool {
public:
    // Asks the builder of the run's layout version for each type 0..50.
    TobjectPool();
    TRegistro *Registro(int tipo) const { return registros_[size_t(tipo)].get(); }

private:
    std::array<std::unique_ptr<TRegistroVersao>, QtdTiposRegistro> registros_;
};

class TDeclaracao : public TPrimitivo {
public:
    TDeclaracao();
    TobjectPool &Pool() { return pool_; }
    void MarcaRegistroInicial(int tipo);

    TRegistro *RegistroCorrente = nullptr;
    bool RespoLido = false, DecpfLido = false, DecpjLido = false;
    bool FimEncontrado = false;

    bool ER_DeclaracaoValida();
    bool ER_FimDeclaracaoValido();
    // A declarant who says it has a block (processes, funds, payments abroad,
    // health plans) and sends none of it is warned once, at the end of the file.
    bool ER_ExisteRegistroPROCObrigatorio();
    bool ER_ExisteRegistroFCIObrigatorio();
    bool ER_ExisteRegistroRPDEObrigatorio();
    bool ER_ExisteRegistroOPSEObrigatorio();
    // Runs the four warnings above; the element's validity is left as it was.
    void ValidaBlocosDeclarados();

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override { return "TDeclaracao"; }

private:
    TobjectPool pool_;
    std::unique_ptr<TRegistro> inicial_;
};
