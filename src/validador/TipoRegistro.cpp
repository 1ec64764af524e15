/*
 * Maps a record type's ordinal to its enumeration name by table position, so kNomes must keep the
 * exact order of TTipoRegistro.
 */
#include "validador/TipoRegistro.h"

namespace {
const char *const kNomes[QtdTiposRegistro] = {
    "RZORV", "RESPO", "DECPF", "DECPJ", "IDREC", "BPFDEC", "BPJDEC", "FCI", "BPFFCI", "BPJFCI", "PROC", "BPFPROC",
    "BPJPROC", "RRA", "BPFRRA", "RTRT", "RTPO", "RTPP", "RTDP", "RTPA", "RTIRF", "CJAA", "CJAC", "ESRT", "ESPO",
    "ESPP", "ESDP", "ESPA", "ESIR", "ESDJ", "RIP65", "RIBMR", "RIDAC", "RIIRP", "RIAP", "RIVC", "RIMOG", "DAJUD",
    "QTMESES", "RIL96", "RIPTS", "RIO", "PSE", "OPSE", "TPSE", "DTPSE", "RPDE", "BRPDE", "VRPDE", "INF", "FIMZORV"};
}

QString NomeTipoRegistro(int tipo)
{
    // The bounds keep the index inside kNomes: 50 gives "FIMZORV", 51 a null string.
    if (tipo < 0 || tipo >= QtdTiposRegistro)
        return QString();
    return QLatin1String(kNomes[tipo]);
}
