#pragma once
// Base of every value object that a screen edits: converts itself to and from
// text, remembers whether it was changed and tells its observers after every
// change.
#include <QString>

#include "model/Observacao.h"

// The value object as its observers see it.
class IDadoBasico {
public:
    virtual ~IDadoBasico() = default;
    virtual void AdicionaObservador(IObservavel *observador) = 0;
    virtual void RemoveObservador(IObservavel *observador) = 0;
    virtual void DesligaObservadores() = 0;
    virtual void Notifica() = 0;
    virtual void SetTexto(const QString &texto) = 0;
    virtual QString GetTexto() const = 0;
};

class TDadoBasico : public IDadoBasico {
public:
    TDadoBasico() = default;
    // Tells every remaining observer (Desliga) before the object is gone.
    ~TDadoBasico() override;
    TDadoBasico(const TDadoBasico &) = delete;
    TDadoBasico &operator=(const TDadoBasico &) = delete;

    // The text for display; by default the text for editing.
    virtual QString GetTextoExibicao() const;
    // Sets the value from the text typed by the user, checking it (the
    // descendants raise a TErro descendant on a failed check).
    void SetTexto(const QString &texto) override;
    // The text for editing.
    QString GetTexto() const override;

    void AdicionaObservador(IObservavel *observador) override;
    void RemoveObservador(IObservavel *observador) override;
    void DesligaObservadores() override;
    // Sets Alterado first, then Atualiza(this) on every observer.
    void Notifica() override;

    // Whether an empty text counts as valid; owners of optional data set it
    // before the value is first set.
    bool AceitaVazio() const { return aceitaVazio_; }
    void SetAceitaVazio(bool aceita) { aceitaVazio_ = aceita; }

    // Set by every notification; cleared or set only by the owner.
    virtual bool Alterado() const { return alterado_; }
    virtual void SetAlterado(bool alterado) { alterado_ = alterado; }

    int QuantidadeObservadores() const { return observadores_.Quantidade(); }

private:
    TObservadores observadores_;
    bool aceitaVazio_ = false;
    bool alterado_ = false;
};

// Free text, stored trimmed.
class TTexto : public TDadoBasico {
public:
    // Stores the text without leading and trailing blanks and control
    // characters, then notifies (also when the text does not change).
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    void Limpa();

    QString Texto() const { return texto_; }

private:
    QString texto_;
};

// Trims characters up to code 32 at both ends.
QString TrimControle(const QString &texto);
