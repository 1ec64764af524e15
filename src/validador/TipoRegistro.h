#pragma once
// The record types of the declaration text layout. The ordinal is the record
// type everywhere in the import engine; the header's identifier in the file is
// "ZORV".
#include <QString>
#include <QtGlobal>

enum TTipoRegistro : quint8 {
    RZORV, RESPO, DECPF, DECPJ, IDREC, BPFDEC, BPJDEC, FCI, BPFFCI, BPJFCI, PROC, BPFPROC, BPJPROC, RRA, BPFRRA,
    RTRT, RTPO, RTPP, RTDP, RTPA, RTIRF, CJAA, CJAC, ESRT, ESPO, ESPP, ESDP, ESPA, ESIR, ESDJ, RIP65, RIBMR, RIDAC,
    RIIRP, RIAP, RIVC, RIMOG, DAJUD, QTMESES, RIL96, RIPTS, RIO, PSE, OPSE, TPSE, DTPSE, RPDE, BRPDE, VRPDE, INF,
    FIMZORV
};

constexpr int QtdTiposRegistro = 51;

// The enumeration name of a type ("RZORV" for the header).
QString NomeTipoRegistro(int tipo);

inline bool EhBeneficiario(int t)
{
    return t == BPFDEC || t == BPJDEC || t == BPFFCI || t == BPJFCI || t == BPFPROC || t == BPJPROC || t == BPFRRA;
}

// The monthly value and detail records, RTRT to RIO.
inline bool EhRegistroValor(int t)
{
    return t >= RTRT && t <= RIO;
}
