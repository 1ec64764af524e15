#pragma once
// The machine registry's stand-in: string values under a key path, kept in an
// INI file of the user's configuration folder (one section a key). The backup
// wizard and the automatic backup record there the folder of the last backup,
// apart from the settings file; the start-up reminder looks there for backups.
#include <QString>

class TRegistro {
public:
    // The program's key.
    static QString ChavePrograma() { return QStringLiteral("\\Software\\Programas VRQ\\ZORV2014"); }

    // The value, or `padrao` when it (or the file) is missing.
    static QString LeValor(const QString &chave, const QString &nome, const QString &padrao = QString());
    // Writes the value (the key is created when missing); false when the file
    // could not be written.
    static bool GravaValor(const QString &chave, const QString &nome, const QString &valor);

    // The file: <configuration>/Zorv2014/registro.ini, or the one set (tests).
    static QString Arquivo();
    static void SetArquivo(const QString &arquivo); // empty: back to the user's
};
