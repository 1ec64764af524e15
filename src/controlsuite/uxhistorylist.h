#pragma once
// The remembered entries of a combo box: values the user entered, oldest
// first and newest last, stored per section in a settings file (key "0", "1",
// ... = entry) and merged into the combo's list, the newest ones optionally on
// top of it. The settings file is the master copy: every load replaces the
// entries in memory.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;

enum TuxStorageType { stRegistry, stIniFile };

class TuxHistoryList {
public:
    explicit TuxHistoryList(QObject *owner = nullptr) : owner_(owner) {}
    // Saves the entries when they were ever loaded.
    ~TuxHistoryList();
    TuxHistoryList(const TuxHistoryList &) = delete;
    TuxHistoryList &operator=(const TuxHistoryList &) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    QString Section() const { return section_; }
    void SetSection(const QString &v) { section_ = v; }
    // The file set, else the suite's default settings file, else (in a
    // running program) the program's name + ".ini" in the program folder.
    QString FileName() const;
    void SetFileName(const QString &v) { fileName_ = v; }
    // Number of newest entries kept when saving; 0 or less keeps all.
    int MaxSize() const { return maxSize_; }
    void SetMaxSize(int v) { maxSize_ = v; }
    // A registry history is one value (the entries as CR LF lines, written as
    // hexadecimal bytes) named Section under the key FileName of the registry's
    // stand-in.
    TuxStorageType StorageType() const { return storageType_; }
    void SetStorageType(TuxStorageType v) { storageType_ = v; }
    bool MRUEnabled() const { return mruEnabled_; }
    void SetMRUEnabled(bool v) { mruEnabled_ = v; }
    int MRUMaxSize() const { return mruMaxSize_; }
    void SetMRUMaxSize(int v) { mruMaxSize_ = v; }

    QStringList &Entries() { return entries_; }
    const QStringList &Entries() const { return entries_; }
    bool Loaded() const { return loaded_; }

    // How many newest entries head the combo's list.
    int MRUCount() const;
    // Reads the stored entries (replacing those in memory) and appends those
    // missing from the list (without regard to case).
    void LoadInto(QStringList &strings);
    // Writes the entries (the newest MaxSize of them) to the storage.
    void Save();

    // The entries as CR LF lines (cut to the newest MaxSize first), and back.
    QByteArray SaveToStream();
    void LoadFromStream(const QByteArray &bytes);

private:
    bool usesStorage() const;
    bool usesRegistry() const;

    QObject *owner_;
    bool enabled_ = false;
    QString section_;
    QString fileName_;
    int maxSize_ = -1;
    TuxStorageType storageType_ = stIniFile;
    bool mruEnabled_ = false;
    int mruMaxSize_ = 2;
    QStringList entries_;
    bool loaded_ = false;
};
