#pragma once
// The builders of the record objects of one run: one object per record type
// for the layout version of the file, with its field count, uniqueness flag,
// record rules and field objects (1 "1A4MA1R" of calendar years 2010-2011,
// 2 "1A4MA1R" of 2011-2012, 3 "7C2DE7J", 4 "F8UCL6S" the current layout).
#include <memory>

#include "validador/Registro.h"

class TTFlagCampo;

class TRegistroFactory {
public:
    // By the run's version; no object for a version outside 1..4.
    static std::unique_ptr<TRegistroVersao> CriaRegistro(int tipo);
    static std::unique_ptr<TRegistroVersao> CriaRegistroVersao(int versao, int tipo, TTFlagCampo *camposBranco);
};

class TCampoFactory {
public:
    // Adds the fields of the record's type from its layout's table.
    static void CriaCampos(TRegistroVersao &registro);
};
