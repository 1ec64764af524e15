#pragma once
// The beneficiary of a declaration item: a taxpayer that knows its
// declaration and, in a fund or club source, refuses the fund itself.
#include <QString>
#include <QtGlobal>

#include "model/Contribuinte.h"

class TZorv;

class TBeneficiarioZorv : public TContribuinte {
public:
    explicit TBeneficiarioZorv(TZorv *declaracao);
    ~TBeneficiarioZorv() override;

    // The number check: the taxpayer's number rule, then, for the
    // beneficiary of a fund or club, 133 for the fund's own CNPJ or any CNPJ
    // of the same root.
    quint16 Valida(const QString &texto) const override;
    using TContribuinte::ValidaNi;
    quint16 ValidaNi(const QString &texto) const;
    // Number (with the refusal above), then name, then ValidaDeclaracao.
    quint16 Valida() const override;
    // 11 when no declaration is set.
    quint16 ValidaDeclaracao() const { return declaracao_ ? 0 : 11; }

    TZorv *Declaracao() const { return declaracao_; }
    void SetDeclaracao(TZorv *declaracao) { declaracao_ = declaracao; }
    QString CodigoRetencaoItem() const { return codigoRetencaoItem_; }
    void SetCodigoRetencaoItem(const QString &codigo) { codigoRetencaoItem_ = codigo; }
    bool EhBeneficiarioFundo() const { return ehBeneficiarioFundo_; }
    void SetEhBeneficiarioFundo(bool v) { ehBeneficiarioFundo_ = v; }
    QString CnpjFundo() const { return cnpjFundo_; }
    void SetCnpjFundo(const QString &cnpj);
    // The source owner's CodigoTipo: 0 fund or club, 1 process.
    qint16 TipoFundo() const { return tipoFundo_; }
    void SetTipoFundo(qint16 tipo) { tipoFundo_ = tipo; }

private:
    TZorv *declaracao_ = nullptr;
    QString codigoRetencaoItem_;
    bool ehBeneficiarioFundo_ = false;
    QString cnpjFundo_;
    qint16 tipoFundo_ = 0;
};
