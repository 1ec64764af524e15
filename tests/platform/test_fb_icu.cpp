// In the test processes, the engine's look-ups of its ICU library by bare
// name ("libicuuc.so.4_19", ...) are answered in the folder of the ICU the
// process already has loaded, instead of a search of the loader's cache and
// of every library folder at each of its tries. The program itself leaves
// them to the loader: a bare name that is not in Qt's folder is found by the
// loader's own search.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

#include "IcuDoMotor.h"
#include "TestSupport.h"

namespace {

// The name of the ICU common library loaded (by Qt), as the engine asks for it.
QString IcuCarregada()
{
    QString nome;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *dado) {
            const char *barra = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (!barra || std::strncmp(barra + 1, "libicuuc.so.", 12) != 0)
                return 0;
            *static_cast<QString *>(dado) = QString::fromLocal8Bit(barra + 1);
            return 1;
        },
        &nome);
    return nome;
}

} // namespace

TEST(IcuDoMotor, BareIcuNamesAreLookedForInTheFolderOfTheIcuLoaded)
{
    const QString pasta = QString::fromStdString(testsupport::pastaIcu());
    ASSERT_FALSE(pasta.isEmpty());
    const QString carregada = IcuCarregada();
    ASSERT_FALSE(carregada.isEmpty());

    // A version that is not there: one open in that folder, which the
    // loader's message names, for the common and the i18n library alike.
    for (const char *nome : {"libicuuc.so.0_1", "libicui18n.so.01"}) {
        SCOPED_TRACE(nome);
        dlerror();
        EXPECT_EQ(dlopen(nome, RTLD_LAZY), nullptr);
        const char *erro = dlerror();
        ASSERT_NE(erro, nullptr);
        EXPECT_TRUE(QString::fromLocal8Bit(erro).startsWith(pasta + u'/' + QLatin1String(nome) + u':'))
            << erro;
    }

    // The version loaded is found there: the same library, not a second copy.
    void *porNome = dlopen(carregada.toLocal8Bit().constData(), RTLD_LAZY);
    ASSERT_NE(porNome, nullptr) << dlerror();
    void *porCaminho = dlopen((pasta + u'/' + carregada).toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(porNome, porCaminho);
    dlclose(porNome);
    if (porCaminho)
        dlclose(porCaminho);

    // Other names go to the loader untouched.
    dlerror();
    EXPECT_EQ(dlopen("libzorv-nenhuma.so.1", RTLD_LAZY), nullptr);
    const char *erro = dlerror();
    ASSERT_NE(erro, nullptr);
    EXPECT_TRUE(QString::fromLocal8Bit(erro).startsWith(QStringLiteral("libzorv-nenhuma.so.1:"))) << erro;
}

// A process linked as the program is starts the engine (which finds its ICU
// by the loader's own search) and loads a bare ICU name that only a folder on
// the loader's path holds, where a test process finds nothing.
TEST(IcuDoMotor, TheProgramLeavesBareIcuNamesToTheLoadersOwnSearch)
{
    const QString pasta = QString::fromStdString(testsupport::pastaIcu());
    const QString carregada = IcuCarregada();
    ASSERT_FALSE(pasta.isEmpty());
    ASSERT_FALSE(carregada.isEmpty());
    const char *nome = "libicuuc.so.0_1";
    ASSERT_FALSE(QFile::exists(pasta + u'/' + QLatin1String(nome)));
    QTemporaryDir outra;
    ASSERT_TRUE(QFile::copy(pasta + u'/' + carregada, outra.filePath(QLatin1String(nome))));

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), outra.path());
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(testsupport::buildDir() + QStringLiteral("/tests/platform/zorv_carga_pelo_carregador"),
                   {QLatin1String(nome), outra.filePath(QStringLiteral("motor.fdb"))});
    ASSERT_TRUE(programa.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(programa.readAll());
    EXPECT_EQ(programa.exitCode(), 0) << saida.toStdString();
    EXPECT_EQ(saida.split(u'\n', Qt::SkipEmptyParts), (QStringList{QStringLiteral("motor"), QStringLiteral("carregada")}))
        << saida.toStdString();

    // The same name in this test process: only Qt's folder is asked.
    EXPECT_EQ(dlopen(nome, RTLD_LAZY), nullptr);
}
