/*
 * Reads and writes single values in an INI file, with the key path as section name. Each call
 * loads the file anew, so no values are cached here.
 */
#include "platform/os/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/ini/IniFile.h"

namespace {
QString g_arquivo;
} // namespace

QString TRegistro::Arquivo()
{
    if (!g_arquivo.isEmpty())
        return g_arquivo;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zorv2014/registro.ini");
}

void TRegistro::SetArquivo(const QString &arquivo)
{
    g_arquivo = arquivo;
}

QString TRegistro::LeValor(const QString &chave, const QString &nome, const QString &padrao)
{
    IniFile ini(Arquivo());
    ini.load();
    return ini.readString(chave, nome, padrao);
}

bool TRegistro::GravaValor(const QString &chave, const QString &nome, const QString &valor)
{
    const QString arquivo = Arquivo();
    // The configuration folder may not exist yet, and save() needs it to write there.
    QDir().mkpath(QFileInfo(arquivo).path());
    IniFile ini(arquivo);
    ini.load();
    // Otherwise writeString() would already write the file, and save() would write it again.
    ini.setAutoSave(false);
    ini.writeString(chave, nome, valor);
    return ini.save();
}
