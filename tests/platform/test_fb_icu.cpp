// The engine's look-ups of its ICU library by bare name ("libicuuc.so.4_19",
// ...) are answered in the folder of the ICU the process already has loaded,
// instead of a search of the loader's cache and of every library folder at
// each of its tries.
#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

#include "platform/fb/FbIcu.h"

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
    const QString pasta = QString::fromStdString(fb::detail::pastaIcu());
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
