#pragma once
// A settings file of sections and string keys, read and written the way the
// program's settings files have always looked on disk: Windows-1252 text with
// CR LF line ends, "[section]" headers and "key=value" lines.
//
// Section and key names are kept exactly as written (blanks and case included;
// QSettings would escape them) and are looked up without regard to case, as the
// classic settings-file functions do. Sections and keys keep their order in the file;
// comment and blank lines survive a rewrite. Surrounding blanks of names and
// values are not significant.
//
// By default every change is written to disk at once (like the profile
// functions); setAutoSave(false) batches changes until save().
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(const QString &fileName);

    QString fileName() const { return fileName_; }

    // Reads the file again; a missing file is an empty one. False when the file
    // exists but cannot be read (the contents are then empty).
    bool load();
    // Writes the whole file (through a temporary file, so a failure leaves the
    // old file whole). False on failure.
    bool save();

    bool autoSave() const { return autoSave_; }
    void setAutoSave(bool on) { autoSave_ = on; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Each returns false when the change could not be written (auto-save on).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // Names as written, in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    QList<QPair<QString, QString>> sectionValues(const QString &section) const;

    // Removes the section with all its keys (every section of that name).
    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &key);

private:
    struct Line {
        bool isKey = false;
        QString key;    // trimmed, as written
        QString value;  // trimmed
        QString raw;    // comments, blank lines and other text kept as read
        QString comment; // a comment after the value (" ; ..."), written back after it
    };
    struct Section {
        QString name;   // as written between the brackets; empty for the lines before the first section
        bool header = true;
        QList<Line> lines;
    };

    Section *findSection(const QString &section);
    const Section *findSection(const QString &section) const;
    static bool sameName(const QString &a, const QString &b);
    bool changed();

    QString fileName_;
    QList<Section> sections_;
    bool autoSave_ = true;
};
