#pragma once
// A program folder with copies of the installed databases, and the catalogue
// of declarations on them: the fixture of the tests of dialogs and wizards
// that create, open or import declarations.
#include <gtest/gtest.h>
#include <memory>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/fb/FbError.h"

namespace bancos {

// A program folder with copies of the installed databases and clean flags.
class ProgramaComBancos {
public:
    ProgramaComBancos()
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        fb::Diagnostics::clearFaults();
        ok = bancos::CopiaInstalacao();
    }
    ~ProgramaComBancos()
    {
        TColecao::LiberaConexoes();
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
    }
    testsupport::TempProgramDir dir;
    bool ok = false;
};

// The dialogs' tests: the program folder and a catalogue on its databases.
class CatalogoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programa.ok);
        catalogo = std::make_unique<TColecaoZorv>();
        ASSERT_FALSE(FalhaBancoComum);
    }

    ProgramaComBancos programa;
    std::unique_ptr<TColecaoZorv> catalogo;
};

} // namespace bancos
