#pragma once
// The program's folders. The program folder is the executable's folder when it
// is writable, else $XDG_DATA_HOME/Zorv2014 (~/.local/share/Zorv2014); the
// environment variable ZORV_HOME overrides both (tests use it). Databases live
// in "DADOS", work files in "DADOS/TEMP".
#include <QString>

class AppPaths {
public:
    // Folders end without a separator.
    static QString programDir();
    static QString dataDir();   // programDir()/DADOS
    static QString tempDir();   // programDir()/DADOS/TEMP

    // Makes the data and work folders when missing; false when they cannot be made.
    static bool ensureFolders();

    // Forces the program folder (tests; an empty text returns to the rules above).
    static void setProgramDir(const QString &dir);

    // The existing entry of `dir` whose name equals `name` without regard to case,
    // as a full path; when none exists, dir/name in the name's own (canonical) case.
    static QString findNoCase(const QString &dir, const QString &name);
    static bool existsNoCase(const QString &dir, const QString &name);

    // A path joined with '/'.
    static QString join(const QString &dir, const QString &name);

    // The program's settings file "Zorv2014.ini" in the program folder (an
    // existing file is found without regard to case).
    static QString settingsFile();
    // Linux has no system folder for programs to write in: what the program
    // kept there lives in the program folder.
    static QString windowsDir() { return programDir(); }

    // The folder that holds the run-time library `name`: the program folder
    // when it has one (an installation copies them there), else the
    // "plugins" folder beside the executable, where the build puts them, so
    // that a program folder of its own (ZORV_HOME) still finds them.
    // (`executableDir` stands for the executable's folder in tests.)
    static QString libraryDir(const QString &name, const QString &executableDir = QString());

    // The path without trailing separators ('/' or '\'); the root "/" stays.
    static QString withoutTrailingSeparators(QString path);
};
