#pragma once
// What the newer business objects (accumulated income, payments abroad,
// health plans) and their controllers read from the open declaration. The
// signatures are the declaration's own, so that the declaration implements it
// by deriving from it and adding NomesFundoRaiz; tests give a fake.
#include <QString>
#include <QtGlobal>

class TContribuinte;

class IqmtDeclaracao {
public:
    virtual ~IqmtDeclaracao() = default;
    // The declarant.
    virtual TContribuinte *GetContribuinte() const = 0;
    // Code (0 to 9) of the declarant's selected legal nature.
    virtual int GetCodigoNatureza() const = 0;
    // Four digits.
    virtual QString GetAnoCalendario() const = 0;
    // IN_ADM_FC: the declarant administers investment funds or clubs.
    virtual bool AdministradorFC() const = 0;
    // IN_COPA: payments related to the 2013 and 2014 football tournaments.
    virtual bool GetIndicadorCopa() const = 0;
    // The check of pending errors is running.
    virtual bool EmVerificacao() const = 0;
    // The attachment collection's answer for funds or clubs under the root of
    // the number: "SemErro" when there is none, else the name they are under.
    virtual QString NomesFundoRaiz(const QString &numero) = 0;
};
