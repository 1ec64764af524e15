#pragma once
// The program's own regional formats. They are forced at start-up to the values
// the program was written for, whatever the system locale says; everything that
// formats or reads dates and numbers asks this object, never QLocale::system().
#include <QString>
#include <QStringList>

struct FormatSettings {
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QString CurrencyString = QStringLiteral("R$");
    QStringList ShortMonthNames;  // 12 entries, "jan" .. "dez"
    QStringList LongMonthNames;   // 12 entries, "janeiro" .. "dezembro"
    QStringList ShortDayNames;    // 7 entries, Sunday first
    QStringList LongDayNames;     // 7 entries, Sunday first
    int TwoDigitYearCenturyWindow = 50;

    FormatSettings();

    // Back to the program's values (what start-up does).
    void forceProgramValues();

    // The one program-wide instance.
    static FormatSettings &global();
};
