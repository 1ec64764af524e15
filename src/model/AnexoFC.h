#pragma once
// Attachments of a declaration: an investment fund or club that the declarant
// administers, or a judicial process under which it paid income. Each is a
// paying source with its own items and summary; the owner is the fund or the
// process (TDeclaranteAnexo), and a process names the lawyer or law office
// that represents its beneficiaries (TAdvogadoAnexo).
#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/BeneficiarioZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/ZorvAnexo.h"

class TZorv;
class IVerificaFrame;

// Attachment kinds.
enum : qint16 { AnexoFundoClube = 0, AnexoProcesso = 1 };

// The owner of an attachment: a fund or club (a head-office CNPJ) or a
// process (a number of any kind). CodigoTipo tells which: 0 fund, 1 process.
class TDeclaranteAnexo : public TContribuinte {
public:
    // A fund or club.
    explicit TDeclaranteAnexo(TZorv *declaracao);
    // Kind 1 (a process) takes a number of any kind.
    TDeclaranteAnexo(TZorv *declaracao, qint16 tipo);

    // The taxpayer's check, then the refusals of the declarant's own number:
    // EAnexoInvalido 16 (fund) or 137 (process) for the same number, and 138
    // for a process owner with the declarant's root and kind.
    void SetNi(const QString &texto) override;
    // Stores; the declarant's own number is reported (137 or 16) to the list.
    void AtribuiNi(const QString &texto) override;

    TZorv *Declaracao() const { return declaracao_; }
    void SetDeclaracao(TZorv *declaracao) { declaracao_ = declaracao; }

private:
    TZorv *declaracao_ = nullptr;
};

// The lawyer or law office of a process.
class TAdvogadoAnexo : public TBeneficiarioZorv {
public:
    explicit TAdvogadoAnexo(TZorv *declaracao);

    // The taxpayer's check; then EAnexoInvalido 137 for a CNPJ of the
    // declarant's root, 172 when no name was given yet.
    void ValidaESetNi(const QString &texto, TZorv *declaracao);
    void SetNi(const QString &texto) override;
    void AtribuiNi(const QString &texto) override;
    // Number and name cleared.
    void Limpa() override;

    // A name is present.
    bool Preenchido() const { return preenchido_; }
    void SetPreenchido(bool preenchido) { preenchido_ = preenchido; }

private:
    bool preenchido_ = false;
};

class TAnexoFC : public TZorvAnexo {
public:
    // A fund or club of the declaration.
    explicit TAnexoFC(TZorv *declaracao);
    // An attachment of the kind (AnexoFundoClube, AnexoProcesso).
    TAnexoFC(TZorv *declaracao, qint16 tipoAnexo);
    ~TAnexoFC() override;

    TColecaoZorvItem *GetColecaoItens() override;
    // Keeps the list; the owner reports into the declaration's list.
    void SetErros(TErros *erros) override;
    // The source's Limpa, the lawyer's, the list emptied, no court.
    void Limpa() override;
    // The source's copy, the court and the lawyer.
    void CopiaPara(TZorvAnexo &outro) const override;

    // The check of one fund or club: owner, health-plan operators of the
    // same CNPJ, every item. `contador` counts the items over the run.
    void Verifica(TErros &erros, IVerificaFrame &frame, int &contador);
    // The owner's findings.
    void VerificaTitular(TErros &erros);
    // The check of every judicial process of the declaration, this object
    // being the working attachment reloaded for each source.
    void VerificaProcessos(TErros &erros, IVerificaFrame &frame, int &contador);

    TZorv *Declaracao() const { return declaracao_; }
    qint16 TipoAnexo() const { return tipoAnexo_; }
    void SetTipoAnexo(qint16 tipo) { tipoAnexo_ = tipo; }
    TDeclaranteAnexo *Titular() const { return static_cast<TDeclaranteAnexo *>(contribuinte_.get()); }
    TAdvogadoAnexo *Advogado() const { return advogado_.get(); }
    // The process's place among the processes, as the process search found
    // it (0 when not known).
    int Posicao() const { return posicao_; }
    void SetPosicao(int posicao) { posicao_ = posicao; }

    // "Justiça federal", "Justiça do trabalho", "Justiça estadual e do
    // Distrito Federal" for the courts 0, 1 and 2; empty otherwise.
    static QString NomeVara(quint8 tipoProcesso);

private:
    void Inicia(qint16 tipoAnexo);

    TZorv *declaracao_ = nullptr;
    qint16 tipoAnexo_ = AnexoFundoClube;
    std::unique_ptr<TAdvogadoAnexo> advogado_;
    int posicao_ = 0;
};
